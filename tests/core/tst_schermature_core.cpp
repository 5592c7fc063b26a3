/*
 * Runs the screen calculations over fixed choices of glass, opacity, colour, position and
 * exposure, and compares the values, the error kinds and the Italian error texts. Qt Test calls
 * each slot once for every row of its "_data" partner, or once when it has none. Rows that name a
 * screen type go through gtot, which joins the parallel and the factor calculation behind one
 * call. The data sheet cases come from a reference file read when the test object is made, and
 * initTestCase stops the run if that read failed. The last tests pass hand-made database rows to
 * parametriVetro and valoriG, which turn them into numbers or refuse the whole set.
 */
#include "numbers.h"
#include "schermature.h"
#include "schermature_casi.h"
#include "schermo_scheda_casi.h"

#include <QTest>

using namespace kelvaro;
using namespace kelvaro::schermature;

namespace {

// Takes the union of both calculations' inputs and leaves some unused: the parallel path ignores
// esposizione, and the factor path ignores Ug, colore and posizione. Rows can therefore hold empty
// text for a choice their screen type does not read. The result is the bare value or the unchanged
// error, so callers can check its kind and detail.
Result<double> gtot(const QString &schermo, double Ug, double g, const QString &opacita, const QString &colore,
                    const QString &posizione, const QString &esposizione)
{
    // A name other than "parallela" has to be one that tipoDaNome knows, because its result is
    // dereferenced without a check. The refusal rows therefore vary the other choices and keep the
    // type valid.
    const Result<Stima> stima = schermo == QLatin1String("parallela")
                                    ? stimaParallela(ParametriVetro{Ug, g}, opacita, colore, posizione)
                                    : stimaFattore(*tipoDaNome(schermo), g, opacita, esposizione);
    if (!stima)
        return stima.error();
    return stima->valore;
}

// The order of the two values matters to parametriVetro, which reads Ug from the first and g from
// the second.
db::Row riga(db::Value a, db::Value b)
{
    return db::Row{std::move(a), std::move(b)};
}

} // namespace

class TestSchermatureCore final : public QObject {
    Q_OBJECT

    const reference_expectations::Expectations m_scheda =
        casi_scheda::leggi(QStringLiteral(KELVARO_SCHERMO_SCHEDA_REFERENCE_JSON));

private slots:
    // Qt Test runs this before the other tests and skips them if it fails, so a missing reference
    // file shows up as an error and not as a data test without rows. Fixing the default locale
    // keeps number texts that follow it the same on every machine.
    void initTestCase()
    {
        QLocale::setDefault(QLocale::c());
        QVERIFY2(m_scheda.error.isEmpty(), qPrintable(m_scheda.error));
    }

    void worked_values_data() { casi_schermature::righe(); }
    void worked_values()
    {
        QFETCH(QString, schermo);
        QFETCH(double, Ug);
        QFETCH(double, g);
        QFETCH(QString, opacita);
        QFETCH(QString, colore);
        QFETCH(QString, posizione);
        QFETCH(QString, esposizione);
        QFETCH(QString, atteso);
        const Result<double> valore = gtot(schermo, Ug, g, opacita, colore, posizione, esposizione);
        // The message argument is evaluated on success too, so the conditional keeps error() from
        // being called on a result that holds a value.
        QVERIFY2(valore.ok(), valore.ok() ? "" : qPrintable(valore.error().detail));
        // The comparison is on text with two decimals, so a change that stays within the same
        // rounded figure passes.
        QCOMPARE(formatFixed2(*valore), atteso);
    }

    // A screen given by its data sheet, on the same formulas as the categories.
    void data_sheet_values_data() { casi_scheda::righe(m_scheda); }
    // Here atteso has two uses: it is either the expected text of the estimate or a marker for a
    // screen that has to be refused. Refused rows end early, because there is no screen to pass on
    // to stimaParallela.
    void data_sheet_values()
    {
        QFETCH(double, Ug);
        QFETCH(double, g);
        QFETCH(double, tau);
        QFETCH(double, rho);
        QFETCH(QString, posizione);
        QFETCH(QString, atteso);
        const auto schermo = schermoDaScheda(tau, rho, posizione);
        if (casi_scheda::rifiutato(atteso)) {
            QVERIFY(!schermo.ok());
            // The marker also selects the error kind: "somma" stands for input that is wrong in
            // itself, while the other markers expect that no method applies.
            QCOMPARE(schermo.error().kind, atteso == QLatin1String("somma") ? ErrorKind::Input : ErrorKind::NoMethod);
            QVERIFY(schermo.error().detail.endsWith(QStringLiteral("Nessun risultato.")));
            return;
        }
        QVERIFY2(schermo.ok(), schermo.ok() ? "" : qPrintable(schermo.error().detail));
        const auto stima = stimaParallela(ParametriVetro{Ug, g}, *schermo);
        QVERIFY2(stima.ok(), stima.ok() ? "" : qPrintable(stima.error().detail));
        QCOMPARE(stima->testo, atteso);
        // The sheet's two figures have to come back in the estimate as they were given, whatever
        // the position.
        QCOMPARE(stima->Teb, tau);
        QCOMPARE(stima->Roeb, rho);
    }

    // Index 0 is a valid answer, so the comparison is with an optional: a plain integer could not
    // tell the first glass from no match. A lower-case initial, a missing accent, the "Seleziona"
    // entry and a null string all have to give nullopt.
    void glazing_index_is_exact_text()
    {
        QCOMPARE(indiceVetro(QStringLiteral("Vetro singolo chiaro")), std::optional<int>(0));
        QCOMPARE(indiceVetro(QStringLiteral("Vetro doppio chiaro")), std::optional<int>(1));
        QCOMPARE(indiceVetro(QStringLiteral("Vetro doppio chiaro con rivestimento a bassa emissività")),
                 std::optional<int>(2));
        QCOMPARE(indiceVetro(QStringLiteral("Triplo vetro con rivestimento a bassa emissività")),
                 std::optional<int>(3));
        QCOMPARE(indiceVetro(QStringLiteral("vetro singolo chiaro")), std::nullopt);
        QCOMPARE(indiceVetro(QStringLiteral("Triplo vetro con rivestimento a bassa emissivita")), std::nullopt);
        QCOMPARE(indiceVetro(QStringLiteral("Seleziona")), std::nullopt);
        QCOMPARE(indiceVetro(QString()), std::nullopt);
    }

    void black_reflects_a_tenth_whatever_the_opacity()
    {
        // Only the opacity changes in this loop, so a reflectance that depended on it for black
        // would differ from 0.1 in at least one pass.
        for (const char *opacita : {"Opaco", "Trasparente medio", "Molto trasparente"}) {
            const Result<double> roeb = riflettanzaSchermo(QString::fromUtf8(opacita), QStringLiteral("nero"));
            QVERIFY(roeb.ok());
            QCOMPARE(*roeb, 0.1);
        }
    }

    void venetian_terms()
    {
        // Teb 0.2, Roeb 0.4: V2 = 0.13 + 0.06, V1 = 0.4 · 0.89, the rest absorbed.
        const TerminiVeneziana v = terminiVeneziana(0.2, 0.4);
        QVERIFY(qAbs(v.V2 - 0.19) < 1e-12);
        QVERIFY(qAbs(v.V1 - 0.356) < 1e-12);
        // The three shares add up to one: 1 − 0.19 − 0.356 = 0.454. A change to either of the
        // other terms has to show up here as well. The tolerance absorbs binary rounding only.
        QVERIFY(qAbs(v.Alphaebcorr - 0.454) < 1e-12);
    }

    // The column nominato holds a piece of text that the error has to contain, so a row can check
    // the full phrase or just the quoted choice. The text in quotes is the choice exactly as it
    // was passed in.
    void unknown_choice_is_refused_by_name_data()
    {
        QTest::addColumn<QString>("schermo");
        QTest::addColumn<QString>("opacita");
        QTest::addColumn<QString>("colore");
        QTest::addColumn<QString>("posizione");
        QTest::addColumn<QString>("esposizione");
        QTest::addColumn<QString>("nominato");
        QTest::newRow("parallel opacity") << "parallela" << "Semi opaco" << "bianco" << "Esterna" << ""
                                          << "l'opacità della schermatura: 'Semi opaco'";
        // Both opacity and colour are unknown here, which fixes the order of the checks: the error
        // has to name the opacity.
        QTest::newRow("parallel opacity before colour")
            << "parallela" << "Semi opaco" << "verde" << "Esterna" << "" << "'Semi opaco'";
        QTest::newRow("parallel colour") << "parallela" << "Opaco" << "verde" << "Esterna" << ""
                                         << "il colore della schermatura: 'verde'";
        // Differs from the accepted "bianco" only in its capital, so the match is case-sensitive.
        QTest::newRow("parallel colour case") << "parallela" << "Opaco" << "Bianco" << "Interna" << ""
                                              << "il colore della schermatura: 'Bianco'";
        QTest::newRow("parallel position") << "parallela" << "Opaco" << "bianco" << "Sul tetto" << ""
                                           << "la posizione della schermatura: 'Sul tetto'";
        QTest::newRow("parallel position without degree sign")
            << "parallela" << "Opaco" << "bianco" << "Veneziana esterna con alette a 45" << ""
            << "'Veneziana esterna con alette a 45'";
        QTest::newRow("inclined opacity") << "inclinata" << "Molto trasparente" << "" << "" << "SUD"
                                          << "l'opacità 'Molto trasparente'";
        QTest::newRow("horizontal opacity") << "orizzontale" << "Molto trasparente" << "" << "" << "SUD"
                                            << "l'opacità 'Molto trasparente'";
        // The exposure NORD is refused by itself in the next row. With both choices wrong, the
        // opacity has to be the one named.
        QTest::newRow("horizontal opacity before exposure")
            << "orizzontale" << "Molto trasparente" << "" << "" << "NORD" << "l'opacità 'Molto trasparente'";
        QTest::newRow("horizontal north") << "orizzontale" << "Opaco" << "" << "" << "NORD"
                                          << "l'esposizione 'NORD'";
        QTest::newRow("horizontal north-east") << "orizzontale" << "Trasparente medio" << "" << "" << "NORD-EST"
                                               << "l'esposizione 'NORD-EST'";
        QTest::newRow("horizontal flat roof") << "orizzontale" << "Opaco" << "" << "" << "P-ORIZZONTALE"
                                              << "l'esposizione 'P-ORIZZONTALE'";
    }
    void unknown_choice_is_refused_by_name()
    {
        QFETCH(QString, schermo);
        QFETCH(QString, opacita);
        QFETCH(QString, colore);
        QFETCH(QString, posizione);
        QFETCH(QString, esposizione);
        QFETCH(QString, nominato);
        // Ug and g are ordinary values, so a refusal can only come from the choices in the row.
        const Result<double> valore = gtot(schermo, 2.8, 0.75, opacita, colore, posizione, esposizione);
        QVERIFY(!valore.ok());
        QCOMPARE(valore.error().kind, ErrorKind::Input);
        QVERIFY2(valore.error().detail.contains(nominato), qPrintable(valore.error().detail));
    }

    // Whether the sum of reciprocals can be formed depends on Ug and position together. Ug = 0
    // already fails at 1/Ug. Ug = -3 fails only where G4 = 3 is added, since −1/3 + 1/3 = 0, and
    // the "Esterna" row shows that a negative Ug is not refused as such.
    void conductance_division_by_zero_data()
    {
        QTest::addColumn<double>("Ug");
        QTest::addColumn<QString>("posizione");
        QTest::addColumn<bool>("divisione");
        QTest::newRow("zero Ug external") << 0.0 << "Esterna" << true;
        QTest::newRow("zero Ug internal blind") << 0.0 << "Veneziana interna con alette a 45°" << true;
        // 1/Ug + 1/G4 is exactly zero for Ug = -3; the external sum is not.
        QTest::newRow("reciprocals cancel integrated") << -3.0 << "Integrata tra due superfici vetrate" << true;
        QTest::newRow("reciprocals cancel integrated blind") << -3.0 << "Veneziana integrata con alette a 45°" << true;
        QTest::newRow("same Ug external") << -3.0 << "Esterna" << false;
        QTest::newRow("ordinary Ug") << 2.8 << "Interna" << false;
    }
    void conductance_division_by_zero()
    {
        QFETCH(double, Ug);
        QFETCH(QString, posizione);
        QFETCH(bool, divisione);
        const Result<Stima> valore = stimaParallela(ParametriVetro{Ug, 0.75}, QStringLiteral("Opaco"),
                                                    QStringLiteral("bianco"), posizione);
        // Checks both directions: rows marked true have to fail and the others have to succeed.
        // The error is read only for the first group, since a success holds none.
        QCOMPARE(!valore.ok(), divisione);
        if (divisione) {
            QCOMPARE(valore.error().kind, ErrorKind::DivisionByZero);
            QCOMPARE(valore.error().detail,
                     QStringLiteral("Divisione per zero nel calcolo di GM. Controllare i valori di ug, G1, G2, G3, G4."));
        }
    }

    void glazing_rows_with_ug_and_g()
    {
        // An empty table is an error here, while valoriG accepts an empty list. The two differ on
        // purpose in this test suite, so they cannot share one rule for empty input.
        const Result<QList<ParametriVetro>> vuota = parametriVetro({});
        QVERIFY(!vuota.ok());
        QCOMPARE(vuota.error().kind, ErrorKind::NotFound);
        QCOMPARE(vuota.error().detail, QStringLiteral("La tabella TABVETROPARAM è vuota. Nessun dato da caricare."));

        // Real, integer and text values may be mixed, and spaces around a number in text are
        // accepted. The result keeps the order of the rows, which the checks by position rely on.
        const Result<QList<ParametriVetro>> buone =
            parametriVetro({riga(5.7, 0.85), riga(qint64(3), QStringLiteral("0.75")), riga(QStringLiteral(" 1.1 "), 0.6)});
        QVERIFY(buone.ok());
        QCOMPARE(buone->size(), 3);
        QCOMPARE(buone->at(1).Ug, 3.0);
        QCOMPARE(buone->at(1).g, 0.75);
        QCOMPARE(buone->at(2).Ug, 1.1);
    }

    // The two flags are needed because a NULL and an empty text are reported differently: NULL
    // appears without quotes and as a missing value, while empty text appears as '' and as not a
    // number. A decimal comma is refused, not converted.
    void glazing_row_not_a_number_data()
    {
        QTest::addColumn<QString>("ug");
        QTest::addColumn<bool>("ugNull");
        QTest::addColumn<QString>("g");
        QTest::addColumn<bool>("gNull");
        QTest::addColumn<QString>("riga2");
        QTest::addColumn<QString>("riga4");
        QTest::newRow("text g") << "2.8" << false << "abc" << false << "Ug='2.8', g='abc'."
                                << "(il valore 'abc' non è un numero)";
        QTest::newRow("comma Ug") << "2,8" << false << "0.75" << false << "Ug='2,8', g='0.75'."
                                  << "(il valore '2,8' non è un numero)";
        QTest::newRow("missing Ug") << "" << true << "0.75" << false << "Ug=NULL, g='0.75'."
                                    << "(valore mancante (NULL))";
        QTest::newRow("empty g") << "2.8" << false << "" << false << "Ug='2.8', g=''." << "(il valore '' non è un numero)";
    }
    void glazing_row_not_a_number()
    {
        QFETCH(QString, ug);
        QFETCH(bool, ugNull);
        QFETCH(QString, g);
        QFETCH(bool, gNull);
        QFETCH(QString, riga2);
        QFETCH(QString, riga4);
        const db::Value ugValue = ugNull ? db::Value{} : db::Value{ug};
        const db::Value gValue = gNull ? db::Value{} : db::Value{g};
        // The bad row comes after the good ones: every row is converted, not only the one used.
        const Result<QList<ParametriVetro>> letti = parametriVetro({riga(5.7, 0.85), riga(ugValue, gValue)});
        QVERIFY(!letti.ok());
        QCOMPARE(letti.error().kind, ErrorKind::Conversion);
        const QStringList righe = letti.error().detail.split(QLatin1Char('\n'));
        // The count is checked before the lines are read by position, because a shorter message
        // would put those indexes out of range.
        QCOMPARE(righe.size(), 4);
        QCOMPARE(righe.at(0), QStringLiteral("Valore non numerico trovato in TABVETROPARAM:"));
        QCOMPARE(righe.at(1), riga2);
        QCOMPARE(righe.at(2), QStringLiteral("Impossibile continuare."));
        QCOMPARE(righe.at(3), riga4);
    }

    void g_values()
    {
        const Result<QList<double>> vuota = valoriG({});
        QVERIFY(vuota.ok());
        QVERIFY(vuota->isEmpty());

        const Result<QList<double>> buone = valoriG({{0.85}, {QStringLiteral("0.75")}, {qint64(1)}});
        QVERIFY(buone.ok());
        QCOMPARE(*buone, (QList<double>{0.85, 0.75, 1.0}));

        // NULL, a decimal comma and a null string share one general message that does not quote
        // the value. The bad value follows a good one, so a list converted in part would be
        // caught.
        for (const db::Value &cattivo : {db::Value{}, db::Value{QStringLiteral("0,75")}, db::Value{QString()}}) {
            const Result<QList<double>> letti = valoriG({{0.85}, {cattivo}});
            QVERIFY(!letti.ok());
            QCOMPARE(letti.error().kind, ErrorKind::Conversion);
            QCOMPARE(letti.error().detail, QStringLiteral("Errore nella conversione di un valore 'g' dal database."));
        }
    }
};

// Starts the tests with a QCoreApplication and no GUI. The moc include below is needed because the
// Q_OBJECT class is defined in this .cpp and not in a header.
QTEST_GUILESS_MAIN(TestSchermatureCore)

#include "tst_schermature_core.moc"
