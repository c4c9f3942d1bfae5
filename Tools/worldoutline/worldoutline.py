#!/usr/bin/env python3
"""Converts a Natural Earth world outline, as published in TopoJSON by the world-atlas package
(countries-50m.json or countries-110m.json), into the compact outline that the application embeds
(Resources/world/world-outline.bin) and its map draws.

    worldoutline.py countries-50m.json Resources/world/world-outline.bin

The compact outline keeps what the map paints: the rings of the land (outer rings and holes, to be filled
with the even-odd rule) and the borders between countries (each shared arc once). Coordinates are
rounded to hundredths of a degree. A shape that crosses the antimeridian is kept in one piece, its
longitudes running past 180 (or below -180); a ring around a pole keeps its jump from one side of the
map to the other.

Layout, all integers little-endian:
    8 bytes  "SNWORLD1"
    u32      number of land rings, then each ring as a point list
    u32      number of border lines, then each line as a point list
A point list is an unsigned LEB128 count of points followed by that many points. A point is two signed
LEB128 numbers (zigzag encoded), longitude then latitude in hundredths of a degree, each the difference
from the point before it (the first from 0, 0).
"""

import json
import struct
import sys

MAGIC = b"SNWORLD1"
UNITS_PER_DEGREE = 100


def decode_arcs(topology):
    """Absolute positions of every arc, in hundredths of a degree."""
    scale = topology["transform"]["scale"]
    translate = topology["transform"]["translate"]
    arcs = []
    for arc in topology["arcs"]:
        x = y = 0
        points = []
        for dx, dy in arc:
            x += dx
            y += dy
            lon = x * scale[0] + translate[0]
            lat = y * scale[1] + translate[1]
            points.append((round(lon * UNITS_PER_DEGREE), round(lat * UNITS_PER_DEGREE)))
        arcs.append(points)
    return arcs


def arc_points(arcs, index):
    return list(reversed(arcs[~index])) if index < 0 else arcs[index]


def ring_points(arcs, ring):
    points = []
    for index in ring:
        part = arc_points(arcs, index)
        points.extend(part if not points else part[1:])
    return points


def polygons_of(geometry):
    if geometry["type"] == "Polygon":
        return [geometry["arcs"]]
    if geometry["type"] == "MultiPolygon":
        return geometry["arcs"]
    if geometry["type"] == "GeometryCollection":
        return [p for g in geometry["geometries"] for p in polygons_of(g)]
    return []


def arc_indices(geometry):
    for polygon in polygons_of(geometry):
        for ring in polygon:
            for index in ring:
                yield index if index >= 0 else ~index


def unwrapped(points, closed):
    """The points with every jump across the antimeridian (a step of more than half the world) undone by
    moving the rest of the line a whole turn, so that Russia or Fiji stay one shape; the map draws such a
    shape once more a turn over. A ring around a pole cannot be undone that way and is kept as it is."""
    turn = 360 * UNITS_PER_DEGREE
    out = [points[0]] if points else []
    shift = 0
    for (x0, _), (x1, y1) in zip(points, points[1:]):
        step = x1 - x0
        if step > turn // 2:
            shift -= turn
        elif step < -turn // 2:
            shift += turn
        out.append((x1 + shift, y1))
    if closed and shift != 0:
        return points
    return out


def without_repeats(points):
    kept = []
    for point in points:
        if not kept or kept[-1] != point:
            kept.append(point)
    return kept


def zigzag(value):
    return (value << 1) ^ (value >> 63)


def leb128(value):
    out = bytearray()
    while True:
        byte = value & 0x7F
        value >>= 7
        if value:
            out.append(byte | 0x80)
        else:
            out.append(byte)
            return bytes(out)


def point_list(points):
    out = bytearray(leb128(len(points)))
    x = y = 0
    for px, py in points:
        out += leb128(zigzag(px - x)) + leb128(zigzag(py - y))
        x, y = px, py
    return bytes(out)


def main():
    if len(sys.argv) != 3:
        sys.exit("usage: worldoutline.py countries-50m.json world-outline.bin")
    with open(sys.argv[1], encoding="utf-8") as source:
        topology = json.load(source)
    arcs = decode_arcs(topology)

    rings = []
    for polygon in polygons_of(topology["objects"]["land"]):
        for ring in polygon:
            points = without_repeats(unwrapped(ring_points(arcs, ring), closed=True))
            if len(points) >= 4:
                rings.append(points)

    # A border is an arc that two different countries share; the coast belongs to one country only.
    owners = {}
    for number, country in enumerate(topology["objects"]["countries"]["geometries"]):
        for index in arc_indices(country):
            owners.setdefault(index, set()).add(number)
    borders = []
    for index in sorted(owners):
        if len(owners[index]) > 1:
            points = without_repeats(unwrapped(arcs[index], closed=False))
            if len(points) >= 2:
                borders.append(points)

    out = bytearray(MAGIC)
    out += struct.pack("<I", len(rings))
    for ring in rings:
        out += point_list(ring)
    out += struct.pack("<I", len(borders))
    for line in borders:
        out += point_list(line)
    with open(sys.argv[2], "wb") as target:
        target.write(out)
    print(f"{len(rings)} land rings, {len(borders)} borders, "
          f"{sum(map(len, rings)) + sum(map(len, borders))} points, {len(out)} bytes")


if __name__ == "__main__":
    main()
