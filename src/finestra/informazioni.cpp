/*
 * Assembles the about box from three sources: the version text compiled into the program, a
 * Markdown page on the data sources read from the resources, and the identity of the reference
 * database. That identity is looked up while the dialog is being built, so it describes the file
 * at that moment. If the lookup fails, the error takes the place of the database details and the
 * rest of the dialog is built as usual.
 */
#include "finestra/informazioni.h"

#include "comuni/browser.h"
#include "comuni/schermo.h"
#include "comuni/windowicon.h"
#include "database.h"
#include "identita.h"
#include "kelvaro_version.h"

#include <QDialogButtonBox>
#include <QDir>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// The object name is set on the value, not on the row's caption. Text can be selected with mouse
// or keyboard, which lets a long path or hash be copied, and the plain format shows paths and
// error details literally.
QLabel *valore(const QString &nome, const QString &testo)
{
    auto *label = new QLabel(testo);
    label->setObjectName(nome);
    label->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(true);
    return label;
}

// The box is returned without a parent; the layout it is added to gives it one, and with it an
// owner.
QGroupBox *databaseInUso()
{
    auto *box = new QGroupBox(QStringLiteral("Database in uso"));
    auto *form = new QFormLayout(box);
    const auto identita = kelvaro::db::identita(kelvaro::db::kReferencePath);
    // The lookup yields either an identity or an error. Returning here matters, because the rows
    // below dereference the identity.
    if (!identita) {
        form->addRow(QStringLiteral("Stato:"), valore(QStringLiteral("label_DbErrore"), identita.error().detail));
        return box;
    }
    // Shows the path in the platform's style: on Windows C:/dati/a becomes C:\dati\a.
    form->addRow(QStringLiteral("Percorso:"),
                 valore(QStringLiteral("label_DbPercorso"), QDir::toNativeSeparators(identita->percorso)));
    form->addRow(QStringLiteral("Dimensione:"),
                 valore(QStringLiteral("label_DbDimensione"), identita->testoDimensione()));
    form->addRow(QStringLiteral("Modificato il:"),
                 valore(QStringLiteral("label_DbModifica"), identita->testoModifica()));
    form->addRow(QStringLiteral("SHA-256:"), valore(QStringLiteral("label_DbSha256"), identita->sha256));
    form->addRow(QStringLiteral("SHA-256 breve:"),
                 valore(QStringLiteral("label_DbSha256Breve"), identita->sha256Breve()));
    return box;
}

} // namespace

DialogoInformazioni::DialogoInformazioni(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("DialogoInformazioni"));
    setWindowTitle(QStringLiteral("Informazioni su Kelvaro"));

    auto *icona = new QLabel;
    // With no icon the label stays empty and the title is laid out as usual. The size is an upper
    // bound, so a smaller image is not enlarged.
    if (const QIcon icon = kelvaroWindowIcon(); !icon.isNull())
        icona->setPixmap(icon.pixmap(96, 68));
    auto *titolo = new QLabel(QStringLiteral("<h2>%1</h2>"
                                             "<p>Risparmio estivo di energia primaria delle schermature solari di una "
                                             "superficie vetrata, il valore da dichiarare ad Orvida.</p>"
                                             "<p>Licenza: GPL-3.0 o successiva (GNU General Public License, "
                                             "versione 3 o una versione successiva).</p>")
                                  .arg(QStringLiteral(KELVARO_NAME_AND_VERSION)));
    titolo->setObjectName(QStringLiteral("label_Versione"));
    titolo->setWordWrap(true);
    auto *testa = new QHBoxLayout;
    testa->addWidget(icona, 0, Qt::AlignTop);
    testa->addWidget(titolo, 1);

    auto *fonti = new BrowserRisorse;
    fonti->setObjectName(QStringLiteral("textBrowser_Fonti"));
    // The resource type is stated, so the page is parsed as Markdown without relying on its file
    // name.
    fonti->setSource(QUrl(QStringLiteral("qrc:/Kelvarodati/SOURCES.md")), QTextDocument::MarkdownResource);
    auto *gruppoFonti = new QGroupBox(QStringLiteral("Fonti dei dati e come è fatta ogni tabella"));
    auto *colonnaFonti = new QVBoxLayout(gruppoFonti);
    colonnaFonti->addWidget(fonti);

    auto *pulsanti = new QDialogButtonBox(QDialogButtonBox::Close);
    pulsanti->button(QDialogButtonBox::Close)->setText(QStringLiteral("Chiudi"));
    connect(pulsanti, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto *layout = new QVBoxLayout(this);
    layout->addLayout(testa);
    layout->addWidget(databaseInUso());
    // The sources take all the spare height, since theirs is the only widget here with a stretch
    // factor.
    layout->addWidget(gruppoFonti, 1);
    layout->addWidget(pulsanti);
    resize(860, 720);
    preparaFinestra(this);
}
