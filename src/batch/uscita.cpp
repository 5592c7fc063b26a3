/*
 * Writes computed rows as CSV or as JSON, and gives single rows the text and the file names of
 * their reports. Both writers put their output in the caller's string and expect the same order of
 * calls: intestazione once, riga for each row, totale at the end. In JSON that order also keeps
 * the nesting right, since totale closes what intestazione opened. Result fields are read only
 * from rows that are ok; the others carry their error instead.
 */
#include "uscita.h"

#include "json.h"
#include "report.h"
#include "testi.h"

#include <algorithm>
#include <charconv>

namespace kelvaro::batch {

namespace {

// These four are the CSV headings and the JSON keys alike, so a change to one changes both
// formats. The reduction and the saving also name the figures of each month in the details.
constexpr std::string_view kGtotUsato = "gtot_usato";
constexpr std::string_view kRiduzione = "riduzione_apporto_kwh";
constexpr std::string_view kRisparmio = "risparmio_kwh";
constexpr std::string_view kErrore = "errore";
// nomeReport begins with this and nomeDiReport recognises files by it, so the two must go on
// sharing it. The reports of a project's surfaces have a number in place of "riga_" and do not
// match.
const QString kPrefissoReport = QStringLiteral("report_Schermatura_riga_");

// Empty when no row failed: the CSV then leaves its last cell empty and the JSON writes null.
QString testoTotaleErrori(qint64 errori)
{
    if (errori == 0)
        return QString();
    if (errori == 1)
        return QStringLiteral("1 riga con errore esclusa dal totale");
    return QStringLiteral("%1 righe con errore escluse dal totale").arg(errori);
}

// How many input columns are echoed. Callers count from 0 and cast to Colonna, so the base columns
// must stay first in that enumeration.
int colonneEco(bool elementi)
{
    return elementi ? kColonne : kColonneBase;
}

std::string utf8(const QString &testo)
{
    const QByteArray byte = testo.toUtf8();
    return std::string(byte.constData(), std::size_t(byte.size()));
}

// Each cell after the first writes its separator before itself, so a cell with no value still
// needs its separator or the later ones move one column to the left. The caller's string is held
// by reference and must outlive the writer.
class ScrittoreCsv final : public Scrittore {
public:
    ScrittoreCsv(std::string &uscita, const FormatoUscita &formato) : m_out(uscita), m_formato(formato) {}

    void intestazione() override
    {
        // The UTF-8 mark has to come before everything else in the output, which is why it belongs
        // to the header.
        if (m_formato.byteOrderMark)
            m_out += "\xEF\xBB\xBF";
        const QStringList colonne = colonneUscita(m_formato.elementi);
        for (qsizetype i = 0; i < colonne.size(); ++i) {
            if (i > 0)
                m_out += m_formato.separatore;
            csv::aggiungiCampo(m_out, utf8(colonne.at(i)), m_formato.separatore);
        }
        fineRiga();
    }

    void riga(const EsitoRiga &esito) override
    {
        char numero[16];
        // to_chars adds no terminating zero, so the length comes from the pointer it returns;
        // after an error nothing is appended.
        const auto [fine, errore] = std::to_chars(numero, numero + sizeof numero, esito.riga);
        m_out.append(numero, errore == std::errc() ? std::size_t(fine - numero) : 0);
        for (int c = 0; c < colonneEco(m_formato.elementi); ++c) {
            m_out += m_formato.separatore;
            const std::string &eco = esito.eco[std::size_t(c)];
            if (eco.empty())
                continue;
            // Values the program worked out itself get the decimal mark of the output. Text echoed
            // from the input keeps its decimals as written, and gets the guard against formulas.
            if (esito.calcolati.test(std::size_t(c)))
                nostro(eco);
            else
                aggiungiCellaSicura(m_out, eco, m_formato.separatore);
        }
        const bool ok = esito.ok();
        // The separators are written whether or not the row is ok: a failed row has three empty
        // cells and then its message, still in the error column.
        separa();
        if (ok)
            nostro(esito.form->gtot);
        separa();
        if (ok)
            nostro(esito.risultato->reductionText);
        separa();
        if (ok)
            nostro(esito.risultato->savingText);
        separa();
        if (!esito.errore.isEmpty())
            csv::aggiungiCampo(m_out, utf8(esito.errore), m_formato.separatore);
        fineRiga();
    }

    void totale(const Totale &totale) override
    {
        m_out += "TOTALE";
        // TOTALE stands in the "riga" column. The loop passes over the echoed columns and
        // gtot_usato, and the next separator opens the reduction: with 3 echoed columns, 4
        // separators and then 1.
        for (int c = 0; c < colonneEco(m_formato.elementi) + 1; ++c)
            separa();
        separa();
        nostro(totale.riduzione());
        separa();
        nostro(totale.risparmio());
        separa();
        csv::aggiungiCampo(m_out, utf8(testoTotaleErrori(totale.errori())), m_formato.separatore);
        fineRiga();
    }

private:
    void separa() { m_out += m_formato.separatore; }
    void fineRiga() { m_out += m_formato.crlf ? "\r\n" : "\n"; }

    // A figure of the program (ASCII digits, sign and point), with the decimal mark of the output;
    // it needs quotes only when that mark is the separator.
    void nostro(std::string_view testo)
    {
        const std::size_t inizio = m_out.size();
        m_out += testo;
        decimali(inizio);
    }
    // Each character is narrowed to one byte, which is right only for ASCII: other text must go
    // through utf8 and aggiungiCampo.
    void nostro(const QString &testo)
    {
        const std::size_t inizio = m_out.size();
        for (const QChar c : testo)
            m_out += char(c.unicode());
        decimali(inizio);
    }
    // Works only on what was appended from inizio on, so earlier cells keep their points. With ','
    // as decimal mark and ';' as separator, 12.5 becomes 12,5 and is finished.
    void decimali(std::size_t inizio)
    {
        if (m_formato.decimale == '.')
            return;
        std::replace(m_out.begin() + std::ptrdiff_t(inizio), m_out.end(), '.', m_formato.decimale);
        if (m_formato.decimale == m_formato.separatore
            && m_out.find(m_formato.separatore, inizio) != std::string::npos) {
            // When mark and separator are the same, the figure is copied out and cut from the
            // output, then added again as a field that can be quoted: 12,5 needs it, 12 never gets
            // here. The member string keeps its memory from one figure to the next.
            m_numero.assign(m_out, inizio);
            m_out.resize(inizio);
            csv::aggiungiCampo(m_out, m_numero, m_formato.separatore);
        }
    }

    std::string &m_out;
    FormatoUscita m_formato;
    std::string m_numero;
};

// Writes key and value together: o.numero("F", 0.5).
class Oggetto {
public:
    // Holds only a reference to the writer and neither opens nor closes an object: its keys go
    // into whichever object is open at the time of the call. It can therefore be made before
    // apriOggetto, and serve both an outer object and an inner one.
    explicit Oggetto(JsonScrittore &j) : m_j(j) {}
    Oggetto &numero(std::string_view chiave, double valore)
    {
        m_j.chiave(chiave);
        m_j.numero(valore);
        return *this;
    }
    Oggetto &testo(std::string_view chiave, QStringView valore)
    {
        m_j.chiave(chiave);
        m_j.testo(valore);
        return *this;
    }
    // The text, or null when there is none to give.
    Oggetto &testoONullo(std::string_view chiave, QStringView valore, bool presente)
    {
        m_j.chiave(chiave);
        if (presente)
            m_j.testo(valore);
        else
            m_j.nullo();
        return *this;
    }
    Oggetto &nullo(std::string_view chiave)
    {
        m_j.chiave(chiave);
        m_j.nullo();
        return *this;
    }

private:
    JsonScrittore &m_j;
};

// One month on one line, so the three months read as a table.
void dettagliMese(JsonScrittore &j, const calcolo::Month &m, QStringView nome)
{
    j.apriOggetto(true);
    Oggetto o(j);
    o.testo("mese", nome);
    o.numero("irradiazione_orizzontale_mj_m2", m.horizontalMJ);
    // Without radiation data Rm is null and the other six keys of this group are left out, so a
    // reader of the JSON must not expect them in every month.
    if (m.radiation) {
        o.numero("Rm", m.rm.Rm);
        o.numero("Rb", m.rm.Rb);
        o.numero("omega1_rad", m.rm.omega1);
        o.numero("omega2_rad", m.rm.omega2);
        o.numero("declinazione_gradi", m.declination);
        o.numero("angolo_orario_tramonto_gradi", m.sunsetHourAngle);
        o.numero("Kd", m.diffuseShare);
    } else {
        o.nullo("Rm");
    }
    o.numero("irradiazione_mj_m2", m.irradiationMJ);
    o.numero("irradiazione_kwh_m2", m.irradiationKWh);
    o.numero("f_sh", m.fsh);
    o.numero("F", m.F);
    o.numero("F_w", m.fw);
    o.numero("FobH", m.fobH);
    o.numero("FobV", m.fobV);
    o.numero("FobO", m.fobO);
    o.numero("F_sh_ob", m.fshOb);
    o.numero("area_captante_m2", m.collectingArea);
    o.numero("apporto_con_schermatura_kwh", m.gainShaded);
    o.numero("apporto_senza_schermatura_kwh", m.gainUnshaded);
    o.numero(kRiduzione, m.reduction);
    o.numero(kRisparmio, m.saving);
    j.chiudiOggetto();
}

void dettagliStima(JsonScrittore &j, const schermature::Stima &s)
{
    j.apriOggetto();
    Oggetto o(j);
    o.testo("metodo", schermature::nomeTipo(s.tipo));
    o.numero("g_vetro", s.g);
    // The keys depend on the method: Parallela lists the quantities of its own estimate and where
    // Teb and Roeb came from, any other type its single factor. The keys before and after this
    // choice are common to both.
    if (s.tipo == schermature::Tipo::Parallela) {
        o.numero("Ug", s.Ug);
        o.testo("origine_Teb_Roeb", s.daScheda ? QStringView(u"scheda tecnica") : QStringView(u"categorie"));
        o.numero("Teb", s.Teb);
        o.numero("Roeb", s.Roeb);
        o.numero("GM", s.GM);
    } else {
        o.numero("fattore", s.fattore);
    }
    o.numero("gtot_stimato", s.valore);
    o.testo("gtot_stimato_testo", s.testo);
    j.chiudiOggetto();
}

// Dereferences risultato at once, so it may be called only for a row that is ok, as riga does. The
// order of kMesi must match that of the months in the result.
void dettagli(JsonScrittore &j, const EsitoRiga &esito)
{
    static const QString kMesi[3] = {QStringLiteral("giugno"), QStringLiteral("luglio"), QStringLiteral("agosto")};
    const calcolo::Saving &s = *esito.risultato;
    j.apriOggetto();
    Oggetto o(j);
    o.numero("latitudine", s.latitude);
    // A negative column means there is none to name. The three keys are then kept as null, so this
    // part of the object has the same shape either way.
    if (s.sunsetColumn >= 0) {
        o.numero("inclinazione_gradi", s.tiltDegrees);
        o.numero("azimut_gradi", s.azimuth);
        o.testo("colonna_angolo_orario", sunsetColumnName(s.sunsetColumn));
    } else {
        o.nullo("inclinazione_gradi").nullo("azimut_gradi").nullo("colonna_angolo_orario");
    }
    o.numero("g_vetro", s.gGl);
    o.numero("f_conv", s.fConv);
    o.testo("colonna_fsh", s.columns.fshName);
    o.testo("colonna_fw", s.columns.fwName);
    o.testo("tabella_fw", s.fwTable.name);
    // The key is there only when the outcome holds an estimate; otherwise it is absent rather than
    // null.
    if (esito.stima) {
        j.chiave("stima_gtot");
        dettagliStima(j, *esito.stima);
    }
    j.chiave("mesi");
    j.apriLista();
    for (int m = 0; m < 3; ++m)
        dettagliMese(j, s.months[std::size_t(m)], kMesi[m]);
    j.chiudiLista();
    // The sums as plain numbers, beside the texts that the row gives under the shorter names.
    o.numero("riduzione_apporto_kwh_non_arrotondata", s.reductionTotal);
    o.numero("risparmio_kwh_non_arrotondato", s.savingTotal);
    j.chiudiOggetto();
}

// Between intestazione and totale the outer object and its list "righe" stay open, and each riga
// adds one complete object to that list. Without the call to totale the document remains unclosed.
class ScrittoreJson final : public Scrittore {
public:
    ScrittoreJson(std::string &uscita, const FormatoUscita &formato) : m_j(uscita), m_formato(formato)
    {
        // The column names are converted once here, for all kColonne, instead of again at every
        // row.
        for (int c = 0; c < kColonne; ++c)
            m_chiavi[std::size_t(c)] = utf8(nomeColonna(Colonna(c)));
    }

    void intestazione() override
    {
        m_j.apriOggetto();
        if (m_formato.dettagli) {
            Oggetto o(m_j);
            o.testo("database", m_formato.database);
            // The size, the modification time and the hash are written only when the identity of
            // the database is known; its name is written in any case.
            if (const auto &id = m_formato.identita) {
                m_j.chiave("database_dimensione_byte");
                m_j.intero(id->dimensione);
                o.testo("database_modifica", id->testoModifica()).testo("database_sha256", id->sha256);
            }
        }
        m_j.chiave("righe");
        m_j.apriLista();
    }

    void riga(const EsitoRiga &esito) override
    {
        Oggetto o(m_j);
        m_j.apriOggetto();
        m_j.chiave("riga");
        m_j.intero(esito.riga);
        // Every row has the same keys at the same depth, after "riga": each with its comma, line
        // end and indentation, made at the first row.
        if (m_prefissi[0].empty()) {
            // The prefixes are taken while the row's object is open and after "riga" is written,
            // since they depend on that place. A first prefix that is not empty marks them all as
            // made.
            for (int c = 0; c < kColonne; ++c)
                m_prefissi[std::size_t(c)] = m_j.prefissoChiave(m_chiavi[std::size_t(c)]);
        }
        for (int c = 0; c < colonneEco(m_formato.elementi); ++c)
            m_j.voceTesto(m_prefissi[std::size_t(c)], esito.eco[std::size_t(c)]);
        const bool ok = esito.ok();
        // The test on ok comes before form and risultato are touched, as a failed row may have
        // neither. Its three result keys are then null and "errore" holds the text; for a good row
        // it is the reverse.
        o.testoONullo(kGtotUsato, ok ? QStringView(esito.form->gtot) : QStringView(), ok);
        o.testoONullo(kRiduzione, ok ? QStringView(esito.risultato->reductionText) : QStringView(), ok);
        o.testoONullo(kRisparmio, ok ? QStringView(esito.risultato->savingText) : QStringView(), ok);
        o.testoONullo(kErrore, esito.errore, !ok);
        if (m_formato.dettagli && ok) {
            m_j.chiave("dettagli");
            dettagli(m_j, esito);
        }
        m_j.chiudiOggetto();
    }

    void totale(const Totale &totale) override
    {
        Oggetto o(m_j);
        // The list must be closed first, so that "totale" becomes a key of the outer object.
        // Inside it, "righe" is a count and no longer the list.
        m_j.chiudiLista();
        m_j.chiave("totale");
        m_j.apriOggetto();
        m_j.chiave("righe");
        m_j.intero(totale.righe());
        m_j.chiave("righe_con_errore");
        m_j.intero(totale.errori());
        o.testo(kRiduzione, totale.riduzione());
        o.testo(kRisparmio, totale.risparmio());
        o.testoONullo(kErrore, testoTotaleErrori(totale.errori()), totale.errori() > 0);
        m_j.chiudiOggetto();
        // This second closing ends the outer object that intestazione opened; termina comes after
        // it, when nothing is open any more.
        m_j.chiudiOggetto();
        m_j.termina();
    }

private:
    JsonScrittore m_j;
    FormatoUscita m_formato;
    std::array<std::string, kColonne> m_chiavi;
    std::array<std::string, kColonne> m_prefissi;
};

} // namespace

QStringList colonneUscita(bool elementi)
{
    // The order must be the one in which ScrittoreCsv writes its cells: the row number, the echoed
    // columns, then the four results.
    QStringList colonne{QStringLiteral("riga")};
    for (int c = 0; c < colonneEco(elementi); ++c)
        colonne << nomeColonna(Colonna(c));
    for (const std::string_view nome : {kGtotUsato, kRiduzione, kRisparmio, kErrore})
        colonne << QString::fromLatin1(nome.data(), qsizetype(nome.size()));
    return colonne;
}

std::unique_ptr<Scrittore> scrittoreCsv(std::string &uscita, const FormatoUscita &formato)
{
    return std::make_unique<ScrittoreCsv>(uscita, formato);
}

std::unique_ptr<Scrittore> scrittoreJson(std::string &uscita, const FormatoUscita &formato)
{
    return std::make_unique<ScrittoreJson>(uscita, formato);
}

// Only for a row that is ok: form and risultato are dereferenced without a test.
QString reportRiga(const EsitoRiga &esito, const QString &stamp)
{
    return report::savingReport(
        report::savingReportValues(*esito.form, esito.risultato->reductionText, esito.risultato->savingText), stamp);
}

QString nomeReport(const EsitoRiga &esito)
{
    // Row 7 named "Sala Nord" gives report_Schermatura_riga_7_Sala_Nord.txt, and without a usable
    // name report_Schermatura_riga_7.txt. The number keeps rows with the same name apart.
    const std::string &nome = esito.eco[std::size_t(Colonna::Nome)];
    const QString parte = nomePerFile(csv::testo(nome));
    return kPrefissoReport + QString::number(esito.riga) + (parte.isEmpty() ? QString() : QLatin1Char('_') + parte)
           + QStringLiteral(".txt");
}

QString nomeReportPdf(const EsitoRiga &esito)
{
    // Takes off the four characters of ".txt", so the two reports of a row differ only in their
    // extension; nomeReport must go on ending with it.
    return nomeReport(esito).chopped(4) + QStringLiteral(".pdf");
}

// Looks only at the beginning and the extension, with case respected; what stands between them is
// not checked.
bool nomeDiReport(const QString &nomeFile)
{
    return nomeFile.startsWith(kPrefissoReport)
           && (nomeFile.endsWith(QLatin1String(".txt")) || nomeFile.endsWith(QLatin1String(".pdf")));
}

} // namespace kelvaro::batch
