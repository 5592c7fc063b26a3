/*
 * Chooses the folder to save in and runs the save dialog, giving back a path only when the user
 * accepts one.
 */
#include "comuni/cartella.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QStandardPaths>

QString cartella_salvataggio()
{
    const QString documenti = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    // The system may name a documents folder that does not exist on disk, so the folder itself is
    // tested too.
    if (!documenti.isEmpty() && QFileInfo(documenti).isDir())
        return documenti;
    return QDir::homePath();
}

std::optional<QString> chiedi_dove_salvare(QWidget *owner, const QString &titolo, const QString &filtro,
                                           const QString &suffisso, const QString &cartella,
                                           const QString &nomeProposto)
{
    QFileDialog dialog(owner, titolo);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setNameFilter(filtro);
    // With suffisso "pdf", a typed "report" comes back as "report.pdf".
    dialog.setDefaultSuffix(suffisso);
    dialog.setDirectory(cartella);
    dialog.selectFile(nomeProposto);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return std::nullopt;
    return dialog.selectedFiles().constFirst();
}
