// The batch calculator is a console program: asked for a PDF without a Gui application, the
// document writer says so instead of stopping the program, and writes nothing.
#include "documento.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

class TestDocumentoSenzaGui final : public QObject {
    Q_OBJECT

private slots:
    void refuses_without_a_gui_application()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("report.pdf"));
        const auto failure = kelvaro::documento::scriviPdf(path, {{QStringLiteral("ORVIDA\n"), std::nullopt}},
                                                           QStringLiteral("Database: x"), QStringLiteral("Prova"));
        QVERIFY(failure);
        QVERIFY2(failure->contains(QStringLiteral("QGuiApplication")), qPrintable(*failure));
        QVERIFY(!QFile::exists(path));
        QVERIFY(QDir(dir.path()).isEmpty());
    }
};

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    TestDocumentoSenzaGui test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_documento_senza_gui.moc"
