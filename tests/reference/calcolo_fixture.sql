-- A small reference database for the saving calculation tests: invented figures, chosen so that
-- every column, row and table the calculation may pick holds a different value.
-- calcolo_reference.py computes the expected results of the tests from this file. The selection
-- lists come from tests/support/calcolo_fixture.h: provinces AQ, PA, BZ and CT in this order (the
-- rows of RadsolarePORIZZ and RapportoProspetto6), and the four glazing types of the reference
-- database (the rows of TABVETROPARAM). TABLATITUDINE and TABVETROPARAM are written here, not
-- taken from tests/support/liste_fixture.h, because the script reads their values.
CREATE TABLE TABLATITUDINE (Sigla TEXT, Latitudine TEXT, Latarrotondata REAL);
INSERT INTO TABLATITUDINE VALUES ('AQ', '42.35', 42.0), ('PA', '38.12', 37.5), ('BZ', '46.50', 46.5),
  ('CT', '37.5', 34.0);
CREATE TABLE TABVETROPARAM (Ug REAL, g REAL);
INSERT INTO TABVETROPARAM VALUES (5.8, 0.85), (2.9, 0.76), (1.6, 0.63), (0.9, 0.55);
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
  (0.88, 0.893, 0.898, 0.911, 0.916, 0.929, 0.934),
  (0.878, 0.883, 0.896, 0.901, 0.914, 0.919, 0.932),
  (0.868, 0.881, 0.886, 0.899, 0.904, 0.917, 0.922),
  (0.866, 0.871, 0.884, 0.889, 0.902, 0.907, 0.92),
  (0.856, 0.869, 0.874, 0.887, 0.892, 0.905, 0.91);
CREATE TABLE TABFWTUTTIVETRIDOPPI (SUD REAL, E_O REAL, SE_SO REAL, PORIZZ REAL, SUDI REAL, E_O_I REAL, SE_SO_I REAL);
INSERT INTO TABFWTUTTIVETRIDOPPI VALUES
  (0.85, 0.863, 0.868, 0.881, 0.886, 0.899, 0.904),
  (0.848, 0.853, 0.866, 0.871, 0.884, 0.889, 0.902),
  (0.838, 0.851, 0.856, 0.869, 0.874, 0.887, 0.892),
  (0.836, 0.841, 0.854, 0.859, 0.872, 0.877, 0.89),
  (0.826, 0.839, 0.844, 0.857, 0.862, 0.875, 0.88);
CREATE TABLE TABFWVETROTRIPLO (SUD REAL, E_O REAL, SE_SO REAL, PORIZZ REAL, SUDI REAL, E_O_I REAL, SE_SO_I REAL);
INSERT INTO TABFWVETROTRIPLO VALUES
  (0.82, 0.833, 0.838, 0.851, 0.856, 0.869, 0.874),
  (0.818, 0.823, 0.836, 0.841, 0.854, 0.859, 0.872),
  (0.808, 0.821, 0.826, 0.839, 0.844, 0.857, 0.862),
  (0.806, 0.811, 0.824, 0.829, 0.842, 0.847, 0.86),
  (0.796, 0.809, 0.814, 0.827, 0.832, 0.845, 0.85);
CREATE TABLE RadsolarePORIZZ (GIU REAL, LUG REAL, AGO REAL);
INSERT INTO RadsolarePORIZZ VALUES (745.2, 812.9, 701.4), (802.3, 861.0, 768.5), (690.1, 735.6, 612.8),
  (820.7, 880.2, 790.9);
CREATE TABLE RapportoProspetto6 (GIU REAL, LUG REAL, AGO REAL);
INSERT INTO RapportoProspetto6 VALUES (0.31, 0.27, 0.29), (0.25, 0.22, 0.24), (0.36, 0.33, 0.35),
  (0.23, 0.21, 0.22);
CREATE TABLE Declinazionemediamensile (Declinazionemediamensile REAL);
INSERT INTO Declinazionemediamensile VALUES (-20.92), (-12.95), (-2.42), (9.41), (18.79), (23.09), (21.18), (13.45), (2.22), (-9.6), (-18.91), (-23.05);
CREATE TABLE AngOrarioMedioMensile (colonna1 REAL, colonna2 REAL, colonna3 REAL, colonna4 REAL, colonna5 REAL,
  colonna6 REAL, colonna7 REAL, colonna8 REAL, colonna9 REAL, colonna10 REAL, colonna11 REAL);
INSERT INTO AngOrarioMedioMensile VALUES
  (73.5, 73.2, 72.9, 72.6, 72.3, 72.0, 71.7, 71.4, 71.1, 70.8, 70.5),
  (80.2, 79.97, 79.74, 79.51, 79.0, 78.77, 78.54, 78.31, 77.8, 77.57, 77.34),
  (88.1, 87.94, 87.5, 87.34, 86.9, 86.74, 86.3, 86.14, 85.7, 85.54, 85.1),
  (96.7, 96.61, 96.24, 95.87, 95.5, 95.41, 95.04, 94.67, 94.3, 94.21, 93.84),
  (104.3, 104.75, 105.2, 105.65, 106.1, 106.55, 107.0, 107.45, 107.9, 108.35, 108.8),
  (107.9, 108.42, 108.94, 109.46, 109.7, 110.22, 110.74, 111.26, 111.5, 112.02, 112.54),
  (106.2, 106.79, 107.1, 107.69, 108.0, 108.59, 108.9, 109.49, 109.8, 110.39, 110.7),
  (100.1, 100.76, 101.14, 101.52, 101.9, 102.56, 102.94, 103.32, 103.7, 104.36, 104.74),
  (92.0, 91.7, 91.4, 91.1, 90.8, 90.5, 90.2, 89.9, 89.6, 89.3, 89.0),
  (83.4, 83.17, 82.94, 82.71, 82.2, 81.97, 81.74, 81.51, 81.0, 80.77, 80.54),
  (75.8, 75.64, 75.2, 75.04, 74.6, 74.44, 74.0, 73.84, 73.4, 73.24, 72.8),
  (72.1, 72.01, 71.64, 71.27, 70.9, 70.81, 70.44, 70.07, 69.7, 69.61, 69.24);
