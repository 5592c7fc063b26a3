// Linked with Kelvaro's own main() into kelvaro_bench_pilota, which the whole-process benchmark
// drives from outside to time each dialog of the real program as a user opens it. Nothing here
// is in the shipped program.
//
// The pilot reads one letter at a time on its standard input:
//   a  open the next dialog (the six in turn, then again from the first);
//   c  close the modal window that is open;
//   q  quit (for a profiler that writes its figures at the end).
// and answers on file descriptor 3, one line each:
//   apro NAME NS     just before the click that opens NAME, NS the CLOCK_MONOTONIC time in ns;
//   chiuso CLASS     the class of the modal window that the letter c closed;
//   pronto           the click has returned: the next letter a may come.
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QPushButton>
#include <QRadioButton>
#include <QSocketNotifier>
#include <QTimer>

#include <time.h>
#include <unistd.h>

namespace {

constexpr int kRisposte = 3;

void rispondi(const QByteArray &riga)
{
    const QByteArray testo = riga + '\n';
    qsizetype scritti = 0;
    while (scritti < testo.size()) {
        const ssize_t n = ::write(kRisposte, testo.constData() + scritti, size_t(testo.size() - scritti));
        if (n <= 0)
            return;
        scritti += n;
    }
}

qint64 adessoNs()
{
    timespec t{};
    clock_gettime(CLOCK_MONOTONIC, &t);
    return qint64(t.tv_sec) * 1000000000 + t.tv_nsec;
}

QWidget *finestraPrincipale()
{
    for (QWidget *w : QApplication::topLevelWidgets()) {
        if (w->findChild<QComboBox *>(QStringLiteral("comboBox_Prov")))
            return w;
    }
    return nullptr;
}

template <typename T>
T *figlio(QWidget *finestra, const char *nome)
{
    return finestra->findChild<T *>(QString::fromLatin1(nome));
}

class Pilota final : public QObject {
public:
    explicit Pilota(QObject *parent) : QObject(parent), m_ingresso(STDIN_FILENO, QSocketNotifier::Read, this)
    {
        connect(&m_ingresso, &QSocketNotifier::activated, this, &Pilota::leggi);
    }

private:
    struct Dialogo {
        const char *nome;
        const char *comando; // the check box or the button that opens it
        bool casella;
    };
    static constexpr Dialogo kDialoghi[] = {
        {"Aggoriz", "checkBox_aggoriz", true},
        {"Aggvert", "checkBox_aggvert", true},
        {"Ostruzione", "checkBox_ostruz", true},
        {"Schermvert", "pushButton_schermvert", false},
        {"Schermincl", "pushButton_scherminclin", false},
        {"Schermoriz", "pushButton_schermorizz", false},
    };

    void leggi()
    {
        char lettere[64];
        const ssize_t n = ::read(STDIN_FILENO, lettere, sizeof lettere);
        if (n <= 0) {
            m_ingresso.setEnabled(false);
            return;
        }
        for (ssize_t i = 0; i < n; ++i) {
            if (lettere[i] == 'a')
                QTimer::singleShot(0, this, &Pilota::apri);
            else if (lettere[i] == 'c')
                chiudi();
            else if (lettere[i] == 'q')
                QCoreApplication::quit();
        }
    }

    // The main form filled so that every dialog may open: a province, a glazing, a vertical
    // exposure, and fixed elements declared present.
    bool prepara(QWidget *finestra)
    {
        auto *provincia = figlio<QComboBox>(finestra, "comboBox_Prov");
        auto *vetro = figlio<QComboBox>(finestra, "comboBox_tipovetro");
        auto *esposizione = figlio<QComboBox>(finestra, "comboBox_esposizionesupvetr");
        auto *presenti = figlio<QRadioButton>(finestra, "radioButton_SIPRESENAAGGOSTR");
        if (!provincia || !vetro || !esposizione || !presenti)
            return false;
        provincia->setCurrentText(QStringLiteral("MI"));
        vetro->setCurrentText(QStringLiteral("Vetro doppio chiaro"));
        esposizione->setCurrentText(QStringLiteral("SUD"));
        presenti->click();
        return presenti->isChecked();
    }

    void apri()
    {
        QWidget *finestra = finestraPrincipale();
        if (!finestra || (!m_pronta && !(m_pronta = prepara(finestra)))) {
            rispondi("errore il modulo non si prepara");
            return;
        }
        const Dialogo &d = kDialoghi[m_prossimo];
        m_prossimo = (m_prossimo + 1) % std::size(kDialoghi);
        auto *comando = figlio<QAbstractButton>(finestra, d.comando);
        if (!comando || !comando->isEnabled()) {
            rispondi(QByteArray("errore ") + d.comando + " non disponibile");
            return;
        }
        if (d.casella && comando->isChecked())
            comando->setChecked(false);
        rispondi(QByteArray("apro ") + d.nome + ' ' + QByteArray::number(adessoNs()));
        comando->click();
        rispondi("pronto");
    }

    void chiudi()
    {
        QWidget *modale = QApplication::activeModalWidget();
        rispondi(QByteArray("chiuso ") + (modale ? modale->metaObject()->className() : "nessuna"));
        if (auto *dialogo = qobject_cast<QDialog *>(modale))
            dialogo->reject();
        else if (modale)
            modale->close();
    }

    QSocketNotifier m_ingresso;
    std::size_t m_prossimo = 0;
    bool m_pronta = false;
};

void avviaPilota()
{
    new Pilota(QCoreApplication::instance());
}

} // namespace

Q_COREAPP_STARTUP_FUNCTION(avviaPilota)
