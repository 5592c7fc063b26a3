#include "uscita.h"

#include "json.h"
#include "report.h"


namespace kelvaro::batch {

namespace {

const QString kGtotUsato = QStringLiteral("gtot_usato");
const QString kRiduzione = QStringLiteral("riduzione_apporto_kwh");
const QString kRisparmio = QStringLiteral("risparmio_kwh");
const QString kErrore = QStringLiteral("errore");

QString testoTotaleErrori(int errori)
{
    if (errori == 0)
        return QString();
    if (errori == 1)
        return QStringLiteral("1 riga con errore esclusa dal totale");
    return QStringLiteral("%1 righe con errore escluse dal totale").arg(errori);
}

// Writes key and value together: j.campo("F", 0.5).
class Oggetto {
public:
    explicit Oggetto(JsonScrittore &j) : m_j(j) {}
    Oggetto &numero(QStringView chiave, double valore)
    {
        m_j.chiave(chiave);
        m_j.numero(valore);
        return *this;
    }
    Oggetto &testo(QStringView chiave, QStringView valore)
    {
        m_j.chiave(chiave);
        m_j.testo(valore);
        return *this;
    }
    // The text, or null when there is none to give.
    Oggetto &testoONullo(QStringView chiave, QStringView valore, bool presente)
    {
        m_j.chiave(chiave);
        if (presente)
            m_j.testo(valore);
        else
            m_j.nullo();
        return *this;
    }
    Oggetto &nullo(QStringView chiave)
    {
        m_j.chiave(chiave);
        m_j.nullo();
        return *this;
    }

private:
    JsonScrittore &m_j;
};

// One month on one line, so the three months read as a table.
void dettagliMese(JsonScrittore &j, const calcolo::Month &m, const QString &nome)
{
    j.apriOggetto(true);
    Oggetto o(j);
    o.testo(u"mese", nome);
    o.numero(u"irradiazione_orizzontale_mj_m2", m.horizontalMJ);
    if (m.radiation) {
        o.numero(u"Rm", m.rm.Rm);
        o.numero(u"Rb", m.rm.Rb);
        o.numero(u"omega1_rad", m.rm.omega1);
        o.numero(u"omega2_rad", m.rm.omega2);
        o.numero(u"declinazione_gradi", m.declination);
        o.numero(u"angolo_orario_tramonto_gradi", m.sunsetHourAngle);
        o.numero(u"Kd", m.diffuseShare);
    } else {
        o.nullo(u"Rm");
    }
    o.numero(u"irradiazione_mj_m2", m.irradiationMJ);
    o.numero(u"irradiazione_kwh_m2", m.irradiationKWh);
    o.numero(u"f_sh", m.fsh);
    o.numero(u"F", m.F);
    o.numero(u"F_w", m.fw);
    o.numero(u"FobH", m.fobH);
    o.numero(u"FobV", m.fobV);
    o.numero(u"FobO", m.fobO);
    o.numero(u"F_sh_ob", m.fshOb);
    o.numero(u"area_captante_m2", m.collectingArea);
    o.numero(u"apporto_con_schermatura_kwh", m.gainShaded);
    o.numero(u"apporto_senza_schermatura_kwh", m.gainUnshaded);
    o.numero(kRiduzione, m.reduction);
    o.numero(kRisparmio, m.saving);
    j.chiudiOggetto();
}

void dettagliStima(JsonScrittore &j, const schermature::Stima &s)
{
    j.apriOggetto();
    Oggetto o(j);
    o.testo(u"metodo", schermature::nomeTipo(s.tipo));
    o.numero(u"g_vetro", s.g);
    if (s.tipo == schermature::Tipo::Parallela) {
        o.numero(u"Ug", s.Ug);
        o.numero(u"Teb", s.Teb);
        o.numero(u"Roeb", s.Roeb);
        o.numero(u"GM", s.GM);
    } else {
        o.numero(u"fattore", s.fattore);
    }
    o.numero(u"gtot_stimato", s.valore);
    o.testo(u"gtot_stimato_testo", s.testo);
    j.chiudiOggetto();
}

void dettagli(JsonScrittore &j, const EsitoRiga &esito)
{
    const calcolo::Saving &s = *esito.risultato;
    j.apriOggetto();
    Oggetto o(j);
    o.numero(u"latitudine", s.latitude);
    if (s.sunsetColumn >= 0) {
        o.numero(u"inclinazione_gradi", s.tiltDegrees);
        o.numero(u"azimut_gradi", s.azimuth);
        o.testo(u"colonna_angolo_orario", sunsetColumnName(s.sunsetColumn));
    } else {
        o.nullo(u"inclinazione_gradi").nullo(u"azimut_gradi").nullo(u"colonna_angolo_orario");
    }
    o.numero(u"g_vetro", s.gGl);
    o.numero(u"f_conv", s.fConv);
    o.testo(u"colonna_fsh", s.columns.fshName);
    o.testo(u"colonna_fw", s.columns.fwName);
    o.testo(u"tabella_fw", s.fwTable.name);
    if (esito.stima) {
        j.chiave(u"stima_gtot");
        dettagliStima(j, *esito.stima);
    }
    const QString mesi[3] = {QStringLiteral("giugno"), QStringLiteral("luglio"), QStringLiteral("agosto")};
    j.chiave(u"mesi");
    j.apriLista();
    for (int m = 0; m < 3; ++m)
        dettagliMese(j, s.months[std::size_t(m)], mesi[m]);
    j.chiudiLista();
    o.numero(u"riduzione_apporto_kwh_non_arrotondata", s.reductionTotal);
    o.numero(u"risparmio_kwh_non_arrotondato", s.savingTotal);
    j.chiudiOggetto();
}

} // namespace

QStringList colonneUscita()
{
    QStringList colonne{QStringLiteral("riga")};
    for (int c = 0; c < kColonne; ++c)
        colonne << nomeColonna(Colonna(c));
    colonne << kGtotUsato << kRiduzione << kRisparmio << kErrore;
    return colonne;
}

QByteArray scriviCsv(const Lotto &lotto, const FormatoCsv &formato)
{
    QString testo;
    testo.reserve(256 * (lotto.righe.size() + 2));
    const QStringList intestazione = colonneUscita();
    testo += csv::line(intestazione, formato.separatore, formato.crlf);
    QStringList campi;
    for (const EsitoRiga &esito : lotto.righe) {
        campi.clear();
        campi << QString::number(esito.riga);
        for (const QString &valore : esito.eco)
            campi << valore;
        const bool ok = esito.ok();
        campi << (ok ? esito.form->gtot : QString()) << (ok ? esito.risultato->reductionText : QString())
              << (ok ? esito.risultato->savingText : QString()) << esito.errore;
        testo += csv::line(campi, formato.separatore, formato.crlf);
    }
    campi.clear();
    campi << QStringLiteral("TOTALE");
    for (int c = 0; c < kColonne + 1; ++c)
        campi << QString();
    campi << lotto.riduzioneTotale << lotto.risparmioTotale << testoTotaleErrori(lotto.errori);
    testo += csv::line(campi, formato.separatore, formato.crlf);

    QByteArray bytes;
    if (formato.byteOrderMark)
        bytes = QByteArrayLiteral("\xEF\xBB\xBF");
    bytes += testo.toUtf8();
    return bytes;
}

QByteArray scriviJson(const Lotto &lotto, bool conDettagli)
{
    JsonScrittore j;
    j.riserva((conDettagli ? 6000 : 1000) * (lotto.righe.size() + 1));
    Oggetto o(j);
    j.apriOggetto();
    j.chiave(u"righe");
    j.apriLista();
    for (const EsitoRiga &esito : lotto.righe) {
        j.apriOggetto();
        j.chiave(u"riga");
        j.intero(esito.riga);
        for (int c = 0; c < kColonne; ++c)
            o.testo(nomeColonna(Colonna(c)), esito.eco[std::size_t(c)]);
        const bool ok = esito.ok();
        o.testoONullo(kGtotUsato, ok ? esito.form->gtot : QString(), ok);
        o.testoONullo(kRiduzione, ok ? esito.risultato->reductionText : QString(), ok);
        o.testoONullo(kRisparmio, ok ? esito.risultato->savingText : QString(), ok);
        o.testoONullo(kErrore, esito.errore, !ok);
        if (conDettagli && ok) {
            j.chiave(u"dettagli");
            dettagli(j, esito);
        }
        j.chiudiOggetto();
    }
    j.chiudiLista();
    j.chiave(u"totale");
    j.apriOggetto();
    j.chiave(u"righe");
    j.intero(lotto.righe.size());
    j.chiave(u"righe_con_errore");
    j.intero(lotto.errori);
    o.testo(kRiduzione, lotto.riduzioneTotale);
    o.testo(kRisparmio, lotto.risparmioTotale);
    o.testoONullo(kErrore, testoTotaleErrori(lotto.errori), lotto.errori > 0);
    j.chiudiOggetto();
    j.chiudiOggetto();
    return j.prendi();
}

QString reportRiga(const EsitoRiga &esito, const QString &stamp)
{
    return report::savingReport(
        report::savingReportValues(*esito.form, esito.risultato->reductionText, esito.risultato->savingText), stamp);
}

QString nomeReport(const EsitoRiga &esito)
{
    return QStringLiteral("report_Schermatura_riga_%1.txt").arg(esito.riga);
}

} // namespace kelvaro::batch
