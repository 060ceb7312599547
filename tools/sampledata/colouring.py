"""The colouring book's data: line-art pages with their regions, the HUD pictures, the tools' sheets,
the scene with the region clips, and the three interface sounds.

Everything lives under images/pages/Coloring/ (pictures and XML rectangle sheets),
scenes/pages/Coloring_Book.xml (the scene and the clips Z_Page_<n>) and sounds/interface/.
A page's regions are vector shapes: each is a list of figures in canvas space (1366 x 768), the first
one its outline and the others holes cut from it (even-odd), so the regions of a page do not overlap.
The line art is the outline of every figure, drawn once from the same geometry."""

import math
import random

from . import audio, shapes
from .canvas import Canvas, darker, lighter
from .shapes import INK, WHITE
from .texts import E, write_library

from .colouring_files import FOLDER, SCENE
CANVAS_W, CANVAS_H = 1366, 768
ART_X = -171

# The 25 paint colours, in strip order.
COLOURS = [0xEF3A43, 0xEC5C46, 0xFFB955, 0xFDE073, 0xFFAD95, 0xE19AA4, 0xFEBAE3, 0xE96AA4, 0xE444BD,
           0xD893E8, 0xBF99D4, 0x7876B6, 0x5E7BBD, 0x809CD1, 0xA8DEF2, 0x33C1E5, 0xADFEDD, 0x23806D,
           0x60BEA8, 0x98D967, 0x70DF70, 0xFFFFFF, 0xB3B1A3, 0x000215, 0xAD6C29]

PANEL = 0x5B8FD6
PANEL_DARK = 0x3A63A8
PAPER = 0xFFF6E0


# --- the pages ---------------------------------------------------------------------------------

def rect(x, y, w, h):
    return ("rect", x, y, w, h)


def circle(cx, cy, r):
    return ("circle", cx, cy, r)


def ellipse(cx, cy, rx, ry):
    return ("ellipse", cx, cy, rx, ry)


def poly(*points):
    return ("poly", list(points))


def bbox(fig):
    kind = fig[0]
    if kind == "rect":
        _, x, y, w, h = fig
        return x, y, x + w, y + h
    if kind == "circle":
        _, cx, cy, r = fig
        return cx - r, cy - r, cx + r, cy + r
    if kind == "ellipse":
        _, cx, cy, rx, ry = fig
        return cx - rx, cy - ry, cx + rx, cy + ry
    xs = [p[0] for p in fig[1]]
    ys = [p[1] for p in fig[1]]
    return min(xs), min(ys), max(xs), max(ys)


def house_page():
    house = [(380, 300), (640, 130), (900, 300), (860, 300), (860, 560), (420, 560), (420, 300)]
    return [
        [circle(1150, 150, 90)],                                         # sun
        [poly((380, 300), (640, 130), (900, 300))],                      # roof
        [rect(420, 300, 440, 260), rect(600, 420, 90, 140), rect(470, 350, 90, 80)],  # wall with door and window
        [rect(600, 420, 90, 140)],                                       # door
        [rect(470, 350, 90, 80)],                                        # window
        [rect(0, 560, CANVAS_W, CANVAS_H - 560)],                        # grass
        [rect(0, 0, CANVAS_W, 560), circle(1150, 150, 90), poly(*house)],  # sky
    ]


def fish_page():
    bubbles = [circle(300, 200, 40), circle(380, 110, 28), circle(250, 90, 20)]
    return [
        [ellipse(683, 384, 267, 170), circle(520, 340, 34), ellipse(700, 384, 40, 150)],  # body
        [circle(520, 340, 34)],                                          # eye
        [ellipse(700, 384, 40, 150)],                                    # stripe
        [poly((950, 384), (1150, 250), (1150, 518))],                    # tail
    ] + [[b] for b in bubbles] + [
        [rect(0, 0, CANVAS_W, CANVAS_H), ellipse(683, 384, 267, 170), poly((950, 384), (1150, 250), (1150, 518))]
        + bubbles,                                                       # sea
    ]


def flower_page():
    pot = poly((600, 470), (766, 470), (746, 600), (620, 600))
    return [
        [circle(683, 250, 70)],                                          # centre
        [circle(683, 250, 170), circle(683, 250, 70)],                   # petals
        [rect(673, 420, 20, 50)],                                        # stem
        [pot],                                                           # pot
        [rect(0, 600, CANVAS_W, CANVAS_H - 600)],                        # ground
        [rect(0, 0, CANVAS_W, 600), circle(683, 250, 170), rect(673, 420, 20, 50), pot],  # sky
    ]


PAGES = [house_page(), fish_page(), flower_page()]
# A colouring of each page for its thumbnail: one colour per region.
THUMB_COLOURS = [
    [0xFDE073, 0xEF3A43, 0xFFB955, 0xAD6C29, 0xA8DEF2, 0x70DF70, 0x33C1E5],
    [0xFFB955, 0xFFFFFF, 0xEF3A43, 0xEC5C46, 0xA8DEF2, 0xA8DEF2, 0xA8DEF2, 0x5E7BBD],
    [0xFDE073, 0xE444BD, 0x23806D, 0xAD6C29, 0x70DF70, 0xA8DEF2],
]


def figure_path(cr, fig, dx=0, dy=0):
    kind = fig[0]
    cr.new_sub_path()
    if kind == "rect":
        _, x, y, w, h = fig
        cr.rectangle(x + dx, y + dy, w, h)
    elif kind == "circle":
        _, cx, cy, r = fig
        cr.arc(cx + dx, cy + dy, r, 0, 2 * math.pi)
    elif kind == "ellipse":
        _, cx, cy, rx, ry = fig
        cr.save()
        cr.translate(cx + dx, cy + dy)
        cr.scale(rx, ry)
        cr.arc(0, 0, 1, 0, 2 * math.pi)
        cr.restore()
    else:
        pts = fig[1]
        cr.move_to(pts[0][0] + dx, pts[0][1] + dy)
        for p in pts[1:]:
            cr.line_to(p[0] + dx, p[1] + dy)
        cr.close_path()


def line_art(regions):
    """The drawing's lines: every figure's outline in ink, on a transparent 1366 x 768 picture."""
    c = Canvas(CANVAS_W, CANVAS_H)
    cr = c.cr
    for region in regions:
        for fig in region:
            figure_path(cr, fig)
    cr.set_source_rgba(0x2B / 255.0, 0x2B / 255.0, 0x40 / 255.0, 1)
    cr.set_line_width(7)
    cr.stroke()
    return c.image()


def coloured(regions, colours, scale=1.0):
    import cairo
    w, h = int(CANVAS_W * scale), int(CANVAS_H * scale)
    c = Canvas(w, h, background=0xFFFFFF)
    cr = c.cr
    cr.scale(scale, scale)
    cr.set_fill_rule(cairo.FILL_RULE_EVEN_ODD)
    # Paint from the last region (the background) to the first, so holes show what lies in them.
    for region, colour in reversed(list(zip(regions, colours))):
        for fig in region:
            figure_path(cr, fig)
        cr.set_source_rgba(((colour >> 16) & 255) / 255.0, ((colour >> 8) & 255) / 255.0, (colour & 255) / 255.0, 1)
        cr.fill()
    for region in regions:
        for fig in region:
            figure_path(cr, fig)
    cr.set_source_rgba(0x2B / 255.0, 0x2B / 255.0, 0x40 / 255.0, 1)
    cr.set_line_width(7)
    cr.stroke()
    return c.image()


def shape_figure(fig, dx, dy):
    kind = fig[0]
    if kind == "rect":
        _, x, y, w, h = fig
        return E("rect", x=x - dx, y=y - dy, width=w, height=h)
    if kind == "circle":
        _, cx, cy, r = fig
        return E("circle", x=cx - dx, y=cy - dy, radius=r)
    if kind == "ellipse":
        _, cx, cy, rx, ry = fig
        return E("ellipse", x=cx - rx - dx, y=cy - ry - dy, width=2 * rx, height=2 * ry)
    pts = fig[1]
    d = "M %s %s " % (pts[0][0] - dx, pts[0][1] - dy) + " ".join(
        "L %s %s" % (p[0] - dx, p[1] - dy) for p in pts[1:]) + " Z"
    return E("path", d=d)


def region_symbol(n, regions):
    """Clip Z_Page_<n>: one shape per region, "P1", "P2", ..., placed at its top-left in canvas space."""
    sym = E("symbol", name="Z_Page_%d" % n)
    for i, region in enumerate(regions, 1):
        x0, y0, _, _ = bbox(region[0])
        shape = E("shape", name="P%d" % i, x=x0, y=y0)
        shape.add(E("fill", color="#000000"))
        for fig in region:
            shape.add(shape_figure(fig, x0, y0))
        sym.add(shape)
    return sym


# --- pictures of the HUD -----------------------------------------------------------------------

def button(size, colour, draw):
    c = Canvas(size, size)
    shapes.round_button(c, size / 2.0, size / 2.0, size / 2.0 - 3, colour)
    draw(c, size / 2.0, size / 2.0, size * 0.28)
    return c.image()


def hud_pictures():
    """(file under FOLDER, picture)."""
    out = []

    def icon(name, colour, draw, size=64):
        out.append((name, button(size, colour, draw)))

    def tools_icon(c, cx, cy, s):
        c.line([(cx - s, cy + s), (cx + s * 0.6, cy - s * 0.6)], 0x8B5A2B, s * 0.35)
        c.circle(cx + s * 0.75, cy - s * 0.75, s * 0.35, 0xE444BD, INK, 2)

    def page_icon(c, cx, cy, s):
        c.rounded(cx - s * 0.8, cy - s, s * 1.6, s * 2, 4, WHITE, INK, 2)
        c.line([(cx - s * 0.5, cy - s * 0.4), (cx + s * 0.5, cy - s * 0.4)], INK, 2)
        c.line([(cx - s * 0.5, cy + s * 0.2), (cx + s * 0.5, cy + s * 0.2)], INK, 2)

    def sticker_icon(c, cx, cy, s):
        shapes.star(c, cx, cy, s * 1.1, face=False)

    def exit_icon(c, cx, cy, s):
        shapes.arrow(c, cx, cy, s * 1.6, -1)

    def zoom_icon(sign):
        def draw(c, cx, cy, s):
            c.circle(cx - s * 0.2, cy - s * 0.2, s * 0.8, WHITE, INK, 3)
            c.line([(cx + s * 0.4, cy + s * 0.4), (cx + s, cy + s)], INK, 5)
            c.line([(cx - s * 0.6, cy - s * 0.2), (cx + s * 0.2, cy - s * 0.2)], INK, 3)
            if sign > 0:
                c.line([(cx - s * 0.2, cy - s * 0.6), (cx - s * 0.2, cy + s * 0.2)], INK, 3)
        return draw

    def undo_icon(c, cx, cy, s):
        c.arc_line(cx, cy + s * 0.2, s * 0.8, math.pi * 1.1, math.pi * 2.2, WHITE, 5)
        c.polygon_path([(cx - s * 1.1, cy - s * 0.2), (cx - s * 0.3, cy - s * 0.1), (cx - s * 0.9, cy + s * 0.6)])
        c.fill(WHITE)

    def bin_icon(c, cx, cy, s):
        c.rounded(cx - s * 0.7, cy - s * 0.6, s * 1.4, s * 1.7, 4, WHITE, INK, 2)
        c.rect(cx - s * 0.9, cy - s * 0.9, s * 1.8, s * 0.3, WHITE)

    def photo_icon(c, cx, cy, s):
        c.rounded(cx - s, cy - s * 0.6, s * 2, s * 1.4, 5, 0x444466, WHITE, 2)
        c.circle(cx, cy + s * 0.1, s * 0.45, WHITE, INK, 2)

    icon("Select.png", 0xFFB955, tools_icon)
    icon("Page.png", 0x70DF70, page_icon)
    icon("Recycle.png", 0xE444BD, sticker_icon)
    icon("Save.png", 0xEF3A43, exit_icon)
    icon("Zoom_In.png", 0x33C1E5, zoom_icon(1))
    icon("Zoom_Out.png", 0x33C1E5, zoom_icon(-1))
    icon("Undo.png", PANEL_DARK, undo_icon)
    icon("Full_Recycle.png", PANEL_DARK, bin_icon)
    icon("Photo.png", PANEL_DARK, photo_icon)
    icon("Sticker_Trash.png", 0x888899, bin_icon, 80)

    plate = Canvas(780, 170)
    plate.rounded(4, 4, 772, 200, 40, PAPER, PANEL_DARK, 6)
    out.append(("Plate.png", plate.image()))

    flap = Canvas(90, 540)
    flap.rounded(4, -40, 82, 576, 30, PANEL, PANEL_DARK, 5)
    out.append(("Flap.png", flap.image()))

    more = Canvas(90, 50)
    more.rounded(4, -20, 82, 66, 20, PANEL, PANEL_DARK, 4)
    more.polygon_path([(30, 14), (60, 14), (45, 34)])
    more.fill(WHITE)
    out.append(("More_BTN.png", more.image()))

    bar = Canvas(420, 24)
    bar.rounded(2, 4, 416, 16, 8, 0xDDD3BB, darker(0xDDD3BB, 0.3), 2)
    out.append(("Hud/Scaler_Bar.png", bar.image()))

    yes_no = Canvas(500, 260)
    yes_no.rounded(4, 4, 492, 252, 36, PAPER, PANEL_DARK, 6)
    yes_no.text("Clear the page?", 250, 70, 40, INK)
    shapes.round_button(yes_no, 150, 175, 50, 0x70DF70)
    yes_no.line([(125, 177), (145, 197), (180, 152)], WHITE, 10)
    shapes.round_button(yes_no, 350, 175, 50, 0xEF3A43)
    shapes.cross(yes_no, 350, 175, 36)
    out.append(("Yes_No.png", yes_no.image()))

    logo = Canvas(120, 120)
    logo.circle(60, 60, 56, WHITE, PANEL_DARK, 5)
    for i in range(8):
        a = i * math.pi / 4
        logo.circle(60 + 32 * math.cos(a), 60 + 32 * math.sin(a), 8, COLOURS[i * 3], INK, 1.5)
    out.append(("Loading.png", logo.image()))
    return out


# --- XML rectangle sheets ----------------------------------------------------------------------

def sheet(frames, gap=2):
    """Packs pictures side by side into one strip; returns (picture, XML text)."""
    from PIL import Image
    width = sum(f.width for f in frames) + gap * (len(frames) + 1)
    height = max(f.height for f in frames) + 2 * gap
    strip = Image.new("RGBA", (width, height), (0, 0, 0, 0))
    lines = ["<Sheet>"]
    x = gap
    for f in frames:
        strip.paste(f, (x, gap))
        lines.append('  <Frame x="%d" y="%d" width="%d" height="%d"/>' % (x, gap, f.width, f.height))
        x += f.width + gap
    lines.append("</Sheet>")
    return strip, "\n".join(lines) + "\n"


def brush_item(colour):
    c = Canvas(35, 120)
    c.rounded(11, 40, 13, 78, 6, 0xC89B6D, INK, 2)
    c.rect(10, 30, 15, 12, 0xB8B8C8)
    c.polygon_path([(10, 31), (25, 31), (20, 4), (15, 4)])
    c.fill(colour, INK, 2)
    return c.image()


def bucket_item(colour):
    c = Canvas(90, 90)
    c.polygon_path([(14, 30), (76, 30), (68, 84), (22, 84)])
    c.fill(0xD8D8E4, INK, 3)
    c.ellipse(45, 30, 31, 10, colour, INK, 3)
    c.arc_line(45, 30, 36, math.pi, 2 * math.pi, INK, 3)
    return c.image()


def chalk_item(colour):
    c = Canvas(35, 110)
    c.rounded(8, 10, 19, 96, 5, colour, darker(colour, 0.3), 2)
    c.rect(8, 60, 19, 30, lighter(colour, 0.4), alpha=0.6)
    return c.image()


def crayon_item(colour):
    c = Canvas(44, 120)
    c.rounded(10, 30, 24, 86, 4, colour, INK, 2)
    c.rect(10, 52, 24, 10, darker(colour, 0.3))
    c.polygon_path([(12, 31), (32, 31), (22, 4)])
    c.fill(colour, INK, 2)
    return c.image()


def spray_item(colour):
    c = Canvas(52, 120)
    c.rounded(8, 34, 36, 82, 8, colour, INK, 2)
    c.rect(18, 16, 16, 18, 0xB8B8C8)
    c.rect(22, 6, 8, 10, INK)
    return c.image()


def tool_pictures():
    """The tool chooser: paintbrush, crayon, chalk, spray, bucket (in that order), about 100 x 150."""
    out = []
    for draw in (brush_item, crayon_item, chalk_item, spray_item):
        from PIL import Image
        small = draw(0xE444BD)
        out.append(small.resize((small.width * 5 // 4, small.height * 5 // 4), Image.Resampling.LANCZOS))
    from PIL import Image
    b = bucket_item(0x33C1E5)
    out.append(b.resize((110, 110), Image.Resampling.LANCZOS))
    return out


def tips():
    """Draw_Brush: paintbrush, chalk, spray, crayon tips (white, shape in alpha)."""
    rng = random.Random(5)
    brush = Canvas(30, 30)
    brush.glow(15, 15, 15, WHITE, 1.0)
    brush.circle(15, 15, 9, WHITE)
    chalk = Canvas(24, 24)
    for _ in range(220):
        chalk.rect(rng.randrange(2, 22), rng.randrange(2, 22), 2, 2, WHITE, alpha=rng.uniform(0.2, 0.7))
    spray = Canvas(44, 44)
    for _ in range(90):
        a, r = rng.uniform(0, 2 * math.pi), 20 * math.sqrt(rng.random())
        spray.circle(22 + r * math.cos(a), 22 + r * math.sin(a), 1.2, WHITE, alpha=rng.uniform(0.4, 1))
    crayon = Canvas(22, 22)
    crayon.circle(11, 11, 10, WHITE, alpha=0.55)
    for y in range(2, 20, 3):
        crayon.line([(2, y), (20, y + 1)], WHITE, 1.2, alpha=0.6)
    return [brush.image(), chalk.image(), spray.image(), crayon.image()]


def previews():
    """Preview_Brush: what each tip lays, for the size bubble (brush, chalk, spray, crayon)."""
    out = []
    for t in tips():
        from PIL import Image
        c = Image.new("RGBA", (50, 50), (0, 0, 0, 0))
        big = t.resize((min(46, t.width * 2), min(46, t.height * 2)), Image.Resampling.BILINEAR)
        tinted = Image.new("RGBA", big.size, (0x2B, 0x2B, 0x40, 0))
        tinted.putalpha(big.getchannel("A"))
        c.paste(tinted, ((50 - big.width) // 2, (50 - big.height) // 2), tinted)
        out.append(c)
    return out


def reusables():
    """Hud/Reusables: 0 spare, 1 slider knob, 2 size bubble, 3 spare, 4 bucket glow, 5 eraser."""
    spare = Canvas(8, 8)
    knob = Canvas(40, 40)
    knob.circle(20, 20, 17, 0xFFB955, INK, 3)
    bubble = Canvas(90, 96)
    bubble.polygon_path([(35, 80), (55, 80), (45, 95)])
    bubble.fill(WHITE, INK, 3)
    bubble.circle(45, 45, 42, WHITE, INK, 3)
    glow = Canvas(110, 110)
    glow.glow(55, 55, 55, 0xFFF27A, 0.9)
    eraser = Canvas(40, 100)
    eraser.rounded(6, 30, 28, 66, 6, 0xFEBAE3, INK, 2)
    eraser.rounded(6, 6, 28, 30, 6, WHITE, INK, 2)
    return [spare.image(), knob.image(), bubble.image(), spare.image(), glow.image(), eraser.image()]


def sticker_pictures():
    out = []
    star = Canvas(120, 120)
    shapes.star(star, 60, 62, 56)
    out.append(star.image())
    heart = Canvas(120, 120)
    cr = heart.cr
    cr.move_to(60, 108)
    cr.curve_to(-10, 60, 20, 0, 60, 34)
    cr.curve_to(100, 0, 130, 60, 60, 108)
    cr.close_path()
    heart.fill(0xEF3A43, INK, 4)
    out.append(heart.image())
    buddy = Canvas(120, 120)
    shapes.creature(buddy, 60, 66, 38, 0x70DF70, ears="pointy")
    out.append(buddy.image())
    flower = Canvas(120, 120)
    for i in range(6):
        a = i * math.pi / 3
        flower.circle(60 + 30 * math.cos(a), 60 + 30 * math.sin(a), 22, 0xFEBAE3, INK, 3)
    flower.circle(60, 60, 20, 0xFDE073, INK, 3)
    out.append(flower.image())
    return out


def sheets():
    """(path under FOLDER without extension, frames)."""
    from PIL import Image
    thumbs = [coloured(regions, colours, 220.0 / CANVAS_W) for regions, colours in zip(PAGES, THUMB_COLOURS)]
    return [
        ("Tools", tool_pictures()),
        ("Brushes/Brushes", [brush_item(c) for c in COLOURS]),
        ("Brushes/Buckets", [bucket_item(c) for c in COLOURS]),
        ("Brushes/Chalks", [chalk_item(c) for c in COLOURS]),
        ("Brushes/Crayons", [crayon_item(c) for c in COLOURS]),
        ("Brushes/Sprays", [spray_item(c) for c in COLOURS]),
        ("Pages", thumbs),
        ("Stickers", sticker_pictures()),
        ("Sticker_Draw", sticker_pictures()),
        ("Hud/Reusables", reusables()),
        ("Tips/Draw_Brush", tips()),
        ("Tips/Preview_Brush", previews()),
    ]


# --- the scene ---------------------------------------------------------------------------------

def holder(name, x, y, **more):
    return E("instance", name=name, symbol="Holder", x=x, y=y, **more)


def hit_area(name, x, y, w, h):
    """An invisible rectangle that takes presses (drawn fully transparent)."""
    return E("shape", name=name, x=x, y=y).add(E("fill", color="#000000", alpha=0),
                                                E("rect", x=0, y=0, width=w, height=h))


def scene_library():
    lib = E("library")
    lib.add(E("symbol", name="Holder"))
    yes_no = E("symbol", name="YesNo_Box")
    yes_no.add(holder("Plate", -250, -130))
    yes_no.add(hit_area("Yes", -100, -5, 100, 100))
    yes_no.add(hit_area("No", 100, -5, 100, 100))
    lib.add(yes_no)
    extend = E("symbol", name="Extend_Panel")
    lib.add(extend)
    scene = E("symbol", name="Coloring_Book_Scene")
    scene.add(holder("Pages", ART_X, 0))
    scene.add(holder("Tools_Plate", 205, 598))
    scene.add(holder("Tools_Save", 45, 45))
    scene.add(holder("Tools_Tools", 45, 722))
    scene.add(holder("Tools_Page", 115, 722))
    scene.add(holder("Tools_Recycle", 185, 722))
    scene.add(holder("Tools_Zoom_Out", 0, 0))
    scene.add(holder("Tools_Zoom_In", 0, 0))
    scene.add(holder("Tools_Sticker_Trash", 0, 0))
    scene.add(E("instance", name="Tools_Extend", symbol="Extend_Panel", x=820, y=0))
    scene.add(E("instance", name="YesNo", symbol="YesNo_Box", x=512, y=-500))
    scene.add(holder("Loading_Logo", 512, 384))
    # The button corners of the HUD: presses there never paint, stickers dropped there go.
    for name, (x, y, w, h) in (("Color_Hud_Colision_1", (0, 686, 214, 82)), ("Color_Hud_Colision_2", (956, 686, 68, 82))):
        scene.add(hit_area(name, x, y, w, h))
    lib.add(scene)
    top = E("symbol", name="Coloring_Book")
    top.add(E("instance", name="scene_mc", symbol="Coloring_Book_Scene"))
    lib.add(top)
    for n, regions in enumerate(PAGES, 1):
        lib.add(region_symbol(n, regions))
    return lib


def sounds():
    """(path, samples) of the three interface sounds."""
    hud = audio.chord_run([880.0, 1318.5], 0.05, 0.22, 12)
    pick = audio.tone(1046.5, 0.12, 25, audio.SOFT, 0.002, glide_to=1568.0)
    camera = audio.mix((0, audio.swish(0.12, 31, 5000, 2000), 0.9), (0.1, audio.swish(0.18, 32, 3000, 800), 0.7))
    return [("sounds/interface/Coloring_HUD.mp3", hud), ("sounds/interface/Coloring_Pick.mp3", pick),
            ("sounds/interface/Coloring_Camera.mp3", camera)]


def write(w, save_png, header_comment):
    """Writes every file of the colouring book through the generator's writer."""
    for n, regions in enumerate(PAGES, 1):
        save_png(line_art(regions), w.path(FOLDER + "Coloring_Pages/Page_%d.png" % n), colours=16)
    for name, picture in hud_pictures():
        save_png(picture, w.path(FOLDER + name), colours=64)
    for name, frames in sheets():
        picture, xml = sheet(frames)
        save_png(picture, w.path(FOLDER + name + ".png"), colours=255)
        with open(w.path(FOLDER + name + ".xml"), "w", encoding="utf-8", newline="\n") as out:
            out.write(xml)
    write_library(scene_library(), w.path(SCENE), header_comment)
    for path, samples in sounds():
        audio.encode_mp3(audio.fade_out(audio.normalise(samples)), w.path(path), kbps=32)
