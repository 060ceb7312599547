#!/usr/bin/env python3
"""Writes the interactive-objects demo: scene _data/scenes/objects.xml (symbol "ObjectsDemo"), its
frame sheets, pictures and short sounds.

The scene holds one of each interactive object on a meadow: a drum played from its frame sheet
by its "_BTN" button, a bell from the shared "Reusable/" folder played by its lower-case "_btn"
button, sparkle spots for both (the drum's a round marker with the designer's cross-hairs), a
jelly character that wobbles, a treasure chest timeline with its end and flip labels, and a
particle picture. Everything is drawn and synthesised here. Run with Debian's python3:

    /usr/bin/python3 tools/make_objects_demo.py
"""
import math
import os
import sys
import xml.etree.ElementTree as ET

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from sampledata import atlas, audio  # noqa: E402
from sampledata.canvas import Canvas, save_png  # noqa: E402

DATA = os.path.join(os.path.dirname(os.path.abspath(__file__)), os.pardir, "_data")
PAGE_FOLDER = "images/pages/objects/"
SHARED_FOLDER = "images/pages/Reusable/"


def path(rel):
    full = os.path.join(DATA, rel)
    os.makedirs(os.path.dirname(full), exist_ok=True)
    return full


def drum_frame(i, n):
    """A drum whose skin dips and whose sticks swing as the frames go on (frame 0 at rest)."""
    c = Canvas(140, 120)
    hit = math.sin(math.pi * i / max(1, n - 1))
    c.ellipse(70, 92, 46, 14, 0x8A3B12)
    c.rect(24, 52, 92, 40, 0xC8502A)
    for x in range(30, 114, 16):
        c.line([(x, 54), (x + 8, 90)], 0xF2D16B, 3)
    c.ellipse(70, 52, 46, 14 - 6 * hit, 0xF7EBD3, outline=0x8A3B12, width=2)
    for side in (-1, 1):
        # Each stick pivots at its outer end and comes down onto the skin as the frames go on.
        x0, y0 = 70 + side * 62, 10
        a = 0.55 + 0.5 * hit
        c.line([(x0, y0), (x0 - side * math.cos(a) * 40, y0 + math.sin(a) * 40)], 0x6B3E1F, 5)
    return c.image()


def bell_frame(i, n):
    """A bell swinging from side to side."""
    c = Canvas(100, 110)
    a = 0.5 * math.sin(2 * math.pi * i / n)
    cx, cy = 50 + 22 * math.sin(a), 62
    c.line([(50, 4), (cx, cy - 36)], 0x6B6B6B, 3)
    c.polygon_path([(cx - 30, cy + 26), (cx - 20, cy - 30), (cx + 20, cy - 30), (cx + 30, cy + 26)])
    c.fill(0xF2C230, outline=0x9A7410, width=2)
    c.circle(cx, cy + 32, 7, 0x9A7410)
    return c.image()


def jelly():
    c = Canvas(110, 110)
    c.ellipse(55, 62, 46, 40, 0x58C27D, outline=0x2E7D4F, width=3)
    for x in (40, 70):
        c.circle(x, 52, 9, 0xFFFFFF)
        c.circle(x + 2, 54, 4, 0x1D2B3A)
    c.arc_line(55, 66, 16, 0.2, math.pi - 0.2, 0x1D2B3A, 3)
    return c.image()


def chest(open_):
    c = Canvas(140, 110)
    c.rounded(10, 50, 120, 56, 8, 0x9C5B2E, outline=0x5A3214, width=3)
    if open_:
        c.rounded(10, 4, 120, 30, 8, 0xB46C38, outline=0x5A3214, width=3)
        for k, x in enumerate((40, 70, 100)):
            c.circle(x, 48, 12, (0xFFD23F, 0xFF7AA2, 0x7AD3FF)[k])
    else:
        c.rounded(10, 30, 120, 28, 8, 0xB46C38, outline=0x5A3214, width=3)
    c.rect(62, 56, 16, 18, 0xF2C230)
    return c.image()


def leaf():
    c = Canvas(24, 24)
    c.ellipse(12, 12, 10, 5, 0x7BC96F, outline=0x3E7D36, width=1)
    return c.image()


def button_shape(parent, name, x, y, w, h):
    """An invisible button: a clip (the press target) holding a clear rectangle; alpha 0 still
    takes presses."""
    ET.SubElement(parent, "instance", name=name, symbol="Hit%dx%d" % (w, h), x=str(x), y=str(y))


def hit_symbols(lib, sizes):
    for w, h in sorted(set(sizes)):
        sym = ET.SubElement(lib, "symbol", name="Hit%dx%d" % (w, h))
        b = ET.SubElement(sym, "shape", alpha="0")
        ET.SubElement(b, "fill", color="#000000")
        ET.SubElement(b, "rect", x="0", y="0", width=str(w), height=str(h))


def scene():
    lib = ET.Element("library")
    marker = ET.SubElement(lib, "symbol", name="SparkleSpot")
    cross = ET.SubElement(marker, "shape", name="crossHairs")
    ET.SubElement(cross, "line", thickness="1", color="#FF00FF")
    ET.SubElement(cross, "path", d="M -10 0 L 10 0 M 0 -10 L 0 10")
    holder = ET.SubElement(lib, "symbol", name="Holder")
    del holder  # an empty clip: the container a tap object or a picture goes into
    chest_clip = ET.SubElement(lib, "symbol", name="ChestClip", frames="20")
    for label, frame in (("flip_02", 6), ("end1", 10), ("end2", 20)):
        ET.SubElement(chest_clip, "label", name=label, frame=str(frame))
    ET.SubElement(chest_clip, "stop", frame="1")
    actor = ET.SubElement(chest_clip, "instance", name="actor", symbol="Holder", y="0", tween="true")
    ET.SubElement(actor, "key", frame="3", y="-12", tween="true")
    ET.SubElement(actor, "key", frame="6", y="0", tween="true")
    ET.SubElement(actor, "key", frame="10", y="0")
    ET.SubElement(actor, "key", frame="14", y="-10", tween="true")
    ET.SubElement(actor, "key", frame="20", y="0")

    demo = ET.SubElement(lib, "symbol", name="ObjectsDemo")
    sky = ET.SubElement(demo, "shape", name="meadow")
    ET.SubElement(sky, "gradient", colors="#BFE8FF #FFFFFF", x="-171", y="0", width="1366", height="500",
                  rotation="90")
    ET.SubElement(sky, "rect", x="-171", y="0", width="1366", height="520")
    ET.SubElement(sky, "fill", color="#8BD17C")
    ET.SubElement(sky, "rect", x="-171", y="520", width="1366", height="248")
    ET.SubElement(demo, "instance", name="scene_mc", symbol="DemoScene")

    s = ET.SubElement(lib, "symbol", name="DemoScene")
    ET.SubElement(s, "instance", name="Drum", symbol="Holder", x="120", y="400")
    button_shape(s, "Drum_BTN", 120, 400, 120, 120)
    ET.SubElement(s, "instance", name="Drum_sprkl", symbol="SparkleSpot", x="180", y="440", **{"class": "Placeholder"})
    ET.SubElement(s, "instance", name="Bell", symbol="Holder", x="330", y="300")
    button_shape(s, "Bell_btn", 330, 300, 100, 110)
    ET.SubElement(s, "instance", name="Bell_sprkl", symbol="Holder", x="330", y="300")
    ET.SubElement(s, "instance", name="Jelly", symbol="Holder", x="560", y="420")
    button_shape(s, "Jelly_btn", 560, 420, 110, 110)
    ET.SubElement(s, "instance", name="Chest", symbol="ChestClip", x="760", y="420")
    button_shape(s, "Chest_btn", 760, 420, 140, 110)
    ET.SubElement(s, "instance", name="Chest_sprkl", symbol="Holder", x="760", y="420")
    ET.SubElement(s, "instance", name="Particle_Holder", symbol="Holder")
    hit_symbols(lib, [(120, 120), (100, 110), (110, 110), (140, 110)])
    ET.indent(lib)
    return ET.ElementTree(lib)


def sounds():
    drum = [audio.mix((0, audio.tone(90, 0.35, decay=9, glide_to=60), 1.0), (0, audio.swish(0.08, 3, 3000, 800), 0.5)),
            audio.tone(130, 0.3, decay=10, glide_to=80)]
    bell = [audio.tone(880, 0.6, decay=5, harmonics=((1, 1.0), (2.4, 0.4), (3.9, 0.2))),
            audio.tone(660, 0.6, decay=5, harmonics=((1, 1.0), (2.4, 0.4)))]
    for folder, parts in (("Drum", drum), ("Bell", bell), ("Chest", bell[:1])):
        for i, samples in enumerate(parts, 1):
            audio.encode_mp3(audio.normalise(audio.fade_out(samples)), path("sounds/sfx/%s/%s_%d.mp3" % (folder, folder, i)))
    thud = audio.mix((0, audio.tone(70, 0.25, decay=14, glide_to=45), 1.0), (0, audio.swish(0.05, 7, 1500, 300), 0.5))
    audio.encode_mp3(audio.normalise(audio.fade_out(thud)), path("sounds/AppShell/P01_MeatballImpact.mp3"))


def main():
    n = 10
    atlas.build({str(i): drum_frame(i, n) for i in range(n)}, path(PAGE_FOLDER + "Drum.png"),
                path(PAGE_FOLDER + "Drum.json"), width=512, colours=64, save=save_png)
    atlas.build({str(i): bell_frame(i, 8) for i in range(8)}, path(SHARED_FOLDER + "Bell.png"),
                path(SHARED_FOLDER + "Bell.json"), width=512, colours=64, save=save_png)
    save_png(jelly(), path(PAGE_FOLDER + "Jelly.png"), colours=64)
    save_png(chest(False), path(PAGE_FOLDER + "Chest01.png"), colours=64)
    save_png(chest(True), path(PAGE_FOLDER + "Chest02.png"), colours=64)
    save_png(leaf(), path(PAGE_FOLDER + "Leaf.png"), colours=32)
    scene().write(path("scenes/objects.xml"), encoding="UTF-8", xml_declaration=True)
    sounds()
    print("wrote the interactive-objects demo under %s" % os.path.abspath(DATA))


if __name__ == "__main__":
    main()
