#include "finestra/widget.h"

#include "ui_widget.h"
#include "kelvaro_version.h"
#include "comuni/buttonicons.h"
#include "comuni/schermo.h"
#include "comuni/selectionlist.h"
#include "comuni/windowicon.h"

#include <QIcon>
#include <QPushButton>
#include <QScrollArea>
#include <QShowEvent>
#include <QStyle>

namespace {

const QString kScreenButtonsTooltip =
    QStringLiteral("Per poter utilizzare il tasto compila i campi precedenti tranne gtot");

QString eerTooltip()
{
    return QStringLiteral("Se non hai impianto di raffrescamento non hai necessità di usare Kelvaro. <br>")
        + QStringLiteral("Puoi inserire il valore zero nel campo del risparmio di energia primaria da trasmettere ad Orvida.<br>")
        + QStringLiteral("Se nei dati di targa dell'unità esterna non è riportato in modo esplicito il valore EER puoi ricavarlo <br>")
        + QStringLiteral("dividendo la potenza termica erogata in raffreddamento (Cooling capacity) per la potenza elettrica assorbita.");
}

} // namespace

Widget::Widget(QWidget *parent)
    : QWidget(parent), ui(std::make_unique<Ui::Widget>())
{
    // The form lies in a scroll area that fills the window: at the window's natural size it shows
    // whole, as it always has; on a smaller screen it scrolls.
    // Decoded on other threads while the form is being built.
    preloadKelvaroWindowIcon();
    preloadButtonIcons();
    auto *modulo = new QWidget;
    modulo->setObjectName(QStringLiteral("modulo"));
    ui->setupUi(modulo);
    const QSize naturale = modulo->size();
    // The form fills the area at any height, as it filled the window, with the margins of a
    // window's layout.
    modulo->setSizePolicy(modulo->sizePolicy().horizontalPolicy(), QSizePolicy::Preferred);
    const QStyle *stile = style();
    ui->gridLayout->setContentsMargins(stile->pixelMetric(QStyle::PM_LayoutLeftMargin, nullptr, this),
                                       stile->pixelMetric(QStyle::PM_LayoutTopMargin, nullptr, this),
                                       stile->pixelMetric(QStyle::PM_LayoutRightMargin, nullptr, this),
                                       stile->pixelMetric(QStyle::PM_LayoutBottomMargin, nullptr, this));
    mettiInAreaScorrevole(this, modulo, QStringLiteral("scrollArea_modulo"));
    setObjectName(QStringLiteral("Widget"));
    resize(naturale);

    setWindowTitle(QStringLiteral(KELVARO_NAME_AND_VERSION));
    ui->pushButton_HELPMAINAGGETTIOSTR->setIcon(buttonIcon(ButtonIcon::Guida));
    ui->pushButton_CALCOLAMAIN->setIcon(buttonIcon(ButtonIcon::Calcola));
    ui->pushButton_PULISCIMAIN->setIcon(buttonIcon(ButtonIcon::Pulisci));
    ui->pushButton_SALVAMAIN->setIcon(buttonIcon(ButtonIcon::Salva));

    ui->pushButton_schermvert->setToolTip(kScreenButtonsTooltip);
    ui->pushButton_scherminclin->setToolTip(kScreenButtonsTooltip);
    ui->pushButton_schermorizz->setToolTip(kScreenButtonsTooltip);
    ui->lineEdit_gtotmain->setToolTip(QStringLiteral(
        "Inserisci il valore del gtot fornito dal fabbricante.<br>Se non hai il valore usa i tasti seguenti per valutarlo con le norme UNI"));
    ui->lineEdit_EER->setToolTip(eerTooltip());
    ui->lineEdit_angolosupinclinata->setToolTip(QStringLiteral("Inserisci un angolo compreso tra 15 e 75 gradi"));

    SRisparmioAPPTERMKWHTOT.clear();

    // Filled before any reaction is connected, so the preselection runs no handler; the three
    // read through one opening of the database.
    {
        const selection_list::SharedOpening opening;
        load_provinces();
        load_tipovetro();
        load_esposizione();
    }

    connect(ui->comboBox_Prov, &QComboBox::currentIndexChanged, this, &Widget::on_combobox_selectPROV);
    connect(ui->comboBox_tipovetro, &QComboBox::currentIndexChanged, this, &Widget::on_combobox_selecttipovetro);
    connect(ui->comboBox_esposizionesupvetr, &QComboBox::currentIndexChanged, this,
            &Widget::on_combobox_selectesposizione);
    connect(ui->checkBox_superficieinclinataang, &QCheckBox::stateChanged, this,
            &Widget::update_line_edit_angoloincl);

    setup_decimal_fields();

    for (QLineEdit *factor : {ui->lineEdit_GiugnoFobH, ui->lineEdit_LuglioFobH, ui->lineEdit_AgostoFobH,
                              ui->lineEdit_GiugnoFobV, ui->lineEdit_LuglioFobV, ui->lineEdit_AgostoFobV,
                              ui->lineEdit_GiugnoFobO, ui->lineEdit_LuglioFobO, ui->lineEdit_AgostoFobO})
        factor->setText(QStringLiteral("1.00"));

    connect(ui->lineEdit_angcaratt_aggoriz_main, &QLineEdit::textChanged, this, &Widget::on_angcaratt_aggoriz_changed);
    connect(ui->lineEdit_angcaratt_aggvert_main, &QLineEdit::textChanged, this, &Widget::on_angcaratt_aggvert_changed);
    connect(ui->lineEdit_angcaratt_ostr_main, &QLineEdit::textChanged, this, &Widget::on_angcaratt_ostr_changed);
    connect(ui->pushButton_HELPMAINAGGETTIOSTR, &QPushButton::clicked, this, &Widget::Bottoneinfoaggostr);
    connect(ui->pushButton_schermvert, &QPushButton::clicked, this, &Widget::provide_Schermvert);
    connect(ui->pushButton_scherminclin, &QPushButton::clicked, this, &Widget::provide_Schermincl);
    connect(ui->pushButton_schermorizz, &QPushButton::clicked, this, &Widget::provide_Schermoriz);
    connect(ui->pushButton_PULISCIMAIN, &QPushButton::clicked, this, &Widget::press_pulisci);
    connect(ui->pushButton_SALVAMAIN, &QPushButton::clicked, this, &Widget::press_salva);
    connect(ui->pushButton_CALCOLAMAIN, &QPushButton::clicked, this, &Widget::press_calcola);
    connect(ui->radioButton_NOPRESENAAGGOSTR, &QRadioButton::toggled, this,
            &Widget::toggled_radioButton_NOPRESENAAGGOSTR);
    connect(ui->radioButton_SIPRESENAAGGOSTR, &QRadioButton::toggled, this,
            &Widget::toggled_radioButton_SIPRESENAAGGOSTR);
    connect(ui->checkBox_aggoriz, &QCheckBox::stateChanged, this, &Widget::gestisci_checkBox_aggoriz);
    connect(ui->checkBox_aggvert, &QCheckBox::stateChanged, this, &Widget::gestisci_checkBox_aggvert);
    connect(ui->checkBox_ostruz, &QCheckBox::stateChanged, this, &Widget::gestisci_checkBox_ostruz);

    // Enter on a focused button presses it, as Space does (the dialogs' buttons do so already).
    for (QPushButton *button : modulo->findChildren<QPushButton *>())
        button->setAutoDefault(true);

    setup_menu();

    // Last, when the icon has had the longest time to be decoded.
    if (const QIcon icon = kelvaroWindowIcon(); !icon.isNull())
        setWindowIcon(icon);
}

void Widget::showEvent(QShowEvent *event)
{
    // Before the window is mapped, so that it appears at the size it keeps.
    if (!m_adattataAlloSchermo && !event->spontaneous()) {
        m_adattataAlloSchermo = true;
        adattaAlloSchermo();
    }
    QWidget::showEvent(event);
}

void Widget::adattaAlloSchermo()
{
    const auto *area = findChild<QScrollArea *>(QStringLiteral("scrollArea_modulo"));
    // As large as the form needs, as the window always was when its layout held the form.
    const QSize minima = area->widget()->minimumSizeHint();
    dimensionaSulloSchermo(this, dimensioneSulloSchermo(this, size().expandedTo(minima), minima.height(), area));
}

Widget::~Widget()
{
    DecimalFieldGuard::releaseAll(this);
}
