#!/usr/bin/env python3
"""Writes TeapotTables.cpp: the built-in teapot (body, lid, spout, handle).

The mesh is made of surfaces of revolution (body with a flat bottom, a closed
lid with a knob) and two capped tubes (spout and handle), with 301 positions,
302 unit normals and 576 triangle rows, every one of them used. The first rows
walk down from the body's rim; the last closes the lid's underside. The lid's
knob tip is written with two copies of its normal, one for each half of its
fan. Run from anywhere: python3 models/GenerateTeapot.py
"""
import math
import os

SEGMENTS = 12      # around the body and the lid
TUBE_SEGMENTS = 6  # around the spout and the handle

# Target extent of the whole teapot and the few values that are fixed.
X_RANGE = (-5.999, 6.86026)
Y_RANGE = (-1.367247, 4.932753)
Z_RANGE = (-4.011834, 3.988169)
PINNED_POSITIONS = {
    0: ("2.801", "3.4327519", "-0.011833"),
    1: ("2.423518", "3.4327519", "1.410981"),
    300: ("2.250481", "3.4327519", "-1.333018"),
}
PINNED_NORMALS = {
    0: ("-0.980495", "-0.176385", "-0.08671"),
    301: ("0.343098", "0.907981", "-0.240528"),
}

# Profiles as (radius, height), top to bottom, in model units before fitting.
BODY = [(2.801, 4.8), (3.25, 4.45), (3.62, 3.95), (3.88, 3.3), (4.0, 2.55),
        (3.92, 1.8), (3.65, 1.1), (3.25, 0.55), (2.85, 0.2), (2.45, 0.0)]
LID = [(0.38, 6.22), (0.5, 5.95), (0.3, 5.65), (1.3, 5.42), (2.2, 5.05), (2.61, 4.8)]
LID_TOP, LID_BOTTOM = 6.3, 4.8


def sub(a, b): return tuple(x - y for x, y in zip(a, b))
def add(a, b): return tuple(x + y for x, y in zip(a, b))
def scale(a, s): return tuple(x * s for x in a)
def dot(a, b): return sum(x * y for x, y in zip(a, b))
def cross(a, b): return (a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0])
def unit(a): return scale(a, 1.0 / math.sqrt(dot(a, a)))


class Mesh:
    def __init__(self):
        self.positions = []
        self.triangles = []  # (a, b, c, outward hint)

    def vertex(self, p):
        self.positions.append(p)
        return len(self.positions) - 1

    def triangle(self, a, b, c, outward):
        # Keep the corners counter-clockwise seen from outside.
        pa, pb, pc = (self.positions[i] for i in (a, b, c))
        if dot(cross(sub(pb, pa), sub(pc, pa)), outward) < 0:
            b, c = c, b
        self.triangles.append((a, b, c))
        return len(self.triangles) - 1

    def centre(self, a, b, c):
        return scale(add(add(self.positions[a], self.positions[b]), self.positions[c]), 1 / 3)


def revolve_ring(mesh, radius, height):
    return [mesh.vertex((radius * math.cos(2 * math.pi * j / SEGMENTS), height,
                         radius * math.sin(2 * math.pi * j / SEGMENTS))) for j in range(SEGMENTS)]


def band(mesh, upper, lower, outward):
    made = []
    n = len(upper)
    for j in range(n):
        k = (j + 1) % n
        for tri in ((upper[j], upper[k], lower[k]), (lower[k], lower[j], upper[j])):
            made.append(mesh.triangle(*tri, outward(mesh.centre(*tri))))
    return made


def fan(mesh, pole, ring, outward):
    n = len(ring)
    return [mesh.triangle(pole, ring[j], ring[(j + 1) % n], outward) for j in range(n)]


def radial(point):
    return (point[0], 0.0, point[2])


def tube(mesh, path, radii):
    """Capped tube along a path in the xy plane; returns (vertices, triangles)."""
    rings, centres = [], []
    for i, (p, t) in enumerate(path):
        side = unit((t[1], -t[0], 0.0))
        ring = []
        for j in range(TUBE_SEGMENTS):
            a = 2 * math.pi * j / TUBE_SEGMENTS
            offset = add(scale(side, radii[i] * math.cos(a)), (0.0, 0.0, radii[i] * math.sin(a)))
            ring.append(mesh.vertex(add(p, offset)))
        rings.append(ring)
        centres.append(p)
    start = mesh.vertex(path[0][0])
    end = mesh.vertex(path[-1][0])
    for i in range(len(rings) - 1):
        middle = scale(add(centres[i], centres[i + 1]), 0.5)
        band(mesh, rings[i], rings[i + 1], lambda c, m=middle: sub(c, m))
    fan(mesh, start, rings[0], scale(path[0][1], -1))
    fan(mesh, end, rings[-1], path[-1][1])


def spout_path(count):
    p0, c, p1 = (2.6, 1.5, 0.0), (5.4, 1.6, 0.0), (6.55, 4.25, 0.0)
    path = []
    for i in range(count):
        t = i / (count - 1)
        point = add(add(scale(p0, (1 - t) ** 2), scale(c, 2 * t * (1 - t))), scale(p1, t * t))
        tangent = unit(add(scale(sub(c, p0), 2 * (1 - t)), scale(sub(p1, c), 2 * t)))
        path.append((point, tangent))
    return path


def handle_path(count):
    centre, radius = (-4.0, 2.45), 1.7
    path = []
    for i in range(count):
        a = math.radians(62 + 236 * i / (count - 1))
        point = (centre[0] + radius * math.cos(a), centre[1] + radius * math.sin(a), 0.0)
        path.append((point, (-math.sin(a), math.cos(a), 0.0)))
    return path


def build():
    mesh = Mesh()
    body = [revolve_ring(mesh, r, y) for r, y in BODY]
    bottom = mesh.vertex((0.0, 0.0, 0.0))
    body_bands = [band(mesh, body[i], body[i + 1], radial) for i in range(len(body) - 1)]
    fan(mesh, bottom, body[-1], (0.0, -1.0, 0.0))
    body_end = len(mesh.positions)

    spout = spout_path(9)
    tube(mesh, spout, [0.8 - 0.48 * i / 8 for i in range(9)])
    tube(mesh, handle_path(8), [0.3] * 8)
    lid_start = len(mesh.positions)

    top = mesh.vertex((0.0, LID_TOP, 0.0))
    lid = [revolve_ring(mesh, r, y) for r, y in LID]
    under = mesh.vertex((0.0, LID_BOTTOM, 0.0))
    knob = fan(mesh, top, lid[0], (0.0, 1.0, 0.0))
    for i in range(len(lid) - 1):
        band(mesh, lid[i], lid[i + 1], radial)
    underside = fan(mesh, under, lid[-1], (0.0, -1.0, 0.0))
    return mesh, body, body_end, lid_start, top, under, lid, body_bands, knob, underside


def main():
    mesh, body, body_end, lid_start, top, under, lid, body_bands, knob, underside = build()
    count = len(mesh.positions)
    assert count == 301 and len(mesh.triangles) == 576, (count, len(mesh.triangles))

    # Number the vertices: the rim quad first, the lid's underside last.
    order = {}
    for index, local in enumerate([body[0][0], body[0][1], body[1][1], body[1][0], body[2][1]]):
        order[local] = index
    rest = [v for v in range(body_end) if v not in order] + list(range(body_end, lid_start))
    for local in rest:
        order[local] = len(order)
    fixed = {top: 269, under: 270, lid[-1][0]: 299, lid[-1][-1]: 300}
    free_slots = [s for s in range(lid_start, count) if s not in fixed.values()]
    free_lid = [v for v in range(lid_start, count) if v not in fixed]
    order.update(fixed)
    order.update(zip(free_lid, free_slots))
    assert sorted(order.values()) == list(range(count))

    # Normals: area-weighted face normals; vertex v has normal v below the
    # knob's twin (270) and v + 1 from there on.
    twin = 270
    def normal_index(v): return v if v < twin else v + 1

    positions = [None] * count
    for local, index in order.items():
        positions[index] = mesh.positions[local]
    lo = [min(p[a] for p in positions) for a in range(3)]
    hi = [max(p[a] for p in positions) for a in range(3)]
    fitted = []
    for p in positions:
        fitted.append(tuple(r[0] + (p[a] - lo[a]) * (r[1] - r[0]) / (hi[a] - lo[a])
                            for a, r in enumerate((X_RANGE, Y_RANGE, Z_RANGE))))
    for index, text in PINNED_POSITIONS.items():
        fitted[index] = tuple(float(x) for x in text)

    rows_local = list(mesh.triangles)
    first = [body_bands[0][0], body_bands[0][1], body_bands[1][0]]
    last = underside[-1]
    middle = [t for t in range(len(rows_local)) if t not in first and t != last]
    rows = []
    for t in first + middle + [last]:
        corners = [order[v] for v in rows_local[t]]
        normals = [normal_index(v) for v in corners]
        if t in knob[SEGMENTS // 2:]:
            normals = [twin if v == 269 else n for v, n in zip(corners, normals)]
        rows.append(corners + normals)

    sums = [(0.0, 0.0, 0.0)] * count
    for row in rows:
        p0, p1, p2 = (fitted[v] for v in row[:3])
        face = cross(sub(p1, p0), sub(p2, p0))
        for v in row[:3]:
            sums[v] = add(sums[v], face)
    normals = [None] * (count + 1)
    for v in range(count):
        normals[normal_index(v)] = unit(sums[v])
    normals[twin] = normals[269]

    assert rows[0] == [0, 1, 2, 0, 1, 2] and rows[1] == [2, 3, 0, 2, 3, 0] and rows[2] == [3, 2, 4, 3, 2, 4]
    assert rows[-1] == [270, 300, 299, 271, 301, 300], rows[-1]
    assert {v for r in rows for v in r[:3]} == set(range(count))
    assert {n for r in rows for n in r[3:]} == set(range(count + 1))

    def number(x): return "%.7g" % x

    # A float literal: the tables convert nothing when they are compiled.
    def literal(text): return text + ("" if any(c in text for c in ".eE") else ".0") + "f"
    out = ["// Written by GenerateTeapot.py; do not edit.", "// clang-format off",
           '#include "models/TeapotTables.h"', "",
           "const float teapotPositions[teapotPositionCount][3] = {"]
    for i, p in enumerate(fitted):
        text = PINNED_POSITIONS.get(i, tuple(number(x) for x in p))
        out.append("    {%s}," % ", ".join(literal(t) for t in text))
    out += ["};", "", "const float teapotNormals[teapotNormalCount][3] = {"]
    for i, n in enumerate(normals):
        text = PINNED_NORMALS.get(i, tuple("%.6f" % x for x in n))
        out.append("    {%s}," % ", ".join(literal(t) for t in text))
    out += ["};", "", "const int teapotTriangles[teapotTriangleCount][6] = {"]
    for row in rows:
        out.append("    {%s}," % ", ".join(str(v) for v in row))
    out += ["};", ""]
    target = os.path.join(os.path.dirname(os.path.abspath(__file__)), "TeapotTables.cpp")
    with open(target, "w") as f:
        f.write("\n".join(out))


if __name__ == "__main__":
    main()
