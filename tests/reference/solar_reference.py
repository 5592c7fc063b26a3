#!/usr/bin/env python3
"""Expected radiation factors for tst_solar, computed apart from the program: a surface that sees
the sun all day, or never. The build runs it and writes them to a JSON file that the test reads;
without an argument it prints them.

    python3 tests/reference/solar_reference.py [OUTPUT.json]
"""
import math
import sys

sys.dont_write_bytecode = True  # no __pycache__ beside the sources
from expectations import write  # noqa: E402

RAD = math.pi / 180.0

# name, phi, beta, gamma, delta, omega_s (degrees), kd
CASES = [
    ("sun all day on a slightly tilted surface", 80.0, 10.0, 0.0, 23.0, 180.0, 0.25),
    ("sun all day on a surface tilted 20", 88.0, 20.0, 0.0, 23.0, 175.0, 0.4),
    ("never, polar night with no day", 80.0, 10.0, 0.0, -23.0, 0.0, 0.4),
    ("never, sun too low for the surface", 75.0, 5.0, 0.0, -20.0, 10.0, 0.3),
]


def terms(phi, beta, gamma, delta, ws, kd):
    phi, beta, gamma, delta, ws = (x * RAD for x in (phi, beta, gamma, delta, ws))
    t = math.sin(delta) * (math.sin(phi) * math.cos(beta) - math.cos(phi) * math.sin(beta) * math.cos(gamma))
    th = math.sin(delta) * math.sin(phi)
    u = math.cos(delta) * (math.cos(phi) * math.cos(beta) + math.sin(phi) * math.sin(beta) * math.cos(gamma))
    uh = math.cos(delta) * math.cos(phi)
    v = math.cos(delta) * (math.sin(beta) * math.sin(gamma))
    disc = u * u + v * v - t * t
    # Every case is one where the sun never crosses the surface's horizon within the day.
    if disc > 0:
        raise SystemExit("case with U² + V² − T² > 0: not a sun-all-day-or-never case")
    if t + u > 0:
        kind = "AllDay"
        rb = (t * ws + u * math.sin(ws)) / (th * ws + uh * math.sin(ws))
    else:
        kind = "Never"
        rb = 0.0
    rm = (1 - kd) * rb + kd * ((1 + math.cos(beta)) / 2) + 0.2 * ((1 - math.cos(beta)) / 2)
    return kind, rb, rm


def main():
    cases = []
    for name, phi, beta, gamma, delta, ws, kd in CASES:
        kind, rb, rm = terms(phi, beta, gamma, delta, ws, kd)
        cases.append({"name": name, "phi": phi, "beta": beta, "gamma": gamma, "delta": delta, "omegaS": ws,
                      "kd": kd, "sun": kind, "Rb": rb, "Rm": rm})
    write({"cases": cases}, sys.argv[1:])


if __name__ == "__main__":
    main()
