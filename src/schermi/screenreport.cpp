#include "schermi/screenreport.h"

#include "comuni/cartella.h"
#include "comuni/traduzioni.h"

#include "report.h"
#include "reportfile.h"

#include <QFileDialog>
#include <QMessageBox>

namespace {

struct Variant {
    QString caption;
    QString fileName;
};

Variant variantOf(ScreenReportKind kind)
{
    switch (kind) {
    case ScreenReportKind::Inclinata:
        return {QStringLiteral("Salva Report Obliquo"), QStringLiteral("/Report_Schermatura_Obliqua.txt")};
    case ScreenReportKind::Orizzontale:
        return {QStringLiteral("Salva Report Orizzontale"), QStringLiteral("/Report_Schermatura_Orizzontale.txt")};
    case ScreenReportKind::Parallela:
        break;
    }
    return {QStringLiteral("Salva Report"), QStringLiteral("/Report_Schermatura_Verticale.txt")};
}

} // namespace

void salva_report_schermatura(QWidget *dialog, ScreenReportKind kind, const ScreenReportValues &values)
{
    const QString stamp = kelvaro::report::takeTimeStamp();
    const Variant variant = variantOf(kind);

    const QString defaultPath = cartella_salvataggio() + variant.fileName;
    const QString path = QFileDialog::getSaveFileName(dialog, variant.caption, defaultPath,
                                                      QStringLiteral("File di testo (*.txt);;Tutti i file (*.*)"));
    if (path.isEmpty())
        return;

    if (const auto failure = writeReportFile(path, kelvaro::report::screenReport(kind, values, stamp))) {
        QMessageBox::critical(dialog, QStringLiteral("Errore di Salvataggio"),
                              QStringLiteral("Impossibile salvare il file:\n") + traduzioni::erroreDiSistema(*failure));
        return;
    }
    QMessageBox::information(dialog, QStringLiteral("Salvataggio completato"),
                             QStringLiteral("Report salvato con successo in:\n") + path);
}
