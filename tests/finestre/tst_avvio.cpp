// How the program starts: the folder it reads its reference data from, and its command line.
#include "comuni/avvio.h"
#include "comuni/resources.h"
#include "finestra/widget.h"
#include "fixture.h"
#include "kelvaro_version.h"
#include "modalcatcher.h"
#include "form_support.h"
#include "ui_widget.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTest>

#include <memory>

namespace {

QString canonica(const QString &path)
{
    return QFileInfo(path).canonicalFilePath();
}

struct Esito {
    int codice = -1;
    QString uscita;
    QString errori;
};

// The built program, run with the given arguments; with a display only when asked for one (the
// offscreen platform), else with none at all.
Esito esegui(const QStringList &argomenti, bool display)
{
    QProcessEnvironment ambiente = QProcessEnvironment::systemEnvironment();
    for (const char *name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"})
        ambiente.remove(QString::fromLatin1(name));
    if (display)
        ambiente.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    QProcess programma;
    programma.setProcessEnvironment(ambiente);
    programma.start(QStringLiteral(KELVARO_PROGRAMMA), argomenti);
    if (!programma.waitForFinished(20000)) {
        programma.kill();
        programma.waitForFinished();
        return {};
    }
    return {programma.exitStatus() == QProcess::NormalExit ? programma.exitCode() : -1,
            QString::fromUtf8(programma.readAllStandardOutput()), QString::fromUtf8(programma.readAllStandardError())};
}

} // namespace

class TestAvvio final : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { QLocale::setDefault(QLocale::c()); }

    // The working directory's own data.sqlite wins; without one, the installed data folder is used
    // when it has a database.
    void installed_data_only_without_a_database_of_its_own_data()
    {
        QTest::addColumn<bool>("qui");        // data.sqlite in the working directory
        QTest::addColumn<bool>("installata"); // data.sqlite in the installed data folder
        QTest::addColumn<bool>("sposta");
        QTest::newRow("only the installed one") << false << true << true;
        QTest::newRow("one here and the installed one") << true << true << false;
        QTest::newRow("one here only") << true << false << false;
        QTest::newRow("none") << false << false << false;
    }
    void installed_data_only_without_a_database_of_its_own()
    {
        QFETCH(bool, qui);
        QFETCH(bool, installata);
        QFETCH(bool, sposta);
        FixtureDir datiInstallati;
        if (installata)
            datiInstallati.writeDatabase(form_test::listsSql());
        FixtureDir lavoro;
        if (qui)
            lavoro.writeDatabase(QStringLiteral("CREATE TABLE Provincie (PROV TEXT);"));

        QCOMPARE(avvio::usaDatiInstallati(datiInstallati.path()), sposta);
        QCOMPARE(canonica(QDir::currentPath()), canonica(sposta ? datiInstallati.path() : lavoro.path()));
        QCOMPARE(QFile::exists(lavoro.filePath(QStringLiteral("data.sqlite"))), qui);
    }

    // Started from a folder with nothing of Kelvaro in it, the window reads the installed data.
    void window_started_elsewhere_fills_its_lists()
    {
        FixtureDir datiInstallati;
        datiInstallati.writeDatabase(form_test::listsSql());
        FixtureDir lavoro;
        QVERIFY(avvio::usaDatiInstallati(datiInstallati.path()));
        ModalCatcher catcher;
        Widget window;
        QVERIFY2(catcher.boxes().isEmpty(), qPrintable(catcher.boxes().value(0).text));
        QCOMPARE(window.form()->comboBox_Prov->count(), 4);
        QCOMPARE(window.form()->comboBox_esposizionesupvetr->count(), 8);
        QVERIFY(QDir(lavoro.path()).isEmpty());
    }

    // --help and --version answer in a terminal with no display, the version being the project's.
    void help_and_version_need_no_display_data()
    {
        QTest::addColumn<QString>("opzione");
        QTest::addColumn<QStringList>("attesi");
        const QString versione = QStringLiteral("kelvaro " KELVARO_VERSION "\n");
        QTest::newRow("--version") << "--version" << QStringList{versione};
        QTest::newRow("-v") << "-v" << QStringList{versione};
        const QStringList aiuto = {QStringLiteral("Utilizzo: "), QStringLiteral("-v, --version"),
                                   QStringLiteral("mostra la versione"), QStringLiteral("-h, --help"),
                                   QStringLiteral("data.sqlite")};
        QTest::newRow("--help") << "--help" << aiuto;
        QTest::newRow("-h") << "-h" << aiuto;
    }
    void help_and_version_need_no_display()
    {
        QFETCH(QString, opzione);
        QFETCH(QStringList, attesi);
        const Esito esito = esegui({opzione}, false);
        QCOMPARE(esito.codice, 0);
        QCOMPARE(esito.errori, QString());
        if (attesi.size() == 1)
            QCOMPARE(esito.uscita, attesi.constFirst());
        for (const QString &atteso : attesi)
            QVERIFY2(esito.uscita.contains(atteso), qPrintable(esito.uscita));
    }

    // An option it does not know, or more than the one project it opens, stops the program with a
    // message before any window opens.
    void wrong_arguments_are_refused_data()
    {
        QTest::addColumn<QStringList>("argomenti");
        QTest::addColumn<QString>("messaggio");
        QTest::newRow("unknown option") << QStringList{QStringLiteral("--sconosciuta")} << "sconosciuta";
        QTest::newRow("two projects") << QStringList{QStringLiteral("uno.kelvaro"), QStringLiteral("due.kelvaro")}
                                      << "kelvaro: un solo progetto per volta (ricevuti: uno.kelvaro, due.kelvaro)";
    }
    void wrong_arguments_are_refused()
    {
        QFETCH(QStringList, argomenti);
        QFETCH(QString, messaggio);
        const Esito esito = esegui(argomenti, true);
        QCOMPARE(esito.codice, 1);
        QCOMPARE(esito.uscita, QString());
        QVERIFY2(esito.errori.contains(messaggio), qPrintable(esito.errori));
    }
};

int main(int argc, char **argv)
{
    kelvaro_init_resources();
    QApplication app(argc, argv);
    TestAvvio test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_avvio.moc"
