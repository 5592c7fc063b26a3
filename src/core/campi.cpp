/*
 * Builds the guarded decimal fields, pairing each accepted range with its box text and title. Each
 * accessor creates its field on the first call and then returns a reference to that same constant
 * object. The message texts repeat the limits as literals, so a changed range needs its text
 * changed too, including the tilt, whose limits come from calcolo.h.
 */
#include "campi.h"

#include "calcolo.h"

namespace kelvaro::campi {

namespace {

// The fields copy this title when first built, so no accessor may run before this file's globals
// are initialised.
const QString kTitolo = QStringLiteral("Errore di inserimento");

CampoDecimale cateto(const char *suffisso)
{
    // The low end is excluded and the high end included: 0 is refused, 0.01 and 1000 pass.
    return {QString::fromLatin1(suffisso), {0.0, false, 1000.0, true},
            QStringLiteral("Il valore deve essere maggiore di 0"), kTitolo, true};
}

} // namespace

const CampoDecimale &eer()
{
    static const CampoDecimale campo{QStringLiteral("EER"), {0.6, true, 8.0, true},
                                     QStringLiteral("Il valore deve essere compreso tra 0.6 e 8"), kTitolo, true};
    return campo;
}

const CampoDecimale &superficie()
{
    static const CampoDecimale campo{QStringLiteral("SUP"), {0.0, false, 100.0, true},
                                     QStringLiteral("Il valore deve essere maggiore di 0 e inferiore a 100"), kTitolo,
                                     true};
    return campo;
}

const CampoDecimale &gtot()
{
    static const CampoDecimale campo{QStringLiteral("GTOTMAIN"), {0.0, false, 0.7, true},
                                     QStringLiteral("Il valore deve essere compreso tra 0 e 0.7"),
                                     QStringLiteral("Errore di inserimento gtot"), true};
    return campo;
}

const CampoDecimale &inclinazione()
{
    // The tilt field is left to Qt's own editing signals: a comma typed there is not intercepted.
    static const CampoDecimale campo{QStringLiteral("ANGINCLIN"),
                                     {calcolo::kInclinedTiltMin, true, calcolo::kInclinedTiltMax, true},
                                     QStringLiteral("Il valore deve essere compreso tra 15 e 75"), kTitolo, false};
    return campo;
}

const CampoDecimale &catetoOpposto()
{
    static const CampoDecimale campo = cateto("CATOPP");
    return campo;
}

const CampoDecimale &catetoAdiacente()
{
    static const CampoDecimale campo = cateto("CATAD");
    return campo;
}

const CampoDecimale &trasmittanzaSchermo()
{
    // Both ends count here, so 0 and 1 are themselves accepted.
    static const CampoDecimale campo{QStringLiteral("TAUE"), {0.0, true, 1.0, true},
                                     QStringLiteral("Il valore deve essere compreso tra 0 e 1"), kTitolo, true};
    return campo;
}

const CampoDecimale &riflettanzaSchermo()
{
    static const CampoDecimale campo{QStringLiteral("RHOE"), {0.0, true, 1.0, true},
                                     QStringLiteral("Il valore deve essere compreso tra 0 e 1"), kTitolo, true};
    return campo;
}

QString descrizioneIntervallo(const DecimalRange &intervallo)
{
    // QString::number drops trailing zeros: 8.0 gives "8" and 0.6 gives "0.6".
    const QString basso = QString::number(intervallo.low);
    const QString alto = QString::number(intervallo.high);
    // Only the low end is tested, since both wordings present the high end as included: {0, false,
    // 100, true} gives "maggiore di 0 e al massimo 100".
    if (intervallo.lowInclusive)
        return QStringLiteral("compreso tra %1 e %2").arg(basso, alto);
    return QStringLiteral("maggiore di %1 e al massimo %2").arg(basso, alto);
}

} // namespace kelvaro::campi
