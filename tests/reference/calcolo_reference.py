#!/usr/bin/env python3
"""Expected results of the saving calculation on calcolo_fixture.sql, computed apart from the
program. The build runs it and writes them to a JSON file that tst_calcolo, tst_calcolo_window and
tst_batch_finestra read; without an argument it prints them.

    python3 tests/reference/calcolo_reference.py [OUTPUT.json]
"""
import math
import sqlite3
import sys
from decimal import Decimal, ROUND_HALF_UP
from pathlib import Path

sys.dont_write_bytecode = True  # no __pycache__ beside the sources
from expectations import write  # noqa: E402

HERE = Path(__file__).resolve().parent
GLAZING = ["Vetro singolo chiaro", "Vetro doppio chiaro",
           "Vetro doppio chiaro con rivestimento a bassa emissività",
           "Triplo vetro con rivestimento a bassa emissività"]
FW_TABLE = ["TABFWVETROSINGOLO", "TABFWTUTTIVETRIDOPPI", "TABFWTUTTIVETRIDOPPI", "TABFWVETROTRIPLO"]
FSH_COLS = ["SUD", "EST", "OVEST", "SE", "SO", "PORIZZ", "SUDI", "ESTI", "OVESTI", "SEI", "SOI"]
FW_COLS = ["SUD", "E_O", "SE_SO", "PORIZZ", "SUDI", "E_O_I", "SE_SO_I"]
PROVINCES = ["AQ", "PA", "BZ", "CT"]
AZIMUTH = {"SUD": 0.0, "EST": -90.0, "OVEST": 90.0, "SUD-EST": -45.0, "SUD-OVEST": 45.0}
RAD = math.pi / 180.0

# name, province, glazing index, exposure, tilt text, EER, area, g_tot, (overhang, fin, obstruction) x (Jun, Jul, Aug)
ONE = ("1.00", "1.00", "1.00")
CASES = [
    ("horizontal single glazing", "AQ", 0, "P-ORIZZONTALE", "0.00", "3.20", "2.50", "0.35", (ONE, ONE, ONE)),
    ("vertical south double glazing EER 2.00", "PA", 1, "SUD", "90.00", "2.00", "4.00", "0.20", (ONE, ONE, ONE)),
    ("vertical south double glazing EER 1.99", "PA", 1, "SUD", "90.00", "1.99", "4.00", "0.20", (ONE, ONE, ONE)),
    ("vertical east low-e with overhang", "BZ", 2, "EST", "90.00", "2.80", "1.80", "0.15",
     (("0.80", "0.82", "0.84"), ONE, ONE)),
    ("vertical west triple with all elements", "AQ", 3, "OVEST", "90.00", "4.10", "3.30", "0.12",
     (("0.85", "0.87", "0.90"), ("0.90", "0.91", "0.92"), ("0.70", "0.95", "0.75"))),
    ("vertical south-east below first band", "CT", 0, "SUD-EST", "90.00", "3.00", "6.00", "0.40", (ONE, ONE, ONE)),
    ("vertical south-west double", "AQ", 1, "SUD-OVEST", "90.00", "2.50", "2.20", "0.25", (ONE, ONE, ONE)),
    ("tilted south 30", "AQ", 1, "SUD", "30.00", "3.50", "5.00", "0.30", (ONE, ONE, ONE)),
    ("tilted south-west 45.50", "BZ", 3, "SUD-OVEST", "45.50", "2.20", "1.25", "0.18", (ONE, ONE, ONE)),
    ("tilted east 75 low-e", "PA", 2, "EST", "75.00", "1.50", "3.75", "0.22", (ONE, ONE, ONE)),
    ("tilted west 15 single", "CT", 0, "OVEST", "15.00", "6.00", "9.99", "0.45", (ONE, ONE, ONE)),
    ("g_tot above g_gl gives a negative saving", "PA", 3, "SUD", "90.00", "2.40", "2.00", "0.70", (ONE, ONE, ONE)),
    ("g_tot equal to g_gl", "AQ", 3, "SUD", "90.00", "2.40", "2.00", "0.55", (ONE, ONE, ONE)),
    ("g_tot equal to g_gl on a horizontal surface", "PA", 0, "P-ORIZZONTALE", "0.00", "2.40", "2.00", "0.85",
     (ONE, ONE, ONE)),
    ("g_tot equal to g_gl, F a hair below 1", "BZ", 2, "OVEST", "90.00", "2.40", "2.00", "0.63", (ONE, ONE, ONE)),
    ("g_tot equal to g_gl, F a hair above 1", "PA", 0, "SUD", "90.00", "2.40", "2.00", "0.85", (ONE, ONE, ONE)),
    ("tilt text 0 is computed as vertical", "AQ", 1, "SUD", "0", "2.50", "2.20", "0.25", (ONE, ONE, ONE)),
    ("tilt 150 left in the field is computed as vertical", "AQ", 1, "SUD", "150", "2.50", "2.20", "0.25",
     (ONE, ONE, ONE)),
    ("comma in a factor is a point", "AQ", 1, "SUD", "90.00", "2.50", "2.20", "0.25",
     (("0,80", "0.80", "0.80"), ONE, ONE)),
]


def load():
    db = sqlite3.connect(":memory:")
    db.executescript((HERE / "calcolo_fixture.sql").read_text(encoding="utf-8"))
    return db


def rm(phi, beta, gamma, delta, ws, kd):
    phi, beta, gamma, delta, ws = (x * RAD for x in (phi, beta, gamma, delta, ws))
    t = math.sin(delta) * (math.sin(phi) * math.cos(beta) - math.cos(phi) * math.sin(beta) * math.cos(gamma))
    th = math.sin(delta) * math.sin(phi)
    u = math.cos(delta) * (math.cos(phi) * math.cos(beta) + math.sin(phi) * math.sin(beta) * math.cos(gamma))
    uh = math.cos(delta) * math.cos(phi)
    v = math.cos(delta) * (math.sin(beta) * math.sin(gamma))
    d = 2.0 * (th * ws + uh * math.sin(ws))
    disc = u * u + v * v - t * t
    if disc > 0:
        x1 = (-v + math.sqrt(disc)) / (t - u)
        x2 = (-v - math.sqrt(disc)) / (t - u)
        w1 = max(2 * math.atan(x1), -ws)
        w2 = min(2 * math.atan(x2), ws)
        rb = (t * (w2 - w1) + u * (math.sin(w2) - math.sin(w1)) - v * (math.cos(w2) - math.cos(w1))) / d
    elif t + u > 0:
        w1, w2 = -ws, ws
        rb = (t * (w2 - w1) + u * (math.sin(w2) - math.sin(w1)) - v * (math.cos(w2) - math.cos(w1))) / d
    else:
        rb = 0.0
    return (1 - kd) * rb + kd * ((1 + math.cos(beta)) / 2) + 0.2 * ((1 - math.cos(beta)) / 2)


def band(phi):
    col = 1
    for low in (37.5, 38.5, 39.5, 40.5, 41.5, 42.5, 43.5, 44.5, 45.5, 46.5):
        if phi >= low:
            col += 1
    return col


def columns(exposure, tilt):
    if exposure == "P-ORIZZONTALE":
        return "PORIZZ", "PORIZZ"
    if tilt != "0.00":
        return {"SUD": ("SUDI", "SUDI"), "EST": ("ESTI", "E_O_I"), "OVEST": ("OVESTI", "E_O_I"),
                "SUD-EST": ("SEI", "SE_SO_I"), "SUD-OVEST": ("SOI", "SE_SO_I")}.get(exposure, ("SUD", "SUD"))
    return "SUD", "SUD"


def rounded(x):
    text = str(Decimal(repr(x)).quantize(Decimal("0.01"), rounding=ROUND_HALF_UP))
    if x < 0 or (x == 0 and math.copysign(1, x) < 0):
        if not text.startswith("-"):
            text = "-" + text
    return text


def num(text):
    return float(text.replace(",", "."))


def compute(db, case):
    _, prov, gi, exposure, tilt, eer, area, gtot, factors = case
    pi_ = PROVINCES.index(prov)
    eer, area, gtot, tilt_v = num(eer), num(area), num(gtot), num(tilt)
    phi = db.execute("SELECT Latarrotondata FROM TABLATITUDINE WHERE Sigla = ?", (prov,)).fetchone()[0]
    g = db.execute("SELECT g FROM TABVETROPARAM ORDER BY rowid").fetchall()[gi][0]
    fcol, wcol = columns(exposure, tilt)
    fsh_rows = db.execute(f"SELECT {fcol} FROM TABFsh ORDER BY rowid").fetchall()
    fw_rows = db.execute(f"SELECT {wcol} FROM {FW_TABLE[gi]} ORDER BY rowid").fetchall()
    hhor = db.execute("SELECT GIU, LUG, AGO FROM RadsolarePORIZZ ORDER BY rowid").fetchall()[pi_]
    kd = db.execute("SELECT GIU, LUG, AGO FROM RapportoProspetto6 ORDER BY rowid").fetchall()[pi_]
    decl = [r[0] for r in db.execute("SELECT * FROM Declinazionemediamensile ORDER BY rowid")]
    ws = db.execute(f"SELECT colonna{band(phi)} FROM AngOrarioMedioMensile ORDER BY rowid").fetchall()
    fconv = 1.05 if eer < 2 else 1.95
    beta = tilt_v if 0 < tilt_v <= 90 else 90.0
    gamma = AZIMUTH.get(exposure, 0.0)
    dq, e, rms = [], [], []
    for m in range(3):
        fh, fv, fo = (num(factors[k][m]) for k in range(3))
        fshob = fh * min(fv, fo)
        f = fsh_rows[2 + m][0]
        F = ((1 - f) * g + f * gtot) / g
        fw = fw_rows[2 + m][0]
        if tilt != "0.00":
            r = rm(phi, beta, gamma, decl[5 + m], ws[5 + m][0], kd[m])
            h = hhor[m] * r
        else:
            r = 0.0
            h = hhor[m] if exposure == "P-ORIZZONTALE" else 0.0
        rms.append(r)
        hk = h * 0.277778
        asol = F * g * 0.964 * area
        qsh = fw * asol * hk * fshob
        qnosh = qsh / F
        dq.append(qnosh - qsh)
        e.append(dq[-1] * fconv / eer)
    dqt = dq[0] + dq[1] + dq[2]
    et = e[0] + e[1] + e[2]
    return dqt, et, rms


def main():
    db = load()
    cases = []
    for case in CASES:
        dqt, et, rms = compute(db, case)
        name, prov, gi, exposure, tilt, eer, area, gtot, factors = case
        cases.append({
            "name": name, "province": prov, "glazing": gi, "exposure": exposure, "tilt": tilt, "eer": eer,
            "area": area, "gtot": gtot, "overhang": list(factors[0]), "fin": list(factors[1]),
            "obstruction": list(factors[2]), "reduction": dqt, "saving": et, "reductionText": rounded(dqt),
            "savingText": rounded(et), "rm": rms,
        })
    # The lists in the order the fixture stores them: the script picks rows by these positions.
    write({"provinces": PROVINCES, "glazings": GLAZING, "cases": cases}, sys.argv[1:])


if __name__ == "__main__":
    main()
