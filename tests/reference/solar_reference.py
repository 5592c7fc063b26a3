#!/usr/bin/env python3
"""Expected radiation factors for tests/tst_solar.cpp, computed apart from the program.

    python3 tests/reference/solar_reference.py
"""
import math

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
    assert disc <= 0
    if t + u > 0:
        kind = "AllDay"
        rb = (t * ws + u * math.sin(ws)) / (th * ws + uh * math.sin(ws))
    else:
        kind = "Never"
        rb = 0.0
    rm = (1 - kd) * rb + kd * ((1 + math.cos(beta)) / 2) + 0.2 * ((1 - math.cos(beta)) / 2)
    return kind, rb, rm


for name, *args in CASES:
    kind, rb, rm = terms(*args)
    print(f'        QTest::newRow("{name}") << {" << ".join(repr(a) for a in args)} << int(SunOnSurface::{kind})'
          f' << {rb!r} << {rm!r};')
