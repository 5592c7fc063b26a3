#!/usr/bin/env python3
"""g_tot of a glazing with a parallel screen given by its fabric's data sheet (tau_e,B, rho_e,B),
by the simplified method of UNI EN ISO 52022-1, computed apart from the program.

Each case: name, Ug, g, tau, rho, position, and the expected two-decimal text or the refusal
("limiti" outside the method's range, "somma" for values outside 0-1 or a sum above 1).

    python3 tests/reference/schermo_scheda_reference.py [OUTPUT.json]
"""
import sys

from expectations import write

G1, G2, G3, G4 = 5.0, 10.0, 30.0, 3.0
POSITIONS = {
    "Esterna": "external",
    "Interna": "internal",
    "Integrata tra due superfici vetrate": "integrated",
    "Veneziana esterna con alette a 45°": "blind external",
    "Veneziana interna con alette a 45°": "blind internal",
    "Veneziana integrata con alette a 45°": "blind integrated",
}


def gtot(ug, g, tau, rho, position):
    kind = POSITIONS[position]
    if kind.startswith("blind"):
        # A venetian blind with slats at 45 degrees made of the same fabric.
        t = 0.65 * tau + 0.15 * rho
        r = rho * (0.75 + 0.7 * tau)
        kind = kind.split()[1]
    else:
        t, r = tau, rho
    a = 1 - t - r
    if kind == "external":
        gm = 1 / (1 / ug + 1 / G1 + 1 / G2)
        return g * t + a * gm / G2 + t * (1 - g) * (gm / G1)
    if kind == "internal":
        gm = 1 / (1 / ug + 1 / G3)
        return g * (1 - g * r - a * (gm / G3))
    gm = 1 / (1 / ug + 1 / G4)
    return g * t + g * (a + (1 - g) * r) * gm / G4


def expected(ug, g, tau, rho, position):
    if not (0 <= tau <= 1 and 0 <= rho <= 1) or tau + rho > 1:
        return "somma"
    if not (0 <= tau <= 0.5 and 0.1 <= rho <= 0.8):
        return "limiti"
    # printf-style: the decimal nearest to the double's exact value, an exact tie to even.
    return "%.2f" % gtot(ug, g, tau, rho, position)


CASES = []
for position in POSITIONS:
    CASES.append((f"mid {position}", 2.8, 0.75, 0.25, 0.45, position))
    CASES.append((f"tau 0 rho 0.1 {position}", 1.1, 0.6, 0.0, 0.1, position))
    CASES.append((f"tau 0.5 rho 0.5 {position}", 5.7, 0.85, 0.5, 0.5, position))
    CASES.append((f"tau 0.2 rho 0.8 {position}", 1.6, 0.63, 0.2, 0.8, position))
    # The category "Trasparente medio", "pastello" given as a data sheet.
    CASES.append((f"category values {position}", 2.8, 0.75, 0.2, 0.4, position))
CASES += [
    ("tau just above 0.5", 2.8, 0.75, 0.51, 0.3, "Esterna"),
    ("rho just below 0.1", 2.8, 0.75, 0.3, 0.09, "Interna"),
    ("rho just above 0.8", 2.8, 0.75, 0.1, 0.81, "Esterna"),
    ("rho 0 below the method", 2.8, 0.75, 0.3, 0.0, "Esterna"),
    ("sum above 1", 2.8, 0.75, 0.5, 0.51, "Esterna"),
    ("tau above 1", 2.8, 0.75, 1.2, 0.3, "Esterna"),
]


def main():
    cases = [{"name": name, "Ug": ug, "g": g, "tau": tau, "rho": rho, "posizione": position,
              "atteso": expected(ug, g, tau, rho, position)}
             for name, ug, g, tau, rho, position in CASES]
    write({"cases": cases}, sys.argv[1:])


if __name__ == "__main__":
    main()
