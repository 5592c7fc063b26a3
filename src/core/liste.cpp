/*
 * Pairs the query of each selection list with the error openings for reading the whole column and
 * its last row, and derives the tilt from the exposure chosen. No query is run here: the functions
 * only build texts for their callers.
 */
#include "liste.h"

namespace kelvaro::liste {

namespace {
// The query must end without a semicolon or an ORDER BY, since lastEntryQuery() appends its own
// clause. The phrases bring their article with them and hold a typographic apostrophe, hence
// fromUtf8.
ListSource source(const char *query, const char *entries, const char *last)
{
    return {QString::fromUtf8(query),
            QStringLiteral("Errore durante la lettura %1:").arg(QString::fromUtf8(entries)),
            QStringLiteral("Errore durante la lettura %1:").arg(QString::fromUtf8(last))};
}
} // namespace

ListSource province()
{
    return source("SELECT PROV FROM Provincie", "delle province", "dell’ultima provincia");
}

ListSource tipoVetro()
{
    return source("SELECT [Tipo di vetro] FROM [Tipo_vetro]", "del tipo di vetro", "dell’ultimo tipo di vetro");
}

ListSource esposizione()
{
    return source("SELECT [Esposizione] FROM [Esposizione]", "delle esposizioni", "dell’ultima esposizione");
}

ListSource opacitaInclinate()
{
    return source("SELECT Opacitainclinate FROM Opacitainclinate", "delle opacita", "dell’ultima opacita");
}

ListSource opacita()
{
    return source("SELECT Opacita FROM Opacita", "delle opacita", "dell’ultima opacita");
}

ListSource colore()
{
    return source("SELECT Coloreschermatura FROM Colore", "dei colori", "dell’ultimo colore");
}

ListSource posizione()
{
    return source("SELECT Posizione FROM Posizione_scherm", "delle posizioni", "dell’ultima posizione");
}

QString tiltTextForExposure(const QString &exposure)
{
    // The comparison is exact: an empty text is not the placeholder and gets "90.00".
    if (exposure == kPlaceholder)
        return {};
    if (exposure == kHorizontalExposure)
        return kHorizontalTilt;
    return kVerticalTilt;
}

bool tiltChoiceOpenFor(const QString &exposure)
{
    return exposure != kPlaceholder && exposure != kHorizontalExposure;
}

} // namespace kelvaro::liste
