"""The story pages: their background and overlay pictures, their music and their scenes in the clip-library format."""

import math

from . import audio, props, shapes
from .canvas import Canvas, darker, lighter
from .pictures import BERRY, CREAM, GRASS, GRASS_DARK, OCEAN, SKY, SKY_LOW, SUN
from .shapes import INK
from .texts import E, PAGES, write_library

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
        # The frog and the three stones are overlay pictures of their own on this page.
        c.ellipse(ox + 640, 520, 300, 60, POND, darker(POND, 0.25), 4)
        snail(c, ox + 300, 470, 34)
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


# --- overlay pictures ----------------------------------------------------------------------------
# Each is drawn on its own small picture; OVERLAYS places it, by its top-left corner, in the
# coordinates of the 1366 x 768 background picture (design x 0 is its x 171). They keep clear of the
# narration backdrops (design x 152 to 872; y 558 to 758, and on page 2 also y 14 to 164).

LEAF = 0x6CBF5A
LEAF_DARK = 0x3F8A3A
STONE = 0xA9B4C2
WATER_LIGHT = 0xBFE6F7
NOTE = 0xFFF3B0


def leaf(c, cx, cy, length, angle, colour=LEAF):
    """A pointed leaf from (cx, cy) along angle (radians)."""
    cr = c.cr
    cr.save()
    cr.translate(cx, cy)
    cr.rotate(angle)
    cr.new_sub_path()
    cr.move_to(0, 0)
    cr.curve_to(length * 0.3, -length * 0.35, length * 0.75, -length * 0.3, length, 0)
    cr.curve_to(length * 0.75, length * 0.3, length * 0.3, length * 0.35, 0, 0)
    cr.close_path()
    cr.restore()
    c.fill(colour, darker(colour, 0.35), 2)


def glow_stone(c):
    """Page 1: the little glowing stone, its light off (a dim lamp inside)."""
    c.ellipse(60, 52, 54, 34, STONE, INK, 3)
    c.ellipse(60, 48, 22, 14, 0x8C95A3, INK, 2)
    c.ellipse(44, 36, 12, 5, lighter(STONE, 0.5))


def boulder(c):
    """Page 1: a big friendly boulder with moss on top."""
    c.polygon_path([(20, 225), (8, 140), (40, 60), (110, 18), (190, 30), (245, 95), (252, 180), (238, 225)])
    c.fill(0x9AA5B4, INK, 4)
    c.ellipse(120, 40, 80, 22, MOSS, INK, 3)
    c.ellipse(80, 110, 26, 12, lighter(0x9AA5B4, 0.35))
    for x, y in ((170, 150), (60, 180), (200, 90)):
        c.arc_line(x, y, 14, 0.1 * math.pi, 0.6 * math.pi, darker(0x9AA5B4, 0.3), 3)


def leaf_bed(c):
    """Page 1: the bed of leaves Pip woke up in, tucked around his feet."""
    for i in range(13):
        x = 20 + i * 18
        leaf(c, x, 62 - (i % 3) * 6, 46, -0.9 + (i % 5) * 0.45, (0xE8A15A, 0xD9763A, 0xF2C14E)[i % 3])
    c.ellipse(130, 66, 118, 14, 0xC98B4A, INK, 2)


def vine(c):
    """Page 1: leafy vines hanging into the morning from the top."""
    for x, length in ((30, 160), (95, 110), (160, 190)):
        c.line([(x, 0), (x + 8, length * 0.5), (x - 4, length)], LEAF_DARK, 5)
        for k in range(1, 5):
            y = length * k / 5.0
            leaf(c, x + 2, y, 32, 0.5 if k % 2 else math.pi - 0.5)


def jumping_frog(c):
    """Page 2: the big green frog leaping out of the water with a splish-splash."""
    c.ellipse(110, 186, 90, 12, WATER_LIGHT, darker(POND, 0.2), 3)
    for x, y, r in ((30, 160, 9), (52, 138, 7), (180, 150, 10), (200, 128, 6), (160, 170, 7)):
        c.circle(x, y, r, WATER_LIGHT, darker(POND, 0.3), 2)
    for side in (-1, 1):  # stretched back legs
        c.line([(110 + side * 30, 120), (110 + side * 62, 150), (110 + side * 78, 176)], 0x58B947, 14)
    frog(c, 110, 88, 52)
    for side in (-1, 1):  # front legs reaching up
        c.line([(110 + side * 40, 84), (110 + side * 70, 50)], 0x58B947, 12)


def reeds(c):
    """Page 2: reeds and bulrushes at the pond's left edge."""
    for i, x in enumerate((30, 70, 110, 150, 180)):
        top = 40 + (i % 3) * 30
        c.line([(x, 260), (x + 6, top)], LEAF_DARK, 6)
        if i % 2 == 0:
            c.rounded(x - 2, top - 10, 16, 50, 8, 0x8B5A2B, INK, 2)
        else:
            leaf(c, x + 4, top + 60, 60, -1.2)


def lily_pads(c):
    """Page 2: lily pads floating on the pond, one with a flower."""
    for x, y, r in ((40, 34, 32), (110, 28, 26), (170, 38, 24)):
        c.ellipse(x, y, r, r * 0.45, 0x4FA64A, INK, 2)
        c.line([(x, y), (x + r * 0.8, y - r * 0.15)], INK, 2)
    c.circle(110, 20, 9, 0xF7A1C4, INK, 2)
    c.circle(110, 20, 4, SUN)


def shiny_stones(c):
    """Page 2: the three shiny stones Pip and Dot counted."""
    for i, (x, colour) in enumerate(((30, 0xB8C4CC), (80, 0xC7B8E0), (130, 0xB8D8C4))):
        c.ellipse(x, 36 - i * 2, 24, 16, colour, INK, 3)
        c.ellipse(x - 8, 28 - i * 2, 7, 4, 0xFFFFFF)
        shapes.star(c, x + 14, 16 - i * 2, 7, colour=0xFFF3B0, face=False)


def flower_bush(c):
    """Page 2: a round flowering bush on the far bank."""
    for x, y, r in ((60, 110, 56), (130, 90, 66), (190, 115, 48)):
        c.circle(x, y, r, LEAF, LEAF_DARK, 3)
    for x, y in ((50, 90), (110, 60), (150, 110), (190, 90), (90, 130), (170, 60)):
        for k in range(5):
            a = k * 2 * math.pi / 5
            c.circle(x + math.cos(a) * 7, y + math.sin(a) * 7, 6, 0xFFFFFF, INK, 1)
        c.circle(x, y, 5, SUN)


def branch(c):
    """Page 2: a leafy branch reaching in at the top right."""
    c.line([(316, 10), (200, 40), (90, 70), (20, 60)], 0x8B5A2B, 12)
    for k, x in enumerate(range(40, 300, 36)):
        y = 70 - x * 0.18
        leaf(c, x, y, 44, 1.2 if k % 2 else -1.6)


def pebbles(c):
    """Page 2: pebbles at the bottom of the page."""
    for x, y, rx, colour in ((40, 90, 34, 0xB8C4CC), (100, 100, 26, 0xA9B4C2), (150, 86, 30, 0xC9B48A),
                             (210, 104, 22, 0xB8C4CC), (250, 92, 18, 0xA9B4C2)):
        c.ellipse(x, y, rx, rx * 0.6, colour, INK, 3)
        c.ellipse(x - rx * 0.3, y - rx * 0.25, rx * 0.25, rx * 0.12, 0xFFFFFF, alpha=0.8)


def grass_tufts(c):
    """Page 2: grass tufts and a little flower at the bottom right."""
    for x in (30, 90, 160, 230):
        for k in range(-2, 3):
            c.line([(x, 128), (x + k * 14, 70 - abs(k) * 10)], LEAF_DARK if k % 2 else LEAF, 6)
    c.line([(120, 128), (124, 40)], LEAF_DARK, 4)
    c.circle(124, 36, 14, BERRY, INK, 2)
    c.circle(124, 36, 5, SUN)


def sleepy_song(c):
    """Page 3: the sleepy song's notes drifting up over the friends, and two fireflies."""
    for x, y, s in ((60, 130, 1.0), (170, 80, 0.8), (300, 110, 1.1), (420, 50, 0.9)):
        c.ellipse(x, y, 13 * s, 10 * s, NOTE, INK, 2)
        c.line([(x + 12 * s, y), (x + 12 * s, y - 48 * s)], INK, 3)
        c.line([(x + 12 * s, y - 48 * s), (x + 28 * s, y - 36 * s)], INK, 3)
    for x, y in ((230, 150), (480, 130)):
        c.glow(x, y, 22, SUN, 0.7)
        c.circle(x, y, 5, NOTE)


# (page, file) -> (x, y, width, height, drawing)
OVERLAYS = {
    ("Page01", "Rock_OverLay.png"): (60, 570, 120, 90, glow_stone),
    ("Page01", "Big_Rock_Overlay.png"): (1080, 472, 260, 232, boulder),
    ("Page01", "Bed_Overlay.png"): (461, 470, 260, 84, leaf_bed),
    ("Page01", "Wall_Overlay.png"): (110, 0, 200, 215, vine),
    ("Page02", "sImg_Jorv.png"): (790, 340, 220, 200, jumping_frog),
    ("Page02", "sImg_Wall_Overlay.png"): (100, 300, 200, 262, reeds),
    ("Page02", "sImg_Shelf.png"): (560, 496, 200, 62, lily_pads),
    ("Page02", "sImg_Xylophone_Frame.png"): (380, 490, 160, 58, shiny_stones),
    ("Page02", "sImg_Fireplace_Overlay.png"): (1060, 350, 250, 170, flower_bush),
    ("Page02", "sImg_Top_Rock_Overlay.png"): (1050, 0, 316, 130, branch),
    ("Page02", "sImg_Bottom_Rocks.png"): (40, 640, 280, 128, pebbles),
    ("Page02", "sImg_Bottom_Popper_Overlay.png"): (1060, 640, 270, 128, grass_tufts),
    ("Page03", "sImg_Washer_Overlay.png"): (380, 240, 520, 180, sleepy_song),
}


def overlay(page_name, file_name):
    """The overlay picture `file_name` of a page, drawn on a transparent picture of its own size."""
    _, _, w, h, draw = OVERLAYS[(page_name, file_name)]
    c = Canvas(w, h)
    draw(c)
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
    # The background picture is loaded into this holder, which covers the art area; the overlay
    # pictures go into holders above it, each placed where its picture belongs.
    scene.add(E("instance", name=page["holder"], symbol="Holder", x=ART_X, y=0))
    for file_name, holder in page["overlays"]:
        x, y = OVERLAYS[(name, file_name)][:2]
        scene.add(E("instance", name=holder, symbol="Holder", x=ART_X + x, y=y))
    # The animated props above the still pictures; colliders, tap targets, sparkle spots and the
    # particle holder on top.
    symbols, prop_children, top_children = props.scene_parts(name)
    scene.add(*prop_children)
    scene.add(*top_children)
    for symbol in symbols:
        lib.add(symbol)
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
    write_library(scene_library(page), path, header_comment)
