/*
 * Fills a QTest data table with worked cases, one row per combination of glazing and screen
 * choices. A data function calls righe(), which declares the columns and then adds the rows
 * through two helpers, one for the parallel screen and one for the other two. Both stream a value
 * for every column, leaving empty text where a choice does not apply to the screen.
 */
#pragma once

#include <QString>
#include <QTest>

// The worked g_tot values of the three screens, shared by the core test and the dialog test:
// glazing Ug and g, the screen's choices, and the two-decimal text the user must see.
// The parallel rows name opacity, colour and position; the other two name opacity and the
// exposure of the glazed surface.
namespace casi_schermature {

// Rows are filled by position, so a change of order or type here must be repeated in both row
// helpers.
inline void colonne()
{
    QTest::addColumn<QString>("schermo"); // "parallela", "inclinata", "orizzontale"
    QTest::addColumn<double>("Ug");
    QTest::addColumn<double>("g");
    QTest::addColumn<QString>("opacita");
    QTest::addColumn<QString>("colore");
    QTest::addColumn<QString>("posizione");
    QTest::addColumn<QString>("esposizione");
    QTest::addColumn<QString>("atteso");
}

// The texts go through fromUtf8 because some positions contain the degree sign. The exposure stays
// empty.
inline void parallela(const char *nome, double Ug, double g, const char *opacita, const char *colore,
                      const char *posizione, const char *atteso)
{
    QTest::newRow(nome) << QStringLiteral("parallela") << Ug << g << QString::fromUtf8(opacita)
                        << QString::fromUtf8(colore) << QString::fromUtf8(posizione) << QString()
                        << QString::fromUtf8(atteso);
}

// Ug is fixed at 2.8, so these rows cannot show an effect of it; colour and position stay empty.
inline void fattore(const char *nome, const char *schermo, double g, const char *opacita, const char *esposizione,
                    const char *atteso)
{
    QTest::newRow(nome) << QString::fromUtf8(schermo) << 2.8 << g << QString::fromUtf8(opacita) << QString()
                        << QString() << QString::fromUtf8(esposizione) << QString::fromUtf8(atteso);
}

inline void righe()
{
    colonne();
    parallela("opaco bianco esterna", 2.8, 0.75, "Opaco", "bianco", "Esterna", "0.05");
    parallela("opaco bianco interna", 2.8, 0.75, "Opaco", "bianco", "Interna", "0.34");
    parallela("opaco bianco integrata", 2.8, 0.75, "Opaco", "bianco", "Integrata tra due superfici vetrate", "0.17");
    parallela("medio pastello veneziana esterna", 2.8, 0.75, "Trasparente medio", "pastello",
              "Veneziana esterna con alette a 45°", "0.23");
    parallela("medio pastello veneziana interna", 2.8, 0.75, "Trasparente medio", "pastello",
              "Veneziana interna con alette a 45°", "0.52");
    parallela("medio pastello veneziana integrata", 2.8, 0.75, "Trasparente medio", "pastello",
              "Veneziana integrata con alette a 45°", "0.34");
    // Where the blind and the plain screen differ most (V2 0.105, V1 0.525, Alphaebcorr 0.37).
    parallela("opaco bianco veneziana esterna", 2.8, 0.75, "Opaco", "bianco", "Veneziana esterna con alette a 45°",
              "0.14");
    // Each white opaque blind lies 0.09 above the plain screen in the same position: 0.05 to 0.14,
    // 0.34 to 0.43, 0.17 to 0.26.
    parallela("opaco bianco veneziana interna", 2.8, 0.75, "Opaco", "bianco", "Veneziana interna con alette a 45°",
              "0.43");
    parallela("opaco bianco veneziana integrata", 2.8, 0.75, "Opaco", "bianco",
              "Veneziana integrata con alette a 45°", "0.26");
    parallela("molto trasparente scuro esterna", 2.8, 0.75, "Molto trasparente", "scuro", "Esterna", "0.39");
    // This row and the next leave the 2.8 / 0.75 glazing, so that Ug and g vary too.
    parallela("molto trasparente nero esterna", 1.1, 0.6, "Molto trasparente", "nero", "Esterna", "0.31");
    parallela("opaco nero interna", 5.7, 0.85, "Opaco", "nero", "Interna", "0.66");

    // A factor of 0.25 fits the opaque rows: 0.5 x 0.25 is exactly 0.125, which gives 0.12 to even
    // but 0.13 if halves go up.
    fattore("inclinata opaco 0.5 tie to even", "inclinata", 0.5, "Opaco", "SUD", "0.12");
    // A factor of 0.35 fits here; as a double it lies just under 0.35, so half of it falls below
    // 0.175 and gives 0.17.
    fattore("inclinata medio 0.5", "inclinata", 0.5, "Trasparente medio", "SUD", "0.17");
    fattore("inclinata opaco 0.75", "inclinata", 0.75, "Opaco", "EST", "0.19");
    fattore("inclinata medio 0.75", "inclinata", 0.75, "Trasparente medio", "EST", "0.26");
    // Same result as the SUD row with these inputs: exposure must not matter for this screen.
    fattore("inclinata opaco any exposure", "inclinata", 0.5, "Opaco", "NORD", "0.12");

    // A factor of 0.45 fits; its double lies just above 0.45, so the product passes 0.225 and
    // gives 0.23.
    fattore("orizzontale opaco SUD 0.5 above the tie", "orizzontale", 0.5, "Opaco", "SUD", "0.23");
    fattore("orizzontale opaco SUD", "orizzontale", 0.75, "Opaco", "SUD", "0.34");
    fattore("orizzontale opaco EST", "orizzontale", 0.75, "Opaco", "EST", "0.45");
    fattore("orizzontale opaco OVEST", "orizzontale", 0.75, "Opaco", "OVEST", "0.45");
    // The diagonal exposures fall between SUD at 0.34 and EST or OVEST at 0.45.
    fattore("orizzontale opaco SUD-OVEST", "orizzontale", 0.75, "Opaco", "SUD-OVEST", "0.39");
    fattore("orizzontale opaco SUD-EST", "orizzontale", 0.75, "Opaco", "SUD-EST", "0.39");
    fattore("orizzontale medio SUD", "orizzontale", 0.75, "Trasparente medio", "SUD", "0.44");
    fattore("orizzontale medio EST", "orizzontale", 0.75, "Trasparente medio", "EST", "0.52");
    fattore("orizzontale medio SUD-OVEST", "orizzontale", 0.75, "Trasparente medio", "SUD-OVEST", "0.48");
}

} // namespace casi_schermature
