#!/usr/bin/env python3
"""Prints the kit's gear of N teeth as an SVG group: a toothed rim with spoke windows, a highlight ring and a hub.

All kit gears share one tooth size, so any two of them mesh when their centres stand (N1 + N2) * 2.25 apart.
Usage: tools/art/gear.py 8 12 16 20 24 32
"""
import math
import sys

MODULE = 4.5  # pitch radius = MODULE * N / 2


def f(v):
    s = f"{v:.1f}"
    return "0.0" if s == "-0.0" else s


def gear(n):
    pitch = MODULE * n / 2
    tip = pitch + MODULE * 0.95
    root = pitch - MODULE * 1.15
    step = 2 * math.pi / n
    points = []
    for i in range(n):
        a = i * step
        # A tooth: wide at the root, narrower at the tip, centred on a.
        for angle, radius in ((a - step * 0.30, root), (a - step * 0.17, tip), (a + step * 0.17, tip), (a + step * 0.30, root)):
            points.append((radius * math.cos(angle), radius * math.sin(angle)))
    d = "M" + "L".join(f"{f(x)} {f(y)}" for x, y in points) + "Z"
    rim = root - MODULE * 2.0
    hub = max(MODULE * 1.6, pitch * 0.26)
    if n >= 16:
        spokes = 5 if n < 24 else 6
        half = MODULE * 0.9
        for s in range(spokes):
            a0 = s * 2 * math.pi / spokes
            a1 = (s + 1) * 2 * math.pi / spokes
            inner = hub + MODULE * 0.9
            i0, i1 = a0 + math.asin(half / inner), a1 - math.asin(half / inner)
            o0, o1 = a0 + math.asin(half / rim), a1 - math.asin(half / rim)
            p = lambda r, t: f"{f(r * math.cos(t))} {f(r * math.sin(t))}"
            d += (f"M{p(inner, i0)}L{p(rim, o0)}A{f(rim)} {f(rim)} 0 0 1 {p(rim, o1)}"
                  f"L{p(inner, i1)}A{f(inner)} {f(inner)} 0 0 0 {p(inner, i0)}Z")
    ring = root - MODULE * 0.9
    lines = [f'<g id="gear-{n}"><path fill-rule="evenodd" d="{d}"/>',
             f'<circle r="{f(ring)}" fill="none" stroke="#FFF3C9" stroke-opacity=".55" stroke-width="1.6"/>']
    lines.append(f'<circle r="{f(hub)}" fill="url(#iron)"/><circle r="{f(hub * 0.35)}" fill="#F7D774" stroke-width="1.4"/></g>')
    return "\n".join(lines)


for arg in sys.argv[1:] or ["16"]:
    print(gear(int(arg)))
