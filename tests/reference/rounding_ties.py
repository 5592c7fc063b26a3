#!/usr/bin/env python3
"""Horizontal irradiations for which the saving calculation lands exactly on the doubles nearest
to 1.005 (gain reduction) and 2.675 (primary-energy saving), used by tst_calcolo to show that
both results are rounded from their shortest text, half away from zero ("1.01", "2.68"), not
from the exact binary value ("1.00", "2.67").

Surface: horizontal, g_gl 0.85, f_sh 0.5, g_tot 0.35, F_w 1, no fixed elements, area 1.00,
June only (July and August irradiation 0). The build runs it and writes the cases to a JSON file
that the test reads; without an argument it prints them.

    python3 tests/reference/rounding_ties.py [OUTPUT.json]
"""
import math
import sys
from decimal import Decimal, ROUND_HALF_UP

sys.dont_write_bytecode = True  # no __pycache__ beside the sources
from expectations import write  # noqa: E402

# name, the total to land on, which total (0 reduction, 1 saving), EER as typed
TIES = [
    ("reduction 1.005", 1.005, 0, "2.50"),
    ("saving 2.675", 2.675, 1, "2.00"),
]


def june(h, eer):
    g, fsh, gtot, fw, area = 0.85, 0.5, 0.35, 1.0, 1.0
    f = ((1 - fsh) * g + fsh * gtot) / g
    q_sh = fw * (f * g * 0.964 * area) * (h * 0.277778) * 1.0
    dq = q_sh / f - q_sh
    return dq, dq * (1.05 if eer < 2 else 1.95) / eer


def search(target, which, eer):
    h = target / june(1.0, eer)[which]
    for k in range(400):
        for direction in (math.inf, -math.inf):
            x = h
            for _ in range(k):
                x = math.nextafter(x, direction)
            if june(x, eer)[which] == target:
                return x
    raise SystemExit(f"no irradiation gives exactly {target!r}")


def rounded(x):
    return str(Decimal(repr(x)).quantize(Decimal("0.01"), rounding=ROUND_HALF_UP))


def main():
    cases = []
    for name, target, which, eer_text in TIES:
        eer = float(eer_text)
        h = search(target, which, eer)
        dq, e = june(h, eer)
        cases.append({"name": name, "june": h, "eer": eer_text, "reduction": dq, "saving": e,
                      "reductionText": rounded(dq), "savingText": rounded(e)})
    write({"cases": cases}, sys.argv[1:])


if __name__ == "__main__":
    main()
