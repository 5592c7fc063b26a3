#include "finestra/widget.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QDir>
#include <QFileInfo>
#include <QTimer>
#include <QStyleFactory>

#include <cstdio>

#include "comuni/avvio.h"
#include "comuni/fontpreload.h"
#include "comuni/resources.h"
#include "comuni/traduzioni.h"
#include "kelvaro_version.h"

namespace {

const QString kHelp = QStringLiteral("help");
const QString kVersion = QStringLiteral("version");

void prepara(QCommandLineParser &parser)
{
    parser.setApplicationDescription(QStringLiteral(
        "Calcola il risparmio estivo di energia primaria di una schermatura solare per una superficie vetrata.\n"
        "Legge data.sqlite e app_icon.png dalla cartella di lavoro; se lì non c'è data.sqlite, dalla\n"
        "cartella dei dati installati."));
    parser.addOption(QCommandLineOption({QStringLiteral("h"), kHelp}, QStringLiteral("mostra questo aiuto")));
    parser.addOption(QCommandLineOption({QStringLiteral("v"), kVersion}, QStringLiteral("mostra la versione")));
    parser.addPositionalArgument(QStringLiteral("progetto"), QStringLiteral("un progetto di Kelvaro da aprire (.kelvaro)"),
                                 QStringLiteral("[PROGETTO.kelvaro]"));
}

// Ends the program after --help or --version.
void rispondi(QCommandLineParser &parser)
{
    if (parser.isSet(kVersion))
        parser.showVersion();
    if (parser.isSet(kHelp))
        parser.showHelp();
}

// --help and --version are answered before the window system is reached, so that they work in a
// terminal without a display too. A command line this parser does not know (Qt's own options,
// such as -style) is left to QApplication.
void rispondiSenzaFinestre(int &argc, char **argv)
{
    const QCoreApplication terminale(argc, argv);
    traduzioni::caricaTraduzioniQt();
    QCommandLineParser parser;
    prepara(parser);
    if (parser.parse(QCoreApplication::arguments()))
        rispondi(parser);
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication::setApplicationName(QStringLiteral("kelvaro"));
    QCoreApplication::setApplicationVersion(QStringLiteral(KELVARO_VERSION));
    if (argc > 1)
        rispondiSenzaFinestre(argc, argv);
    preloadFontConfiguration();

    kelvaro_init_resources();
    QApplication app(argc, argv);
    QGuiApplication::setDesktopFileName(QStringLiteral(KELVARO_APP_ID));
    traduzioni::caricaTraduzioniQt();

    QCommandLineParser parser;
    prepara(parser);
    parser.process(app);
    rispondi(parser);
    // A project named on the command line, made absolute against the folder the program was
    // started from, before the working directory may change.
    const QStringList argomenti = parser.positionalArguments();
    if (argomenti.size() > 1) {
        std::fprintf(stderr, "kelvaro: un solo progetto per volta (ricevuti: %s)\n",
                     qPrintable(argomenti.join(QStringLiteral(", "))));
        return 1;
    }
    const QString progetto = argomenti.isEmpty() ? QString() : QFileInfo(argomenti.constFirst()).absoluteFilePath();
    avvio::usaDatiInstallati(
        QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral(KELVARO_DATA_FROM_BINDIR)));

    QApplication::setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
    Widget window;
    window.show();
    if (!progetto.isEmpty())
        QTimer::singleShot(0, &window, [&window, progetto] { window.apri_progetto(progetto); });
    return app.exec();
}
