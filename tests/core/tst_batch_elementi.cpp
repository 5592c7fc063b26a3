// The fixed elements of a batch row given as the window takes them: the characteristic angle or
// the two legs, and the fin's side. Every factor must be what the window's lookup
// (ombreggiatura::fattoriMensili on the same reference database, read at each lookup) gives, also
// when a file of many rows makes the batch read each table once; the saving is that of the form
// the window holds after the lookup, and the report shows the angles and the side as SALVA does.
#include "angolo.h"
#include "calcolo.h"
#include "csv.h"
#include "fixture.h"
#include "lotto.h"
#include "lotto_csv.h"
#include "numbers.h"
#include "ombreggiatura.h"
#include "report.h"
#include "uscita.h"

#include <QRegularExpression>
#include <QTest>

#include <random>

using namespace kelvaro;
using namespace kelvaro::batch;
using ombreggiatura::Elemento;

namespace {

// The order of these 22 columns is the contract for this test: riga() fills them by position,
// counting nome as 0, so angolo_aggoriz is 12, angolo_aggvert 15 and angolo_ostr 19. Moving a
// column here means changing the indexes there and the tails in faults_of_the_elements_data().
const QByteArray kHeader = "nome;provincia;tipo_vetro;esposizione;inclinazione;superficie;eer;gtot;fobh_giu;fobh_lug;"
                           "fobh_ago;fobo_giu;angolo_aggoriz;h_aggoriz;d_aggoriz;angolo_aggvert;lato_aggvert;h_aggvert;"
                           "d_aggvert;angolo_ostr;h_ostr;d_ostr\n";

// One element of a row: its kind and what the row gives of it.
struct Dato {
    // Chooses the columns in riga() and, in finestra(), the angle limit, the table and the form
    // fields.
    Elemento elemento = Elemento::AggettoOrizzontale;
    QString angolo; // given, or empty for the legs
    QString h, d;
    // Written to the file as given; finestra() puts it in upper case, so "est" and "EST" stand for
    // the same side.
    QString lato; // the fin only
};

// One row's variable part, written as CSV by riga() and as a form by finestra(). Each kind of
// element may appear at most once, because both give a kind a single set of places and a second
// one would overwrite the first.
struct Caso {
    QString provincia;
    QString esposizione;
    QList<Dato> elementi;
};

// Writes the case as one CSV line. The factor columns, 8 to 11, stay empty so that the batch has
// to look the factors up; n only makes the name, r0, r1 and so on.
QByteArray riga(const Caso &c, int n)
{
    QStringList f(22);
    f[0] = QStringLiteral("r%1").arg(n);
    f[1] = c.provincia;
    f[2] = QStringLiteral("Vetro doppio chiaro");
    f[3] = c.esposizione;
    f[4] = QStringLiteral("90.00");
    // The decimal comma here and the point in the tilt are both meant to be read; the window's
    // form in finestra() has the same figures with points.
    f[5] = QStringLiteral("2,40");
    f[6] = QStringLiteral("3,10");
    f[7] = QStringLiteral("0,35");
    for (const Dato &d : c.elementi) {
        const int base = d.elemento == Elemento::AggettoOrizzontale ? 12
                         : d.elemento == Elemento::AggettoVerticale ? 15
                                                                    : 19;
        // The fin has its side between the angle and the legs: angle 15, side 16, legs 17 and 18.
        // The other two have the legs straight after the angle, as 12, then 13 and 14.
        const int legs = d.elemento == Elemento::AggettoVerticale ? base + 2 : base + 1;
        f[base] = d.angolo;
        f[legs] = d.h;
        f[legs + 1] = d.d;
        if (d.elemento == Elemento::AggettoVerticale)
            f[base + 1] = d.lato;
    }
    return f.join(';').toUtf8() + '\n';
}

// The window after its dialogs and its lookup: the angle field as the dialog writes it (two
// decimals), the three factor fields as the lookup fills them, the box of the element ticked.
struct Finestra {
    calcolo::Form form;
    // Empty unless a lookup failed. When it is set, the form stops at the elements before the
    // failing one and must not be compared.
    QString errore;
};

// Builds the expected form without any batch code, querying the database anew for each element
// whose angle is not zero. The case must hold readable numbers and a side the exposure admits,
// since the optionals are dereferenced unchecked.
Finestra finestra(const db::Connection &connection, const Caso &c)
{
    Finestra w;
    calcolo::Form &form = w.form;
    const auto rows = connection.query(QStringLiteral("SELECT PROV FROM Provincie")).value();
    // The index is the position in the query's own row order. A province that is not found leaves
    // provinceIndex at its default.
    for (int i = 0; i < rows.size(); ++i) {
        if (db::toText(rows.at(i).first()) == c.provincia)
            form.provinceIndex = i;
    }
    form.province = c.provincia;
    form.glazing = QStringLiteral("Vetro doppio chiaro");
    form.glazingIndex = 1;
    form.exposure = c.esposizione;
    form.tilt = QStringLiteral("90.00");
    form.area = QStringLiteral("2.40");
    form.eer = QStringLiteral("3.10");
    form.gtot = QStringLiteral("0.35");
    for (const Dato &d : c.elementi) {
        // The overhang and the fin share one limit and the obstruction has its own; the fault rows
        // below show them as 60 and 40 degrees.
        const double limite = d.elemento == Elemento::Ostruzione ? angolo::kLimiteOstruzione : angolo::kLimiteAggetto;
        // The leg fields' guard takes a comma as the point and rewrites two decimals, as does the angle.
        const auto campo = [](QString t) { return formatFixed2(*parseDecimal(t.replace(',', '.'))); };
        // Legs 3 and 4 become "3.00" and "4.00" and give "36.87"; a given "22,5" becomes "22.50".
        const QString testo =
            d.angolo.isEmpty() ? angolo::calcolaAngolo(campo(d.h), campo(d.d), limite).testo : campo(d.angolo);
        // The angle is read back from the two-decimal text, so the lookup works on 36.87 and not
        // on the unrounded arctangent. Using the full value could pick different factors near a
        // band edge.
        const double gradi = *ombreggiatura::leggiNumero(testo);
        std::array<QString, 3> fattori{QStringLiteral("1.00"), QStringLiteral("1.00"), QStringLiteral("1.00")};
        // A zero angle does no lookup and keeps the three factors at 1.00, yet the element is
        // still marked as present below.
        if (gradi != 0.0) {
            // The fin is looked up by the side it stands on, the other two by the exposure of the
            // surface.
            const QString di = d.elemento == Elemento::AggettoVerticale ? d.lato.toUpper() : c.esposizione;
            const auto letti =
                ombreggiatura::fattoriMensili(connection, d.elemento, *ombreggiatura::rigaAngolo(d.elemento, gradi),
                                              *ombreggiatura::posizioneEsposizione(d.elemento, di), c.provincia);
            if (!letti) {
                w.errore = letti.error().detail;
                return w;
            }
            // The factors are held as two-decimal text, so the comparison with the batch is
            // between rounded figures, as are the inputs of the saving.
            for (int m = 0; m < 3; ++m)
                fattori[std::size_t(m)] = formatFixed2((*letti)[std::size_t(m)]);
        }
        form.elementsPresent = true;
        switch (d.elemento) {
        case Elemento::AggettoOrizzontale:
            form.overhang = true;
            form.fobH = fattori;
            form.angoloAggettoOrizzontale = testo;
            break;
        case Elemento::AggettoVerticale:
            form.fin = true;
            form.fobV = fattori;
            form.angoloAggettoVerticale = testo;
            form.latoAggettoVerticale = d.lato.toUpper();
            break;
        case Elemento::Ostruzione:
            form.obstruction = true;
            form.fobO = fattori;
            form.angoloOstruzione = testo;
            break;
        }
    }
    return w;
}

// Turns the three monthly factors into a list, on which QCOMPARE can report the first entry that
// differs.
QStringList testi(const std::array<QString, 3> &a)
{
    return {a[0], a[1], a[2]};
}

// Cases over every latitude group, exposure, band edge and side.
QList<Caso> casi()
{
    QList<Caso> lista;
    const QStringList province = {"AG", "CA", "RM", "FI", "MI", "BZ"};
    const QStringList esposizioni = {"SUD", "SUD-EST", "SUD-OVEST", "EST", "OVEST", "NORD"};
    // Pairs such as 14.99 and 15, 29.99 and 30, or 52.49 and 52.5 fall on either side of an edge,
    // and 60 is the largest angle accepted. Commas, points and whole numbers are mixed so that the
    // parsing is exercised too.
    const QStringList angoliAggetto = {"0",    "7,5", "14.99", "15",    "22.5", "29.99", "30",
                                       "37.5", "40",  "45",    "52.49", "52.5", "59.99", "60"};
    const QStringList angoliOstruzione = {"0", "2.5", "4.99", "5", "10", "15", "20", "25", "30", "35", "39.99", "40"};
    for (const QString &p : province) {
        for (const QString &e : esposizioni) {
            for (const QString &a : angoliAggetto)
                lista << Caso{p, e, {Dato{Elemento::AggettoOrizzontale, a, {}, {}, {}}}};
            for (const QString &a : angoliOstruzione)
                lista << Caso{p, e, {Dato{Elemento::Ostruzione, a, {}, {}, {}}}};
            // The sides depend on the exposure; one that admits no fin adds no case here.
            for (const QString &lato : ombreggiatura::latiAggettoVerticale(e)) {
                for (const QString &a : angoliAggetto)
                    lista << Caso{p, e, {Dato{Elemento::AggettoVerticale, a, {}, {}, lato}}};
            }
            // By the two legs, the three together.
            const QStringList lati = ombreggiatura::latiAggettoVerticale(e);
            // The overhang must stay first, because every_row_is_the_window_lookup() checks the
            // echoed angle of the first element against the overhang's column. The legs 0,5 and 1
            // give 26.57 degrees, within the obstruction's 40.
            Caso tutti{
                p,
                e,
                {Dato{Elemento::AggettoOrizzontale, {}, "3", "4", {}}, Dato{Elemento::Ostruzione, {}, "0,5", "1", {}}}};
            // Legs 1.73 and 1 give 59.97 degrees, just within the limit of 60; 1.74 would already
            // exceed it.
            if (!lati.isEmpty())
                tutti.elementi << Dato{Elemento::AggettoVerticale, {}, "1.73", "1", lati.last()};
            lista << tutti;
        }
    }
    return lista;
}

} // namespace

class TestBatchElementi final : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<FixtureDir> m_dir;

private slots:
    void initTestCase()
    {
        // Number formatting that follows the default locale then does not vary with the machine
        // running the test.
        QLocale::setDefault(QLocale::c());
        m_dir = std::make_unique<FixtureDir>();
        m_dir->copyReferenceDatabase();
    }
    void cleanupTestCase() { m_dir.reset(); }

    // One file of every case, shuffled: the batch reads each table once and must still give, row
    // by row, the factors of the window's own lookup, and its saving.
    void every_row_is_the_window_lookup()
    {
        QList<Caso> lista = casi();
        // The fixed seed makes a failing row number repeatable. Shuffling puts different
        // provinces, exposures and elements next to each other, so a table kept from one row and
        // wrongly used for the next would show up.
        std::mt19937 caso(18);
        std::shuffle(lista.begin(), lista.end(), caso);
        QByteArray file = kHeader;
        // The file is written after the shuffle, so result row i belongs to lista.at(i); the whole
        // comparison below relies on this.
        for (int i = 0; i < lista.size(); ++i)
            file += riga(lista.at(i), i);
        const auto lotto = lottoDaCsv(file);
        QVERIFY2(lotto.ok(), qPrintable(lotto.ok() ? QString() : lotto.error().detail));
        // Checked before the loop, which indexes both lists with the same i.
        QCOMPARE(lotto->righe.size(), lista.size());

        auto connection = db::Connection::open(QStringLiteral("data.sqlite"));
        QVERIFY(connection.ok());
        int confronti = 0;
        for (int i = 0; i < lista.size(); ++i) {
            const EsitoRiga &esito = lotto->righe.at(i);
            const QString dove = QStringLiteral("row %1: %2").arg(i).arg(QString::fromUtf8(riga(lista.at(i), i)));
            // The saving method may refuse a north exposure; its factors are looked up all the same.
            const bool nord = lista.at(i).esposizione == QLatin1String("NORD");
            QVERIFY2(esito.ok() || nord, qPrintable(dove + esito.errore));
            // The form must be there even when the saving was refused, since the factors of the
            // north rows are compared as well.
            QVERIFY(esito.form.has_value());
            const Finestra w = finestra(*connection, lista.at(i));
            QVERIFY2(w.errore.isEmpty(), qPrintable(w.errore));
            const calcolo::Form &f = *esito.form;
            QVERIFY2(testi(f.fobH) == testi(w.form.fobH), qPrintable(dove));
            QCOMPARE(testi(f.fobV), testi(w.form.fobV));
            QVERIFY2(testi(f.fobO) == testi(w.form.fobO), qPrintable(dove));
            QCOMPARE(f.angoloAggettoOrizzontale, w.form.angoloAggettoOrizzontale);
            QCOMPARE(f.angoloAggettoVerticale, w.form.angoloAggettoVerticale);
            QCOMPARE(f.latoAggettoVerticale, w.form.latoAggettoVerticale);
            QCOMPARE(f.angoloOstruzione, w.form.angoloOstruzione);
            QCOMPARE(f.overhang, w.form.overhang);
            QCOMPARE(f.fin, w.form.fin);
            QCOMPARE(f.obstruction, w.form.obstruction);
            const auto expected = calcolo::calculate(w.form, *connection);
            // A row may succeed exactly when the window would: the calculation works and the form
            // check finds no problem. This also settles the north rows let through above, whose
            // refusal must match the window's.
            QCOMPARE(esito.ok(), expected.ok() && calcolo::checkForm(w.form) == calcolo::FormProblem::None);
            // The results are read only on success; a refused row has no saving to compare.
            if (esito.ok()) {
                QVERIFY2(esito.risultato->savingText == expected->savingText, qPrintable(dove));
                QCOMPARE(esito.risultato->reductionText, expected->reductionText);
            }
            // The echo shows the factors used and the angle of the legs.
            for (int m = 0; m < 3; ++m)
                QCOMPARE(QString::fromStdString(esito.eco[std::size_t(int(Colonna::FobhGiu) + m)]),
                         f.fobH[std::size_t(m)]);
            // Among these cases only the three elements together start without an angle, and the
            // first of them is the overhang, hence the fixed column.
            if (lista.at(i).elementi.first().angolo.isEmpty())
                QCOMPARE(QString::fromStdString(esito.eco[std::size_t(Colonna::AngoloAggoriz)]),
                         f.angoloAggettoOrizzontale);
            ++confronti;
        }
        // Guards against a case list that has shrunk. Six provinces by six exposures with 14
        // overhang angles, 12 obstruction angles and one combined case make 972, so the fins are
        // needed to pass 1000.
        QVERIFY(confronti > 1000);
    }

    // The shading tables are read once per run, not once per row.
    void tables_are_read_once()
    {
        const QList<Caso> lista = casi();
        QByteArray file = kHeader;
        // Steps of 7 spread the sample over the list instead of taking its first 300 entries, and
        // the remainder keeps the index in range. North rows are left out because a refused saving
        // would count in errori, which must be 0.
        for (int i = 0; i < 300; ++i) {
            if (lista.at(i * 7 % lista.size()).esposizione != QLatin1String("NORD"))
                file += riga(lista.at(i * 7 % lista.size()), i);
        }
        const auto table = csv::parse(file);
        QVERIFY(table.ok());
        auto connection = db::Connection::open(QStringLiteral("data.sqlite"));
        // The steps are called one by one, instead of through lottoDaCsv(), to keep hold of the
        // reference object and ask it for its count of reads afterwards.
        auto reference = Riferimento::leggi(*connection);
        QVERIFY(reference.ok());
        const auto lotto = calcolaLotto(*table, *reference);
        QVERIFY(lotto.ok());
        QCOMPARE(lotto->errori, 0);
        // The bound does not grow with the rows: one read per row would far exceed 9.
        QVERIFY(reference->lettureTabelleElementi() <= 9);
    }

    void faults_of_the_elements_data()
    {
        QTest::addColumn<QByteArray>("row");
        QTest::addColumn<QString>("error");
        // Supplies the first eight columns, so a tail starts at fobh_giu and needs 13 semicolons
        // for its 14 fields. In ";;;;30;1;2;;;;;;;" the 30 is angolo_aggoriz and 1 and 2 are its
        // legs.
        const auto r = [](const char *tail) {
            return QByteArray("x;MI;Vetro doppio chiaro;SUD;90.00;2,40;3,10;0,35;") + tail;
        };
        // fobh_giu;fobh_lug;fobh_ago;fobo_giu;angolo_aggoriz;h_aggoriz;d_aggoriz;angolo_aggvert;lato_aggvert;
        // h_aggvert;d_aggvert;angolo_ostr;h_ostr;d_ostr
        QTest::newRow("angle and legs")
            << r(";;;;30;1;2;;;;;;;")
            << "angolo_aggoriz: indicare angolo_aggoriz oppure h_aggoriz e d_aggoriz, non entrambi";
        QTest::newRow("angle and factors") << r("0.8;;;;30;;;;;;;;;")
                                           << "angolo_aggoriz: indicare l'angolo (o i cateti) oppure i tre fattori "
                                              "fobh_giu, fobh_lug, fobh_ago, non entrambi";
        // One factor is enough to clash with the legs. The error names h_ostr, the first column
        // given for the element, and the text here is only the start of the message.
        QTest::newRow("legs and a factor of the obstruction")
            << r(";;;0.9;;;;;;;;;1;3")
            << "h_ostr: indicare l'angolo (o i cateti) oppure i tre fattori fobo_giu, fobo_lug, fobo_ago";
        // The limit itself is allowed, as casi() uses 60; one hundredth more is refused.
        QTest::newRow("overhang above 60")
            << r(";;;;60,01;;;;;;;;;") << "angolo_aggoriz: il valore deve essere compreso tra 0 e 60";
        QTest::newRow("obstruction above 40")
            << r(";;;;;;;;;;;40.01;;") << "angolo_ostr: il valore deve essere compreso tra 0 e 40";
        QTest::newRow("negative angle") << r(";;;;-5;;;;;;;;;")
                                        << "angolo_aggoriz: il valore deve essere compreso tra 0 e 60";
        // An angle with a third decimal is refused, not rounded, and the message quotes it as
        // typed.
        QTest::newRow("three decimals") << r(";;;;30.125;;;;;;;;;")
                                        << "angolo_aggoriz: '30.125' ha più di due decimali";
        // The arctangent of 2/1 is 63.43 degrees, so legs that are valid one by one can still be
        // refused together.
        QTest::newRow("legs beyond the angle")
            << r(";;;;;2;1;;;;;;;")
            << "h_aggoriz: l'angolo caratteristico di h_aggoriz e d_aggoriz è 63.43°, oltre i 60° ammessi";
        // Equal legs give 45 degrees, which an overhang could have but an obstruction, limited to
        // 40, could not.
        QTest::newRow("legs beyond the obstruction's angle")
            << r(";;;;;;;;;;;;1;1")
            << "h_ostr: l'angolo caratteristico di h_ostr e d_ostr è 45.00°, oltre i 40° ammessi";
        // The error goes to the leg that is missing, not to the one given.
        QTest::newRow("one leg") << r(";;;;;1;;;;;;;;") << "d_aggoriz: valore mancante";
        QTest::newRow("leg zero") << r(";;;;;0;1;;;;;;;")
                                  << "h_aggoriz: il valore deve essere maggiore di 0 e al massimo 1000";
        QTest::newRow("leg above 1000") << r(";;;;;1;1000.01;;;;;;;")
                                        << "d_aggoriz: il valore deve essere maggiore di 0 e al massimo 1000";
        QTest::newRow("fin without side")
            << r(";;;;;;;30;;;;;;") << "lato_aggvert: valore mancante (per l'esposizione SUD: EST, OVEST)";
        QTest::newRow("fin on a side the exposure has not")
            << r(";;;;;;;30;NORD;;;;;")
            << "lato_aggvert: 'NORD' non è un lato ammesso per l'esposizione SUD (EST, OVEST)";
        // A side alone is an error and is not silently ignored.
        QTest::newRow("side without the fin")
            << r(";;;;;;;;EST;;;;;") << "lato_aggvert: indicare anche angolo_aggvert oppure h_aggvert e d_aggvert";
        // Written out in full because r() fixes the exposure to SUD; the same holds for the tilt
        // of the next row.
        QTest::newRow("fin facing north")
            << QByteArray("x;MI;Vetro doppio chiaro;NORD;90.00;2,40;3,10;0,35;;;;;;;;30;EST;;;;;")
            << "lato_aggvert: per l'esposizione NORD non è previsto un aggetto verticale";
        QTest::newRow("on an inclined surface")
            << QByteArray("x;MI;Vetro doppio chiaro;SUD;30;2,40;3,10;0,35;;;;;30;;;;;;;;;")
            << "angolo_aggoriz: gli aggetti e le ostruzioni valgono solo per una superficie verticale (inclinazione "
               "90.00)";
    }
    void faults_of_the_elements()
    {
        QFETCH(QByteArray, row);
        QFETCH(QString, error);
        // A faulty element does not fail the batch: the file is accepted and the fault is found in
        // the row's own errore.
        const auto lotto = lottoDaCsv(kHeader + row + '\n');
        QVERIFY(lotto.ok());
        QCOMPARE(lotto->righe.size(), 1);
        // Only the beginning is compared, so the expected texts may stop before the end of a long
        // message.
        QVERIFY2(lotto->righe.first().errore.startsWith(error), qPrintable(lotto->righe.first().errore));
    }

    // A province without a latitude: the window's lookup says so, and so does the row.
    void lookup_failure_is_the_rows_error()
    {
        FixtureDir dir;
        // The statement removes the latitude of MI from this test's own copy, so the lookup for
        // that province has to fail.
        dir.copyReferenceDatabase(QStringLiteral("DELETE FROM TABLATITUDINE WHERE Sigla = 'MI';"));
        // The rows differ only in name and province. The second must still succeed, which shows
        // that a failed lookup stays with its own row.
        const auto lotto = lottoDaCsv(kHeader + "x;MI;Vetro doppio chiaro;SUD;90.00;2,40;3,10;0,35;;;;;30;;;;;;;;;\n"
                                   + "y;RM;Vetro doppio chiaro;SUD;90.00;2,40;3,10;0,35;;;;;30;;;;;;;;;\n");
        QVERIFY(lotto.ok());
        QCOMPARE(lotto->righe.first().errore,
                 "angolo_aggoriz: Nessun dato di latitudine trovato per la sigla 'MI' in TABLATITUDINE.");
        QVERIFY2(lotto->righe.at(1).ok(), qPrintable(lotto->righe.at(1).errore));
    }

    // The report of such a row shows the angles and the fin's side where SALVA writes them.
    void report_shows_the_angles_and_the_side()
    {
        // Covers the ways of giving an element at once: legs, an angle with a decimal comma, a
        // plain angle, and a side in lower case that the report must show as EST.
        const Caso c{"RM",
                     "SUD",
                     {Dato{Elemento::AggettoOrizzontale, {}, "3", "4", {}},
                      Dato{Elemento::AggettoVerticale, "22,5", {}, {}, "est"},
                      Dato{Elemento::Ostruzione, "10", {}, {}, {}}}};
        const auto lotto = lottoDaCsv(kHeader + riga(c, 1));
        QVERIFY(lotto.ok());
        const EsitoRiga &esito = lotto->righe.first();
        QVERIFY2(esito.ok(), qPrintable(esito.errore));
        auto connection = db::Connection::open(QStringLiteral("data.sqlite"));
        Finestra w = finestra(*connection, c);
        w.form.latoAggettoVerticale = QStringLiteral("EST"); // the dialog's own text
        const QString stamp = QStringLiteral("01/02/2025 10:00:00");
        const QString text = reportRiga(esito, stamp);
        // The expected report takes the form from finestra() but the reduction and saving from the
        // row itself, so a difference here points to the form's fields or the layout, not to the
        // calculation. Both sides need the same stamp.
        QCOMPARE(text, report::savingReport(report::savingReportValues(w.form, esito.risultato->reductionText,
                                                                       esito.risultato->savingText),
                                            stamp));
        const QStringList lines = text.split('\n');
        QVERIFY2(lines.filter("Angolo").first().contains("36.87") && lines.filter("Angolo").first().contains("22.50")
                     && lines.filter("Angolo").first().contains("10.00"),
                 qPrintable(lines.filter("Angolo").first()));
        // The side starts after "ESP" and 19 spaces. Trimming can only remove what follows it,
        // since the filter already requires the line to begin with ESP.
        QCOMPARE(lines.filter(QRegularExpression("^ESP ")).first().trimmed(), "ESP" + QString(19, ' ') + "EST");
        // The number is the line in the file, where the header is 1 and the first row 2; r1 is the
        // name riga() gave it.
        QCOMPARE(nomeReport(esito), "report_Schermatura_riga_2_r1.txt");
    }

    // The element columns (and the data sheet's) are echoed in the output only by a file that has
    // them, after the nine factors; the angle of the legs and the factors looked up as the program
    // writes its figures.
    void output_echoes_the_elements()
    {
        const QStringList withElements = colonneUscita(true);
        // The ten element columns of the header, from angolo_aggoriz to d_ostr, and the data
        // sheet's tau_e and rho_e make twelve.
        QCOMPARE(withElements.size(), colonneUscita().size() + 12);
        QCOMPARE(withElements.at(withElements.indexOf("fobo_ago") + 1), "angolo_aggoriz");
        QCOMPARE(withElements.at(withElements.indexOf("d_ostr") + 1), "tau_e");
        QCOMPARE(withElements.at(withElements.indexOf("rho_e") + 1), "gtot_usato");
    }
};

// Runs the slots under a QCoreApplication, so no display is needed.
QTEST_GUILESS_MAIN(TestBatchElementi)
#include "tst_batch_elementi.moc"
