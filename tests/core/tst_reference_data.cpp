// Checks the data.sqlite that the build makes: every table and column the program reads, the
// row counts, the placeholder of each list, and the rules by which rows of different tables
// belong together. Values are compared with the collected facts in data/sources.

#include "database.h"
#include "liste_fixture.h"

#include <QFile>
#include <QMap>
#include <QTest>

#include <algorithm>
#include <cmath>
#include <optional>

using kelvaro::db::Connection;
using kelvaro::db::Rows;

namespace {

// The query for empty texts in has_every_table_and_column spells the placeholder out as a literal
// instead of using this constant, so a new placeholder text has to be changed there too.
const QString kPlaceholder = liste_fixture::segnaposto();

// A collected-facts file of data/sources: header names to fields, one map per line. These files
// hold no quoted fields; a note in the last column may hold commas and is not read here.
QList<QMap<QString, QString>> readSource(const QString &name)
{
    // The macro has to expand to a string literal, because it is joined to the folder name at
    // compile time.
    QFile file(QStringLiteral(KELVARO_SOURCE_DIR "/data/sources/") + name);
    // A file that cannot be opened gives an empty list and no failure of its own. The lookups of
    // the callers then yield empty texts, which number() turns into NaN.
    if (!file.open(QIODevice::ReadOnly))
        return {};
    // Carriage returns go first, so that files with either kind of line ending give the same last
    // field. Blank lines are dropped.
    const QStringList lines = QString::fromUtf8(file.readAll()).remove(u'\r').split(u'\n', Qt::SkipEmptyParts);
    // value(0) gives an empty text for an empty file, where an index would run past the end. The
    // loop below then adds no row.
    const QStringList header = lines.value(0).split(u',');
    QList<QMap<QString, QString>> rows;
    for (qsizetype i = 1; i < lines.size(); ++i) {
        // Empty fields are kept here, unlike the empty lines above, so that each field stays under
        // its own header name.
        const QStringList fields = lines[i].split(u',');
        QMap<QString, QString> row;
        for (qsizetype k = 0; k < header.size() && k < fields.size(); ++k)
            row[header[k]] = fields[k];
        rows << row;
    }
    return rows;
}

// NaN marks a text that is no number. Each ordered comparison with NaN is false, so a range or
// tolerance check on it fails instead of passing by accident as it might with 0.
double number(const QString &text)
{
    bool ok = false;
    const double value = text.toDouble(&ok);
    return ok ? value : std::nan("");
}

// The number runs in the outer loop and the groups in the inner one: the prefix L with the groups
// S and N gives L1S, L1N, L2S, L2N and so on up to L6N. The order matters, because the column
// tests compare names by position.
QStringList columnsOf(const QString &prefix, const QStringList &groups, int latitudeGroups = 6)
{
    QStringList columns;
    for (int l = 1; l <= latitudeGroups; ++l)
        for (const QString &g : groups)
            columns << prefix + QString::number(l) + g;
    return columns;
}

// Counts from 1 and includes the last number: colonna with 11 gives colonna1 to colonna11.
QStringList numbered(const QString &prefix, int count)
{
    QStringList columns;
    for (int i = 1; i <= count; ++i)
        columns << prefix + QString::number(i);
    return columns;
}

// Four groups for six latitudes, so 24 names from L1S to L6N. There is no NE_NO group here, unlike
// in the list for the fins.
const QStringList kOverhangColumns = columnsOf(QStringLiteral("L"), {QStringLiteral("S"), QStringLiteral("SE_SO"),
                                                                     QStringLiteral("E_O"), QStringLiteral("N")});
// Five groups for six latitudes, so 30 names; NE_NO stands between E_O and N.
const QStringList kFinColumns =
    columnsOf(QStringLiteral("L"), {QStringLiteral("S"), QStringLiteral("SE_SO"), QStringLiteral("E_O"),
                                    QStringLiteral("NE_NO"), QStringLiteral("N")});
// Three groups for six latitudes, so 18 names; both northern groups are absent.
const QStringList kObstructionColumns =
    columnsOf(QStringLiteral("L"), {QStringLiteral("S"), QStringLiteral("SE_SO"), QStringLiteral("E_O")});
// summer_rows_hold_june_to_august addresses these by position: 0 to 3 are compared with the source
// file, and 4 to 6 must repeat 0 to 2. A change of order here changes what that test compares.
const QStringList kCorrectionColumns = {QStringLiteral("SUD"),  QStringLiteral("E_O"),   QStringLiteral("SE_SO"),
                                        QStringLiteral("PORIZZ"), QStringLiteral("SUDI"), QStringLiteral("E_O_I"),
                                        QStringLiteral("SE_SO_I")};

// Quoting is needed for names with spaces, such as the column of the glazing list. A double quote
// inside the name is not doubled, so a name must not hold one.
QString quoted(const QString &name)
{
    return u'"' + name + u'"';
}

} // namespace

// initTestCase opens the database once and reads the province list; the later tests share both and
// only read them. Most tables have no key in common, so the tests check that rows agree by
// position: the n-th row of one table goes with the n-th entry of a list or with a fixed month.
// Where a slot has a partner ending in _data, Qt Test runs it once for each row of that partner,
// and the row's tag is often the table name.
class TestReferenceData final : public QObject {
    Q_OBJECT

    std::optional<Connection> m_db;
    // The index in this list is used as the row number in the tables aligned with the provinces,
    // and its size is the base for their expected row counts. Sorting or filtering it would break
    // both.
    QStringList m_provinces; // the codes of the province list, in order, without the placeholder

    // The rows of a query; a failing query fails the test that asked.
    Rows read(const QString &sql, const std::optional<QString> &parameter = {})
    {
        // Guards against reading an empty optional when the database could not be opened.
        if (!m_db)
            return {};
        // The parameter is bound to the single question mark of the statement and not pasted into
        // the text, so a value needs no quoting.
        auto rows = m_db->query(sql, parameter);
        if (!rows) {
            // qFail records the failure but does not leave the calling test, which goes on with no
            // rows. The record matters for checks that expect an empty result: without it a broken
            // query would look like a table without wrong values.
            QTest::qFail(qPrintable(sql + QStringLiteral(": ") + rows.error().detail), __FILE__, __LINE__);
            return {};
        }
        return std::move(rows).value();
    }

    // Takes the first column only and keeps the order in which the query returns the rows, which
    // the list tests rely on.
    QStringList texts(const QString &sql)
    {
        QStringList out;
        for (const auto &row : read(sql))
            out << kelvaro::db::toText(row.value(0));
        return out;
    }

    // The values of one row as numbers; NaN for a value that does not convert.
    QList<double> numbers(const kelvaro::db::Row &row)
    {
        QList<double> out;
        for (const auto &value : row) {
            const auto converted = kelvaro::db::toNumber(value);
            // A NaN in the list makes range checks such as ratio > 0.0 false, so an unreadable
            // value cannot slip through them.
            out << (converted ? *converted : std::nan(""));
        }
        return out;
    }

private slots:
    void initTestCase()
    {
        // Checked before opening, so that a database not yet built is reported with the name of
        // the target to build.
        QVERIFY2(QFile::exists(QStringLiteral(KELVARO_REFERENCE_DB)), "build the reference_db target first");
        auto connection = Connection::open(QStringLiteral(KELVARO_REFERENCE_DB));
        // The message may be evaluated even when the check passes, so error() is asked only when
        // there is an error.
        QVERIFY2(connection, qPrintable(connection.ok() ? QString() : connection.error().detail));
        m_db.emplace(std::move(connection).value());
        // There is no ORDER BY: the plain scan order is the order under test, and
        // lists_end_with_the_placeholder compares it with the rowid order.
        m_provinces = texts(QStringLiteral("SELECT PROV FROM Provincie"));
        QVERIFY(!m_provinces.isEmpty());
        // Drops the placeholder, which stands last. The check for an empty list has to come first,
        // because removeLast() needs an entry to remove.
        m_provinces.removeLast();
    }

    // Each row's tag is the table name, which the test reads back with currentDataTag(). A new
    // table needs a row here and a higher count in has_no_other_table.
    void has_every_table_and_column_data()
    {
        QTest::addColumn<QStringList>("textColumns");
        QTest::addColumn<QStringList>("numberColumns");
        QTest::addColumn<int>("rows"); // a negative count is that many rows more than the provinces

        const QStringList none;
        // The tests' invented databases take these names from liste_fixture.h.
        const auto list = [&](const liste_fixture::Lista &lista, int rows) {
            QTest::newRow(qPrintable(lista.tabella)) << QStringList{lista.colonna} << none << rows;
        };
        // The counts of the list tables include the placeholder: the 5 of the glazing list on the
        // next line is four types and one placeholder, whereas -1 here means the provinces and one
        // row more.
        list(liste_fixture::provincie(), -1);
        list(liste_fixture::vetri(), 5);
        list(liste_fixture::esposizioni(), 8);
        list(liste_fixture::opacitaInclinate(), 3);
        list(liste_fixture::opacita(), 4);
        list(liste_fixture::colori(), 5);
        list(liste_fixture::posizioni(), 7);
        // Sorts the columns by declared type, texts first. The test expects the text columns
        // before the number columns, so a table that mixes the two orders would not match.
        const auto aligned = [&](const liste_fixture::Tabella &tabella, int rows) {
            QStringList text, number;
            for (const liste_fixture::Colonna &colonna : tabella.colonne)
                (colonna.tipo == QLatin1String("TEXT") ? text : number) << colonna.nome;
            QTest::newRow(qPrintable(tabella.nome)) << text << number << rows;
        };
        // one row per province and one for the placeholder
        aligned(liste_fixture::tabellaLatitudini(), -1);
        // Four rows and no placeholder row, one fewer than the glazing list.
        aligned(liste_fixture::tabellaParametriVetro(), 4);
        const QStringList summer = {QStringLiteral("GIU"), QStringLiteral("LUG"), QStringLiteral("AGO")};
        // A count of 0 asks for exactly as many rows as there are provinces, so this table and the
        // next have no row for the placeholder.
        QTest::newRow("RadsolarePORIZZ") << none << summer << 0;
        QTest::newRow("RapportoProspetto6") << none << summer << 0;
        QTest::newRow("Declinazionemediamensile") << none << QStringList{QStringLiteral("Declinazionemediamensile")}
                                                  << 12;
        QTest::newRow("AngOrarioMedioMensile") << none << numbered(QStringLiteral("colonna"), 11) << 12;
        QTest::newRow("TABFsh") << none
                                << QStringList{QStringLiteral("SUD"),  QStringLiteral("EST"),  QStringLiteral("OVEST"),
                                               QStringLiteral("SE"),   QStringLiteral("SO"),   QStringLiteral("PORIZZ"),
                                               QStringLiteral("SUDI"), QStringLiteral("ESTI"), QStringLiteral("OVESTI"),
                                               QStringLiteral("SEI"),  QStringLiteral("SOI")}
                                << 12;
        for (const char *table : {"TABFWVETROSINGOLO", "TABFWTUTTIVETRIDOPPI", "TABFWVETROTRIPLO"})
            QTest::newRow(table) << none << kCorrectionColumns << 12;
        // Adds three tables for each summer month, nine in all.
        for (const char *month : {"GIU", "LUG", "AGO"}) {
            QTest::newRow(qPrintable(QStringLiteral("TABAGGORIZZ") + QString::fromLatin1(month)))
                << none << kOverhangColumns << 6;
            QTest::newRow(qPrintable(QStringLiteral("TABAGGVERT") + QString::fromLatin1(month)))
                << none << kFinColumns << 6;
            QTest::newRow(qPrintable(QStringLiteral("TABOSTR") + QString::fromLatin1(month)))
                << none << kObstructionColumns << 8;
        }
    }

    // Columns by name and in order, declared types, REAL values stored as REAL, no NULL or empty
    // text, the row count, and an ordinary rowid table.
    void has_every_table_and_column()
    {
        QFETCH(QStringList, textColumns);
        QFETCH(QStringList, numberColumns);
        QFETCH(int, rows);
        const QString table = QString::fromLatin1(QTest::currentDataTag());

        const Rows info = read(QStringLiteral("SELECT name, type FROM pragma_table_info(?)"), table);
        QStringList names, types;
        for (const auto &row : info) {
            names << kelvaro::db::toText(row.value(0));
            types << kelvaro::db::toText(row.value(1));
        }
        // This comparison has to come before the value checks. SQLite may read a double-quoted
        // name that matches no column as a text constant, and a missing text column would then
        // pass the typeof check below.
        QCOMPARE(names, textColumns + numberColumns);
        QStringList expectedTypes;
        for (qsizetype i = 0; i < names.size(); ++i)
            expectedTypes << (i < textColumns.size() ? QStringLiteral("TEXT") : QStringLiteral("REAL"));
        QCOMPARE(types, expectedTypes);

        // With 110 provinces, 12 gives 12 rows, 0 gives 110 and -1 gives 110 - (-1) = 111.
        const int expectedRows = rows > 0 ? rows : int(m_provinces.size()) - rows;
        // Selecting rowid fails on a table made WITHOUT ROWID, so the query checks the kind of
        // table together with the count.
        QCOMPARE(read(QStringLiteral("SELECT rowid FROM ") + quoted(table)).size(), expectedRows);

        for (const QString &column : numberColumns) {
            // typeof looks at each stored value, not at the declared type. It finds a NULL, and
            // also a text that SQLite could not convert and kept as text in a REAL column.
            const Rows wrong = read(QStringLiteral("SELECT rowid FROM %1 WHERE typeof(%2) != 'real'")
                                        .arg(quoted(table), quoted(column)));
            QVERIFY2(wrong.isEmpty(), qPrintable(column));
        }
        // A NULL is found through typeof, an empty text through the second condition. Its last
        // part is the constant 1 for ordinary tables, so that an empty text counts as wrong in
        // each row; for TABLATITUDINE it exempts the placeholder's row.
        for (const QString &column : textColumns) {
            // Only the placeholder's latitude row holds an empty text.
            const Rows wrong = read(QStringLiteral("SELECT rowid FROM %1 WHERE typeof(%2) != 'text' OR (%2 = '' AND %3)")
                                        .arg(quoted(table), quoted(column),
                                             table == QStringLiteral("TABLATITUDINE")
                                                 ? QStringLiteral("Sigla != 'Seleziona'")
                                                 : QStringLiteral("1")));
            QVERIFY2(wrong.isEmpty(), qPrintable(column));
        }
    }

    void has_no_other_table()
    {
        // The sum of the tables named in has_every_table_and_column_data: 7 lists, 2 tables
        // aligned with lists, 5 single tables, 3 correction tables and 9 monthly shading tables.
        // Internal tables of SQLite, such as the one AUTOINCREMENT creates, would be counted too.
        QCOMPARE(read(QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'table'")).size(), 26);
    }

    void lists_end_with_the_placeholder_data()
    {
        QTest::addColumn<QString>("column");
        QTest::addColumn<QStringList>("entries");

        QStringList codes;
        for (const auto &row : readSource(QStringLiteral("province.csv")))
            codes << row.value(QStringLiteral("sigla"));
        // The file may be in any order, but the program's list has to be sorted by character code,
        // which is how QString compares.
        std::sort(codes.begin(), codes.end());
        // Stops a missing or truncated source file from producing a short list of expected codes.
        QVERIFY(codes.size() > 100);

        // The invented databases of the tests hold these entries, from liste_fixture.h; their
        // provinces are invented.
        for (const liste_fixture::Lista *lista : liste_fixture::tutte())
            QTest::newRow(qPrintable(lista->tabella))
                << lista->colonna << (lista == &liste_fixture::provincie() ? codes : lista->voci);
    }

    // The entries in a plain scan, which is rowid order, with the placeholder last by rowid and
    // nowhere else, as the lists read them.
    void lists_end_with_the_placeholder()
    {
        QFETCH(QString, column);
        QFETCH(QStringList, entries);
        const QString table = QString::fromLatin1(QTest::currentDataTag());
        // Square brackets allow names with spaces, and unlike double quotes they are not taken for
        // a text constant when the column is missing.
        const QString select = QStringLiteral("SELECT [%1] FROM [%2]").arg(column, table);

        // The three queries check different things: the order without ORDER BY, the order by
        // rowid, and the single row found by asking for the highest rowid.
        QCOMPARE(texts(select), entries + QStringList{kPlaceholder});
        QCOMPARE(texts(select + QStringLiteral(" ORDER BY rowid")), entries + QStringList{kPlaceholder});
        QCOMPARE(texts(select + QStringLiteral(" ORDER BY rowid DESC LIMIT 1")), QStringList{kPlaceholder});
    }

    // Each province code is the key of exactly one latitude row, which shows the capital's
    // latitude with four decimals and rounds it to a tenth for the computations.
    void every_province_has_one_latitude()
    {
        QMap<QString, QString> latitudes;
        for (const auto &row : readSource(QStringLiteral("province.csv")))
            latitudes[row.value(QStringLiteral("sigla"))] = row.value(QStringLiteral("lat"));
        // The map holds a code once even if the file repeats it. A code in the database that the
        // file lacks gets an empty text below, hence NaN, and fails the comparison of latitudes.
        QCOMPARE(m_provinces.size(), latitudes.size());
        // One row per province, and one for the placeholder with an empty latitude, so that
        // choosing the placeholder empties the latitude field without a message.
        QCOMPARE(read(QStringLiteral("SELECT Sigla FROM TABLATITUDINE")).size(), m_provinces.size() + 1);
        const Rows placeholder = read(QStringLiteral("SELECT Latitudine FROM TABLATITUDINE WHERE Sigla = ?"), kPlaceholder);
        QCOMPARE(placeholder.size(), 1);
        QCOMPARE(kelvaro::db::toText(placeholder[0][0]), QString());

        for (const QString &code : std::as_const(m_provinces)) {
            const Rows shown = read(QStringLiteral("SELECT Latitudine FROM TABLATITUDINE WHERE Sigla = ?"), code);
            QCOMPARE(shown.size(), 1);
            const QString text = kelvaro::db::toText(shown[0][0]);
            const double latitude = number(latitudes.value(code));
            // The point must be the fifth character from the end, which leaves four decimals, and
            // two digits must precede it: 45.0703 has 7 characters and its point at index 2 = 7 -
            // 5.
            QVERIFY2(text.size() >= 7 && text.indexOf(u'.') == text.size() - 5, qPrintable(code + u' ' + text));
            QCOMPARE(number(text), latitude);

            const Rows rounded = read(QStringLiteral("SELECT Latarrotondata FROM TABLATITUDINE WHERE Sigla = ?"), code);
            QCOMPARE(rounded.size(), 1);
            const auto value = kelvaro::db::toNumber(rounded[0][0]);
            QVERIFY(value);
            // A value in tenths becomes a whole number when multiplied by 10; the small tolerance
            // absorbs the binary error of decimals such as 45.1.
            QVERIFY2(std::abs(*value * 10 - std::round(*value * 10)) < 1e-9, qPrintable(code));
            // Rounding to a tenth moves a value by at most half a tenth: 45.0703 becomes 45.1,
            // which is 0.0297 away.
            QVERIFY2(std::abs(*value - latitude) <= 0.05 + 1e-9, qPrintable(code));
            // This range does not depend on the source file, so it also catches a value outside it
            // that the file and the database share.
            QVERIFY2(*value >= 35.0 && *value <= 47.5, qPrintable(code));
        }
    }

    // Row i of the province-aligned tables belongs to the i-th province of the list.
    void province_rows_follow_the_province_list()
    {
        QMap<QString, QMap<QString, QString>> irradiation;
        for (const auto &row : readSource(QStringLiteral("irradiazione_estiva.csv")))
            irradiation[row.value(QStringLiteral("sigla"))] = row;
        // These tables hold no province code, so the scan order is the only link to the list. The
        // same goes for the diffuse ratios below.
        const Rows radiation = read(QStringLiteral("SELECT GIU, LUG, AGO From RadsolarePORIZZ"));
        const Rows diffuse = read(QStringLiteral("SELECT GIU, LUG, AGO From RapportoProspetto6"));
        // Only guards the indexing in the loop; has_every_table_and_column checks the exact count.
        QVERIFY(radiation.size() >= m_provinces.size());
        QVERIFY(diffuse.size() >= m_provinces.size());

        for (qsizetype i = 0; i < m_provinces.size(); ++i) {
            // The source is looked up by code while the database row is taken by position, so a
            // row that moved shows up as another province's values.
            const auto &source = irradiation.value(m_provinces[i]);
            const QList<double> expected = {number(source.value(QStringLiteral("H_giu_MJm2"))),
                                            number(source.value(QStringLiteral("H_lug_MJm2"))),
                                            number(source.value(QStringLiteral("H_ago_MJm2")))};
            QCOMPARE(numbers(radiation[i]), expected);
            // The ratios are checked for their range only, not against a source file; 0 and 1
            // themselves are refused.
            for (const double ratio : numbers(diffuse[i]))
                QVERIFY2(ratio > 0.0 && ratio < 1.0, qPrintable(m_provinces[i]));
        }
    }

    // Row i of TABVETROPARAM belongs to the i-th glazing type; every row converts.
    void glazing_rows_follow_the_glazing_list()
    {
        const QStringList glazings = texts(QStringLiteral("SELECT [Tipo di vetro] FROM [Tipo_vetro]"));
        const Rows parameters = read(QStringLiteral("SELECT Ug, g FROM TABVETROPARAM"));
        QVERIFY(parameters.size() >= 4);
        QMap<QString, QList<double>> source;
        for (const auto &row : readSource(QStringLiteral("vetri.csv")))
            source[row.value(QStringLiteral("tipo_di_vetro"))] = {number(row.value(QStringLiteral("Ug"))),
                                                                  number(row.value(QStringLiteral("g")))};
        // Stops at the four real types. The fifth entry of the list is the placeholder, which has
        // no parameter row.
        for (qsizetype i = 0; i < 4; ++i) {
            // Without this check a type missing from the file would give an empty list, and the
            // failure would not name the type.
            QVERIFY2(source.contains(glazings[i]), qPrintable(glazings[i]));
            QCOMPARE(numbers(parameters[i]), source.value(glazings[i]));
        }
        for (const auto &row : parameters) {
            const QList<double> values = numbers(row);
            QVERIFY(values[0] > 0.0);
            QVERIFY(values[1] > 0.0 && values[1] <= 1.0);
        }
    }

    // The tag is the table, and the value is the prefix of its columns in the source file: singolo
    // leads to singolo_S, singolo_EO and singolo_orizz.
    void summer_rows_hold_june_to_august_data()
    {
        QTest::addColumn<QString>("glazing");
        QTest::newRow("TABFWVETROSINGOLO") << QStringLiteral("singolo");
        QTest::newRow("TABFWTUTTIVETRIDOPPI") << QStringLiteral("doppio");
        QTest::newRow("TABFWVETROTRIPLO") << QStringLiteral("triplo");
    }

    // The calculation reads June, July and August from rows 2, 3 and 4 of the correction tables.
    void summer_rows_hold_june_to_august()
    {
        QFETCH(QString, glazing);
        const QString table = QString::fromLatin1(QTest::currentDataTag());
        QMap<QString, QMap<QString, QString>> byMonth;
        for (const auto &row : readSource(QStringLiteral("fw_regionale.csv")))
            byMonth[row.value(QStringLiteral("mese"))] = row;

        const Rows rows = read(QStringLiteral("SELECT %1 From %2").arg(kCorrectionColumns.join(u", "), table));
        // Row 4 is the highest one read below, so five rows are needed.
        QVERIFY(rows.size() >= 5);
        const QStringList summer = {QStringLiteral("giu"), QStringLiteral("lug"), QStringLiteral("ago")};
        for (qsizetype m = 0; m < summer.size(); ++m) {
            const auto &source = byMonth.value(summer[m]);
            const double south = number(source.value(glazing + QStringLiteral("_S")));
            const double eastWest = number(source.value(glazing + QStringLiteral("_EO")));
            const double horizontal = number(source.value(glazing + QStringLiteral("_orizz")));
            // Rows count from 0, so June is row 2 here, whereas the tables that start in January
            // have it in row 5.
            const QList<double> values = numbers(rows[m + 2]);
            // The source has no south-east or south-west value; the table holds the mean of its
            // neighbours. For 0.80 and 0.90 the third column must be 0.85.
            const QList<double> expected = {south, eastWest, (south + eastWest) / 2, horizontal};
            QCOMPARE(values.size(), 7);
            for (qsizetype c = 0; c < expected.size(); ++c)
                QVERIFY2(std::abs(values[c] - expected[c]) < 1e-12,
                         qPrintable(QStringLiteral("%1 %2: %3 invece di %4")
                                        .arg(summer[m], kCorrectionColumns[c]).arg(values[c]).arg(expected[c])));
            // The last three columns repeat the first three, and the comparison needs no tolerance
            // for a computed mean because both sides come from the table.
            QCOMPARE(values.mid(4), values.mid(0, 3));
        }
    }

    // The calculation reads the June, July and August weights of the shaded state from rows 2, 3
    // and 4 of TABFsh too.
    void shading_weight_rows_hold_june_to_august()
    {
        // This file spells the months out, giugno instead of giu, so the keys differ from those of
        // the correction tables.
        QMap<QString, QMap<QString, QString>> byMonth;
        for (const auto &row : readSource(QStringLiteral("fsh_with_regionale.csv")))
            byMonth[row.value(QStringLiteral("mese"))] = row;
        const Rows rows = read(QStringLiteral("SELECT SUD, EST, OVEST From TABFsh"));
        QVERIFY(rows.size() >= 5);
        const QStringList summer = {QStringLiteral("giugno"), QStringLiteral("luglio"), QStringLiteral("agosto")};
        // All nine values are compared at once, three for each month. A difference at index 4 is
        // the second column of the second month, EST in July.
        QList<double> stored, expected;
        for (qsizetype m = 0; m < summer.size(); ++m) {
            const auto &source = byMonth.value(summer[m]);
            stored += numbers(rows[m + 2]);
            expected += {number(source.value(QStringLiteral("S"))), number(source.value(QStringLiteral("E"))),
                         number(source.value(QStringLiteral("O")))};
        }
        QCOMPARE(stored, expected);
    }

    // The whole-year tables start in January: rows 5, 6, 7 are June, July, August.
    void declination_rows_are_the_months()
    {
        const Rows rows = read(QStringLiteral("SELECT Declinazionemediamensile From Declinazionemediamensile"));
        const auto source = readSource(QStringLiteral("declinazione.csv"));
        QCOMPARE(rows.size(), source.size());
        for (const auto &month : source) {
            // The month number in the file selects the row, so the order of the file does not
            // matter: 6 gives row 5. A text that is no number gives 0, hence -1, which the next
            // check refuses.
            const int index = month.value(QStringLiteral("mese")).toInt() - 1;
            QVERIFY(index >= 0 && index < rows.size());
            QCOMPARE(numbers(rows[index]), QList<double>{number(month.value(QStringLiteral("declinazione_gradi")))});
        }
    }

    // The tag is only the family name; the test appends GIU, LUG and AGO to it.
    void shading_families_share_their_shape_data()
    {
        QTest::addColumn<QStringList>("columns");
        QTest::newRow("TABAGGORIZZ") << kOverhangColumns;
        QTest::newRow("TABAGGVERT") << kFinColumns;
        QTest::newRow("TABOSTR") << kObstructionColumns;
    }

    // The June, July and August tables of a family have the same rows and columns, and every
    // factor is a number from 0 to 1.
    void shading_families_share_their_shape()
    {
        QFETCH(QStringList, columns);
        const QString family = QString::fromLatin1(QTest::currentDataTag());
        // Set by the June table, the first in the loop, and then compared with July and August.
        // The number itself is checked in has_every_table_and_column.
        std::optional<qsizetype> rowCount;
        for (const char *month : {"GIU", "LUG", "AGO"}) {
            const QString table = family + QString::fromLatin1(month);
            QStringList names;
            for (const auto &row : read(QStringLiteral("SELECT name FROM pragma_table_info(?)"), table))
                names << kelvaro::db::toText(row.value(0));
            QCOMPARE(names, columns);

            // The names are joined without quotes, so they have to be plain identifiers.
            const Rows rows = read(QStringLiteral("SELECT %1 FROM %2").arg(columns.join(u", "), table));
            if (!rowCount)
                rowCount = rows.size();
            QCOMPARE(rows.size(), *rowCount);
            for (const auto &row : rows) {
                for (const double factor : numbers(row))
                    QVERIFY2(factor >= 0.0 && factor <= 1.0, qPrintable(table));
            }
        }
    }
};

// Makes a main() with a QCoreApplication only, so the test runs without a display.
QTEST_GUILESS_MAIN(TestReferenceData)
#include "tst_reference_data.moc"
