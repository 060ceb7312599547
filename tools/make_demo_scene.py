#!/usr/bin/env python3
"""Writes the placeholder scene _data/scenes/demo.xml (symbol "Demo") and its one picture.

A friendly stand-in shown by the app binary until the app shell owns the stage: a sky, rolling
ground with flowers, a sun rising and setting on a tweened timeline, drifting clouds and a label.
The format is described in docs/clip-library.md. Standard library only; run from anywhere:

    python3 tools/make_demo_scene.py
"""
import math
import os
import struct
import xml.etree.ElementTree as ET
import zlib

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), os.pardir, "_data")
SCENES = os.path.join(ROOT, "scenes")

# The art area in design coordinates: 1366 x 768 with the 1024 x 768 design area from x 0.
ART_X, ART_W, ART_H = -171, 1366, 768
GROUND_Y = 540
FRAMES = 240  # eight seconds at 30 frames a second, then the timeline starts again


def png(width, height, pixel):
    """A PNG of straight RGBA pixels; pixel(x, y) returns (r, g, b, a)."""
    rows = b"".join(
        b"\x00" + b"".join(struct.pack("BBBB", *pixel(x, y)) for x in range(width)) for y in range(height)
    )

    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF)

    header = struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0)
    return b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(rows, 9)) + chunk(b"IEND", b"")


def flower(x, y):
    """A 24 x 32 flower: five round petals around a yellow middle on a green stem."""
    cx, cy = 11.5, 10.5
    dx, dy = x - cx, y - cy
    if dx * dx + dy * dy <= 3.2 ** 2:
        return (255, 214, 64, 255)
    for px, py in ((0, -6), (5.7, -1.9), (3.5, 4.9), (-3.5, 4.9), (-5.7, -1.9)):
        ex, ey = dx - px, dy - py
        if ex * ex + ey * ey <= 4.2 ** 2:
            return (255, 120, 170, 255)
    if 11 <= x <= 12 and y >= 15:
        return (60, 150, 60, 255)
    if 20 <= y <= 24 and 13 <= x <= 18 and (x - 13) <= (y - 19):
        return (70, 170, 70, 255)  # a leaf
    return (0, 0, 0, 0)


def el(parent, tag, text=None, **attrs):
    e = ET.SubElement(parent, tag, {k: str(v) for k, v in attrs.items()})
    if text is not None:
        e.text = text
    return e


def build():
    lib = ET.Element("library")

    # The sun: a round face with rays, drawn around its own centre.
    sun = el(lib, "symbol", name="Sun")
    rays = el(sun, "shape", name="rays")
    el(rays, "line", thickness=8, color="#FFC93C")
    for i in range(12):
        a = i * math.pi / 6
        x1, y1 = math.cos(a) * 72, math.sin(a) * 72
        x2, y2 = math.cos(a) * 100, math.sin(a) * 100
        el(rays, "path", d=f"M {x1:.1f} {y1:.1f} L {x2:.1f} {y2:.1f}")
    face = el(sun, "shape", name="face")
    el(face, "gradient", type="radial", colors="#FFF4A8 #FFD23F", x=-90, y=-90, width=180, height=180)
    el(face, "circle", x=0, y=0, radius=60)
    el(face, "nofill")
    el(face, "fill", color="#7A4B00")
    el(face, "circle", x=-20, y=-10, radius=6)
    el(face, "circle", x=20, y=-10, radius=6)
    el(face, "nofill")
    el(face, "line", thickness=5, color="#7A4B00")
    el(face, "path", d="M -24 14 Q 0 38 24 14")

    cloud = el(lib, "symbol", name="Cloud")
    puff = el(cloud, "shape", name="puff")
    # One fill per puff: figures inside one fill are filled even-odd, so overlaps would show holes.
    for x, y, w, h in ((0, 20, 120, 50), (30, 0, 80, 60), (80, 15, 90, 50)):
        el(puff, "fill", color="#FFFFFF")
        el(puff, "ellipse", x=x, y=y, width=w, height=h)

    demo = el(lib, "symbol", name="Demo", frames=FRAMES)
    el(demo, "label", name="sunrise", frame=1)
    el(demo, "label", name="noon", frame=FRAMES // 2)

    sky = el(demo, "shape", name="sky")
    el(sky, "gradient", colors="#4FA8F0 #BDE6FF", rotation=90, x=ART_X, y=0, width=ART_W, height=GROUND_Y + 40)
    el(sky, "rect", x=ART_X, y=0, width=ART_W, height=ART_H)

    # The sun climbs from behind the left hill to the top and sets on the right, easing at both ends.
    s = el(demo, "instance", name="sun", symbol="Sun", x=60, y=620, tween="true", ease=1)
    el(s, "key", frame=FRAMES // 2, x=512, y=150, tween="true", ease=-1)
    el(s, "key", frame=FRAMES, x=964, y=620)

    for name, y, x0, x1, scale in (("cloudHigh", 90, -120, 180, 1.0), ("cloudLow", 210, 760, 560, 0.7)):
        c = el(demo, "instance", name=name, symbol="Cloud", x=x0, y=y, scaleX=scale, scaleY=scale, tween="true")
        el(c, "key", frame=FRAMES, x=x1)

    ground = el(demo, "shape", name="ground")
    el(ground, "fill", color="#7CC957")
    el(ground, "path", d=f"M {ART_X} {GROUND_Y + 20} Q 150 {GROUND_Y - 70} 420 {GROUND_Y} "
                         f"Q 760 {GROUND_Y + 70} {ART_X + ART_W} {GROUND_Y - 10} "
                         f"L {ART_X + ART_W} {ART_H} L {ART_X} {ART_H} Z")
    el(ground, "fill", color="#5DAE3F")
    el(ground, "rect", x=ART_X, y=GROUND_Y + 110, width=ART_W, height=ART_H - GROUND_Y - 110)

    for i, (x, y) in enumerate(((60, 600), (210, 560), (820, 590), (930, 620), (-90, 640), (1080, 600))):
        el(demo, "bitmap", name=f"flower{i + 1}", src="demo/flower.png", x=x, y=y, scaleX=2, scaleY=2)

    el(demo, "text", "Hello, little reader!", name="label", x=112, y=400, width=800, height=70,
       font="fontKLWComic", size=56, color="#2B4A7A", bold="true", align="center")

    ET.indent(lib, space="  ")
    return ET.ElementTree(lib)


def main():
    os.makedirs(os.path.join(SCENES, "demo"), exist_ok=True)
    with open(os.path.join(SCENES, "demo", "flower.png"), "wb") as f:
        f.write(png(24, 32, flower))
    tree = build()
    path = os.path.join(SCENES, "demo.xml")
    with open(path, "wb") as f:
        f.write(b"<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n")
        f.write(b"<!-- Made by tools/make_demo_scene.py; edit the script, not this file. -->\n")
        tree.write(f, encoding="utf-8", xml_declaration=False)
        f.write(b"\n")
    print("wrote", os.path.normpath(path))


if __name__ == "__main__":
    main()
