"""The story pages: their background pictures, their music and their scenes in the clip-library format."""

import math

from . import audio, shapes
from .canvas import Canvas, darker, lighter
from .pictures import CREAM, GRASS, GRASS_DARK, OCEAN, SKY, SKY_LOW, SUN
from .shapes import INK
from .texts import E, PAGES, render

ART_X, ART_W, ART_H = -171, 1366, 768

# Text areas in page coordinates (the 1024 x 768 design area): the shared "Textbox" picture is
# 720 x 200; the narration box's area lies inside it.
TEXTBOX = (152, 558)
BOTTOM_AREA = (182, 578, 660, 160)
TOP_BACKDROP = (152, 14, 720, 150)
TOP_AREA = (182, 24, 660, 130)

MOSS = 0x4E8F3E
HILL_FAR = 0x9BD58A
PIP = 0x9A6A43
PIP_SPINES = 0x6B4428
POND = 0x5DB7E0
EVENING_SKY = 0x3B3F7A
EVENING_LOW = 0xF4A261


# --- pictures ------------------------------------------------------------------------------------

def hedgehog(c, cx, cy, s):
    """Pip: a round brown hedgehog facing right."""
    for i in range(9):
        a = math.pi * (0.55 + i * 0.11)
        c.polygon_path([(cx + math.cos(a - 0.12) * s * 0.9, cy - math.sin(a - 0.12) * s * 0.75),
                        (cx + math.cos(a) * s * 1.35, cy - math.sin(a) * s * 1.15),
                        (cx + math.cos(a + 0.12) * s * 0.9, cy - math.sin(a + 0.12) * s * 0.75)])
        c.fill(PIP_SPINES, INK, 2)
    c.ellipse(cx, cy, s, s * 0.78, PIP_SPINES, INK, 3)
    c.ellipse(cx + s * 0.55, cy + s * 0.12, s * 0.55, s * 0.42, lighter(PIP, 0.35), INK, 3)
    c.circle(cx + s * 1.05, cy + s * 0.12, s * 0.09, INK)
    c.circle(cx + s * 0.62, cy - s * 0.05, s * 0.08, INK)
    c.circle(cx + s * 0.65, cy - s * 0.07, s * 0.03, 0xFFFFFF)
    for dx in (-0.45, 0.3):
        c.ellipse(cx + dx * s, cy + s * 0.75, s * 0.2, s * 0.1, darker(PIP, 0.3), INK, 2)


def snail(c, cx, cy, s):
    c.ellipse(cx, cy + s * 0.55, s * 1.3, s * 0.3, 0xC9B48A, INK, 2)
    c.circle(cx - s * 0.2, cy, s * 0.65, 0xE8A15A, INK, 3)
    c.circle(cx - s * 0.2, cy, s * 0.35, 0xF2C48F, INK, 2)
    c.line([(cx + s * 0.9, cy + s * 0.3), (cx + s * 1.1, cy - s * 0.4)], INK, 2)
    c.circle(cx + s * 1.1, cy - s * 0.45, s * 0.1, INK)


def frog(c, cx, cy, s):
    c.ellipse(cx, cy, s, s * 0.7, 0x58B947, INK, 3)
    for dx in (-0.45, 0.45):
        c.circle(cx + dx * s, cy - s * 0.6, s * 0.3, 0x58B947, INK, 3)
        c.circle(cx + dx * s, cy - s * 0.62, s * 0.14, INK)
    c.arc_line(cx, cy - s * 0.05, s * 0.45, 0.2 * math.pi, 0.8 * math.pi, INK, 3)


def ground(c, colour, dark, y):
    c.cr.move_to(0, y)
    for x in range(0, ART_W + 1, 40):
        c.cr.line_to(x, y + 18 * math.sin(x / 170.0))
    c.cr.line_to(ART_W, ART_H)
    c.cr.line_to(0, ART_H)
    c.cr.close_path()
    c.fill(colour, dark, 4)


def background(time):
    """A 1366 x 768 scene picture; the design area starts at x 171 of it."""
    ox = -ART_X  # design x 0 in picture coordinates
    if time == "evening":
        c = Canvas(ART_W, ART_H)
        c.rect(0, 0, ART_W, ART_H, EVENING_SKY)
        c.cr.rectangle(0, 260, ART_W, 260)
        c.fill_vertical(EVENING_SKY, EVENING_LOW, 260, 520)
        c.circle(ox + 760, 430, 70, 0xFFB347)
        for x, y in ((ox + 120, 90), (ox + 300, 60), (ox + 520, 120), (ox + 900, 70), (ox - 80, 150)):
            shapes.star(c, x, y, 9, colour=0xFFF3B0, face=False)
    else:
        c = Canvas(ART_W, ART_H, SKY)
        c.cr.rectangle(0, 200, ART_W, 320)
        c.fill_vertical(SKY, SKY_LOW, 200, 520)
        c.glow(ox + 820, 120, 110, SUN, 0.35)
        c.circle(ox + 820, 120, 62, SUN, darker(SUN, 0.2), 4)
    c.ellipse(ox + 250, 560, 520, 170, HILL_FAR if time != "evening" else 0x4F7A5A)
    c.ellipse(ox + 900, 590, 480, 150, HILL_FAR if time != "evening" else 0x4F7A5A)
    ground(c, GRASS if time != "evening" else MOSS, GRASS_DARK, 470)
    if time == "pond":
        c.ellipse(ox + 640, 520, 300, 60, POND, darker(POND, 0.25), 4)
        for i, x in enumerate((ox + 430, ox + 470, ox + 510)):
            c.ellipse(x, 500 - i * 3, 14, 9, 0xB8C4CC, INK, 2)
        snail(c, ox + 300, 470, 34)
        frog(c, ox + 700, 488, 40)
        hedgehog(c, ox + 170, 455, 62)
    elif time == "evening":
        hedgehog(c, ox + 380, 470, 58)
        snail(c, ox + 250, 488, 30)
        frog(c, ox + 560, 480, 38)
    else:
        hedgehog(c, ox + 420, 455, 70)
        for x in (ox + 60, ox + 860):
            c.rect(x - 8, 380, 16, 90, 0x8B5A2B)
            c.circle(x, 360, 60, 0x5AA84F, INK, 3)
    return c.image()


# --- music ---------------------------------------------------------------------------------------

def music(time):
    """A short gentle loop per page: a bell melody over soft chords, 4 bars."""
    beat = {"morning": 0.28, "pond": 0.24, "evening": 0.36}[time]
    scale = {"morning": [523.25, 587.33, 659.25, 783.99, 880.0],
             "pond": [587.33, 659.25, 739.99, 880.0, 987.77],
             "evening": [440.0, 493.88, 523.25, 659.25, 698.46]}[time]
    pattern = [0, 2, 4, 2, 3, 1, 2, -1, 4, 3, 2, 0, 1, 2, 0, -1]
    tracks = []
    for i, n in enumerate(pattern):
        if n >= 0:
            tracks.append((i * beat, audio.tone(scale[n], beat * 1.6, 3.5, audio.BELL), 0.45))
    root = scale[0] / 2
    for bar in range(4):
        for mult in ((1, 1.25, 1.5), (4 / 3.0, 5 / 3.0, 2), (1.5, 1.875, 2.25), (1, 1.25, 1.5))[bar]:
            tracks.append((bar * 4 * beat, audio.tone(root * mult, beat * 4, 0.8, audio.SOFT, 0.05), 0.16))
    samples = audio.mix(*tracks)[:int(audio.RATE * beat * len(pattern))]
    return audio.fade_out(audio.normalise(samples, 0.6), 0.05)


# --- scenes --------------------------------------------------------------------------------------

def reader_symbol(name, width, height):
    """A narration box as placed in a scene: a clip whose hidden child reader_bg is its area."""
    return E("symbol", name=name).add(
        E("shape", name="reader_bg").add(E("fill", color="#000000"), E("rect", x=0, y=0, width=width, height=height)))


def scene_library(page):
    """The clip library of one page: symbol <page name> with scene_mc, textbox_mc and its boxes."""
    name = page["name"]
    lib = E("library")
    lib.add(E("symbol", name="Holder"))
    lib.add(reader_symbol("ReaderArea", BOTTOM_AREA[2], BOTTOM_AREA[3]))
    scene = E("symbol", name=name + "_Scene")
    # The background picture is loaded into this holder, which covers the art area.
    scene.add(E("instance", name=page["holder"], symbol="Holder", x=ART_X, y=0))
    lib.add(scene)
    top = E("symbol", name=name)
    top.add(E("instance", name="scene_mc", symbol=name + "_Scene"))
    top.add(E("instance", name="textbox_mc", symbol="Holder", x=TEXTBOX[0], y=TEXTBOX[1]))
    if name == "Page02":
        lib.add(reader_symbol("ReaderAreaTop", TOP_AREA[2], TOP_AREA[3]))
        x, y, w, h = TOP_BACKDROP
        top.add(E("shape", name="textbox_top", x=x, y=y).add(
            E("fill", color="#%06X" % CREAM, alpha=0.92), E("line", thickness=5, color="#E0B77A"),
            E("rect", x=0, y=0, width=w, height=h, corner=36)))
        top.add(E("instance", name="reader_mc", symbol="ReaderAreaTop", x=TOP_AREA[0], y=TOP_AREA[1]))
        top.add(E("instance", name="reader2_mc", symbol="ReaderArea", x=BOTTOM_AREA[0], y=BOTTOM_AREA[1]))
    else:
        top.add(E("instance", name="reader_mc", symbol="ReaderArea", x=BOTTOM_AREA[0], y=BOTTOM_AREA[1]))
    lib.add(top)
    return lib


def write_scene(page, path, header_comment):
    lines = ['<?xml version="1.0" encoding="UTF-8"?>', "<!-- %s -->" % header_comment]
    lines.extend(render(scene_library(page)))
    with open(path, "w", encoding="utf-8", newline="\n") as out:
        out.write("\n".join(lines) + "\n")
