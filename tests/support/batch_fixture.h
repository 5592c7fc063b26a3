/*
 * Assembles one UTF-8 SQL script that creates and fills a whole database: the list tables come
 * from the liste_fixture helpers, the factor, radiation and angle tables from the raw SQL block.
 * The lambda runs once, when the constant is initialised, and the program shares the resulting
 * bytes. The script only creates, without IF NOT EXISTS or a transaction of its own, so it needs a
 * database that holds none of these tables. The tables of the raw block carry no key column, so a
 * row is identified by its place alone, and reordering rows changes what they stand for.
 */
#pragma once

#include "liste_fixture.h"

#include <QByteArray>

// A small reference database for the batch calculator: invented figures, every column and row
// the calculation may pick holding a different value. The glazing parameters are those of the
// worked examples of the screen methods (Ug 2.8 and g 0.75 for "Vetro doppio chiaro", ...).
// Province ZZ is in the list but has no latitude.
inline const QByteArray kBatchFixtureSql = [] {
    using namespace liste_fixture;
    // principali() appends the placeholder, so Provincie gets six rows for the five codes given.
    // The glazing parameters follow the order of the glazing list: "1.6, 0.63" is the third pair
    // and belongs to the third type. The INSERTs name no columns, so each tuple must match its
    // CREATE TABLE in count and order: in the first TABFsh row 0.162 lands in OVEST. The three
    // TABFW tables differ by a constant 0.03 cell by cell (0.88, 0.85, 0.82 in the first), so a
    // value read from the wrong table shows. toUtf8() keeps accented entries such as "emissività"
    // intact for SQLite.
    return (principali({QStringLiteral("MI"), QStringLiteral("RM"), QStringLiteral("PA"), QStringLiteral("TO"),
                        QStringLiteral("ZZ")})
            + schermature()
            + latitudini({QStringLiteral("'MI', '45.4642', 45.5"), QStringLiteral("'RM', '41.9028', 41.9"),
                          QStringLiteral("'PA', '38.1157', 38.1"), QStringLiteral("'TO', '45.0703', 45.1")})
            + parametriVetro({QStringLiteral("5.7, 0.85"), QStringLiteral("2.8, 0.75"), QStringLiteral("1.6, 0.63"),
                              QStringLiteral("1.1, 0.6")})
            + QStringLiteral(R"sql(
CREATE TABLE TABFsh (SUD REAL, EST REAL, OVEST REAL, SE REAL, SO REAL, PORIZZ REAL, SUDI REAL, ESTI REAL,
  OVESTI REAL, SEI REAL, SOI REAL);
INSERT INTO TABFsh VALUES
  (0.1, 0.131, 0.162, 0.193, 0.224, 0.255, 0.286, 0.317, 0.348, 0.379, 0.41),
  (0.147, 0.191, 0.235, 0.24, 0.284, 0.328, 0.333, 0.377, 0.421, 0.426, 0.47),
  (0.194, 0.251, 0.269, 0.287, 0.344, 0.362, 0.38, 0.437, 0.455, 0.473, 0.53),
  (0.241, 0.272, 0.303, 0.334, 0.365, 0.396, 0.427, 0.458, 0.489, 0.52, 0.551),
  (0.288, 0.332, 0.376, 0.381, 0.425, 0.469, 0.474, 0.518, 0.562, 0.567, 0.611);
CREATE TABLE TABFWVETROSINGOLO (SUD REAL, E_O REAL, SE_SO REAL, PORIZZ REAL, SUDI REAL, E_O_I REAL, SE_SO_I REAL);
INSERT INTO TABFWVETROSINGOLO VALUES
  (0.88, 0.893, 0.898, 0.911, 0.916, 0.929, 0.934), (0.878, 0.883, 0.896, 0.901, 0.914, 0.919, 0.932),
  (0.868, 0.881, 0.886, 0.899, 0.904, 0.917, 0.922), (0.866, 0.871, 0.884, 0.889, 0.902, 0.907, 0.92),
  (0.856, 0.869, 0.874, 0.887, 0.892, 0.905, 0.91);
CREATE TABLE TABFWTUTTIVETRIDOPPI (SUD REAL, E_O REAL, SE_SO REAL, PORIZZ REAL, SUDI REAL, E_O_I REAL, SE_SO_I REAL);
INSERT INTO TABFWTUTTIVETRIDOPPI VALUES
  (0.85, 0.863, 0.868, 0.881, 0.886, 0.899, 0.904), (0.848, 0.853, 0.866, 0.871, 0.884, 0.889, 0.902),
  (0.838, 0.851, 0.856, 0.869, 0.874, 0.887, 0.892), (0.836, 0.841, 0.854, 0.859, 0.872, 0.877, 0.89),
  (0.826, 0.839, 0.844, 0.857, 0.862, 0.875, 0.88);
CREATE TABLE TABFWVETROTRIPLO (SUD REAL, E_O REAL, SE_SO REAL, PORIZZ REAL, SUDI REAL, E_O_I REAL, SE_SO_I REAL);
INSERT INTO TABFWVETROTRIPLO VALUES
  (0.82, 0.833, 0.838, 0.851, 0.856, 0.869, 0.874), (0.818, 0.823, 0.836, 0.841, 0.854, 0.859, 0.872),
  (0.808, 0.821, 0.826, 0.839, 0.844, 0.857, 0.862), (0.806, 0.811, 0.824, 0.829, 0.842, 0.847, 0.86),
  (0.796, 0.809, 0.814, 0.827, 0.832, 0.845, 0.85);
CREATE TABLE RadsolarePORIZZ (GIU REAL, LUG REAL, AGO REAL);
INSERT INTO RadsolarePORIZZ VALUES (745.2, 812.9, 701.4), (802.3, 861.0, 768.5), (820.7, 880.2, 790.9),
  (733.0, 799.6, 688.1), (700.0, 750.0, 650.0);
CREATE TABLE RapportoProspetto6 (GIU REAL, LUG REAL, AGO REAL);
INSERT INTO RapportoProspetto6 VALUES (0.31, 0.29, 0.33), (0.27, 0.25, 0.28), (0.24, 0.22, 0.26),
  (0.32, 0.3, 0.34), (0.3, 0.3, 0.3);
CREATE TABLE Declinazionemediamensile (Declinazionemediamensile REAL);
INSERT INTO Declinazionemediamensile VALUES (-20.9), (-13.0), (-2.4), (9.4), (18.8), (23.1), (21.2), (13.5),
  (2.2), (-9.6), (-18.9), (-23.0);
CREATE TABLE AngOrarioMedioMensile (colonna1 REAL, colonna2 REAL, colonna3 REAL, colonna4 REAL, colonna5 REAL,
  colonna6 REAL, colonna7 REAL, colonna8 REAL, colonna9 REAL, colonna10 REAL, colonna11 REAL);
INSERT INTO AngOrarioMedioMensile VALUES
  (72.0, 72.9, 73.8, 74.7, 75.6, 76.5, 77.4, 78.3, 79.2, 80.1, 81.0),
  (80.5, 81.4, 82.3, 83.2, 84.1, 85.0, 85.9, 86.8, 87.7, 88.6, 89.5),
  (89.0, 89.9, 90.8, 91.7, 92.6, 93.5, 94.4, 95.3, 96.2, 97.1, 98.0),
  (98.5, 99.4, 100.3, 101.2, 102.1, 103.0, 103.9, 104.8, 105.7, 106.6, 107.5),
  (106.0, 106.9, 107.8, 108.7, 109.6, 110.5, 111.4, 112.3, 113.2, 114.1, 115.0),
  (110.0, 110.9, 111.8, 112.7, 113.6, 114.5, 115.4, 116.3, 117.2, 118.1, 119.0),
  (108.8, 109.7, 110.6, 111.5, 112.4, 113.3, 114.2, 115.1, 116.0, 116.9, 117.8),
  (101.5, 102.4, 103.3, 104.2, 105.1, 106.0, 106.9, 107.8, 108.7, 109.6, 110.5),
  (91.5, 92.4, 93.3, 94.2, 95.1, 96.0, 96.9, 97.8, 98.7, 99.6, 100.5),
  (82.0, 82.9, 83.8, 84.7, 85.6, 86.5, 87.4, 88.3, 89.2, 90.1, 91.0),
  (74.0, 74.9, 75.8, 76.7, 77.6, 78.5, 79.4, 80.3, 81.2, 82.1, 83.0),
  (70.5, 71.4, 72.3, 73.2, 74.1, 75.0, 75.9, 76.8, 77.7, 78.6, 79.5);
)sql")).toUtf8();
}();
