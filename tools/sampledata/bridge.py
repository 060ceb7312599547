"""The bridge game's data, for the second data folder: the scene, the background and the four rounds'
bridge overlays, the tray shapes and their dotted gaps, the spark of the fireworks, the three
vehicles' frame sheets, and the sounds (the intro and the shape names spoken by espeak-ng, the
pick-up, placing, vehicle, fireworks and praise sounds). The celebration dancers and the game's music
are the radish game's, which whack.py writes into both data folders.

The shapes fit the game's round table: squares and right-angled triangles are 133 x 133, the
equilateral triangles 133 wide and 115 high, each drawn from its top-left corner. The two halves of
a square are rightTri1 with rightTri2 and rightTri3 with rightTri4; a dotted gap is drawn in the
shape of the piece that fills it (Dotted_RightTri_2 takes rightTri3, Dotted_RightTri_3 rightTri2)."""

import math

from . import atlas, audio, shapes
from .bridge_files import FIREWORKS, FOLDER, SCENE, SOUNDS
from .canvas import Canvas, darker, lighter
from .shapes import INK, WHITE
from .texts import E, write_library

SIDE = 133              # squares and right-angled triangles; the width of the equilateral ones
TRI_H = 115             # height of the equilateral triangles
ART_W, ART_H = 1366, 768
ART_X = -171            # the scene lies at the art area's left edge

SQUARE_COLOUR = 0xF28C3A
TRIANGLE_COLOUR = 0x4BA8E8
RIGHT_COLOUR = 0x7BC950
ROCK = 0xC19A6B
GRASS = 0x6CC551
PLANK = 0x9A6A3A

# name: (outline in a w x h box, w, h, colour or None for a dotted gap)
def _up(w, h):
    return [(w / 2, 0), (w, h), (0, h)]


def _down(w, h):
    return [(0, 0), (w, 0), (w / 2, h)]


def _square(w, h):
    return [(0, 0), (w, 0), (w, h), (0, h)]


RIGHT = {
    1: lambda w, h: [(0, 0), (w, 0), (0, h)],   # right angle top left
    2: lambda w, h: [(w, 0), (w, h), (0, h)],   # bottom right: a ramp up to the right
    3: lambda w, h: [(0, 0), (w, 0), (w, h)],   # top right
    4: lambda w, h: [(0, 0), (0, h), (w, h)],   # bottom left: a ramp down to the right
}

PIECES = {
    "square": (_square, SIDE, SIDE, SQUARE_COLOUR),
    "triangleUp": (_up, SIDE, TRI_H, TRIANGLE_COLOUR),
    "triangleDown": (_down, SIDE, TRI_H, TRIANGLE_COLOUR),
    "rightTri1": (RIGHT[1], SIDE, SIDE, RIGHT_COLOUR),
    "rightTri2": (RIGHT[2], SIDE, SIDE, RIGHT_COLOUR),
    "rightTri3": (RIGHT[3], SIDE, SIDE, RIGHT_COLOUR),
    "rightTri4": (RIGHT[4], SIDE, SIDE, RIGHT_COLOUR),
    "Dotted_Square": (_square, SIDE, SIDE, None),
    "Dotted_Triangle": (_up, SIDE, TRI_H, None),
    "Dotted_Triangle2": (_down, SIDE, TRI_H, None),
    "Dotted_RightTri_1": (RIGHT[1], SIDE, SIDE, None),
    "Dotted_RightTri_2": (RIGHT[3], SIDE, SIDE, None),
    "Dotted_RightTri_3": (RIGHT[2], SIDE, SIDE, None),
}

# Each round's bridge ends: overlay y, left cliff's edge and top, right cliff's edge and top (scene).
ROUNDS = {
    1: (382, 556, 410, 822, 410),
    2: (358, 440, 410, 972, 410),
    3: (246, 382, 378, 1045, 378),
    4: (356, 344, 548, 1141, 414),
}


def _inset(points, by):
    cx = sum(p[0] for p in points) / len(points)
    cy = sum(p[1] for p in points) / len(points)
    out = []
    for x, y in points:
        dx, dy = x - cx, y - cy
        d = math.hypot(dx, dy) or 1.0
        out.append((x - dx / d * by, y - dy / d * by))
    return out


def piece(name):
    """A tray piece (solid, with a bevel) or its dotted gap."""
    outline, w, h, colour = PIECES[name]
    c = Canvas(w, h)
    points = _inset(outline(w, h), 3)
    if colour is None:
        c.polygon_path(points)
        c.fill(WHITE, alpha=0.35)
        c.cr.set_dash([11, 8])
        c.polygon_path(points)
        c.cr.set_source_rgba(0.17, 0.17, 0.25, 0.9)
        c.cr.set_line_width(4)
        c.cr.stroke()
        c.cr.set_dash([])
    else:
        c.polygon_path(points)
        c.fill(colour, INK, 4)
        c.polygon_path(_inset(outline(w, h), 16))
        c.fill(lighter(colour, 0.35), alpha=0.7)
    return c.image()


def background():
    c = Canvas(ART_W, ART_H)
    c.rect(0, 0, ART_W, ART_H, 0xBFE8FF)
    c.cr.rectangle(0, 0, ART_W, 520)
    c.fill_vertical(0x7CC8F5, 0xDFF4FF, 0, 520)
    c.glow(1180, 110, 110, 0xFFF3B0, 0.9)
    c.circle(1180, 110, 48, 0xFFE066, 0xF2C230, 4)
    for x, y, s in ((180, 120, 1.0), (520, 80, 0.8), (860, 150, 1.1)):
        for dx, dy, r in ((0, 0, 38), (40, -14, 46), (86, 0, 36)):
            c.circle(x + dx * s, y + dy * s, r * s, WHITE, alpha=0.9)
    c.polygon_path([(0, 560), (240, 430), (470, 540), (700, 420), (960, 530), (1200, 440), (1366, 520),
                    (1366, 768), (0, 768)])
    c.fill(0xA9D8A0)
    c.rect(0, 690, ART_W, 78, 0x4AA3DF)
    for x in range(40, ART_W, 150):
        c.line([(x, 720), (x + 60, 720)], WHITE, 4, alpha=0.6)
    return c.image()


def overlay(n):
    """Round n's cliffs and road, drawn from the overlay's own y."""
    oy, left, left_top, right, right_top = ROUNDS[n]
    h = ART_H - oy
    c = Canvas(ART_W, h)
    lt, rt = left_top - oy, right_top - oy
    cliffs = [
        (0, left, lt, [(0, lt), (left, lt), (left - 10, lt + 90), (left + 4, lt + 200), (left - 30, h), (0, h)]),
        (right, ART_W, rt, [(right, rt), (ART_W, rt), (ART_W, h), (right + 30, h), (right - 4, rt + 200),
                            (right + 10, rt + 90)]),
    ]
    for x0, x1, t, points in cliffs:
        c.polygon_path(points)
        c.fill(ROCK, INK, 4)
        for i, (sx, sy) in enumerate(((0.3, 60), (0.65, 130), (0.45, 210))):
            c.ellipse(x0 + (x1 - x0) * sx, t + sy, 30 + 8 * i, 12, darker(ROCK, 0.15))
        c.rect(x0, t - 14, x1 - x0, 16, GRASS)
        c.line([(x0, t + 2), (x1, t + 2)], PLANK, 5)
    if n == 1:  # a stone pier under the square
        c.rounded(623 + 8, 660 - oy, SIDE - 16, h - (660 - oy) + 20, 10, 0xA7A7B0, INK, 4)
    return c.image()


def spark():
    c = Canvas(56, 56)
    c.glow(28, 28, 28, WHITE, 0.95)
    c.star_path(28, 28, 24, 9, 4)
    c.fill(WHITE)
    return c.image()


def instructions():
    c = Canvas(400, 130)
    c.rounded(4, 4, 392, 122, 26, WHITE, INK, 4, alpha=0.94)
    c.text("Drag each shape", 200, 44, 36, INK)
    c.text("into its gap!", 200, 90, 36, 0x2E7BC6)
    return c.image()


# cart colour, driver colour, driver's ears, height: each stands on the road from where the round
# places it (Pokkel1 in round 2, Pokkel2 on round 4's left cliff, Pokkel3 in rounds 1 and 3).
VEHICLES = {"Pokkel1": (0xF2A03D, 0xE85D75, "round", 130), "Pokkel2": (0x6CC551, 0x6A5ACD, "pointy", 93),
            "Pokkel3": (0x9B6BD6, 0xF2C230, "round", 113)}


def vehicle_frame(body, driver, ears, height, i):
    """One of eight frames of a cart driven by a crew member, its wheels turning, its body bobbing."""
    k = height / 130.0
    c = Canvas(int(round(160 * k)), height)
    c.cr.scale(k, k)
    bob = 2 if i % 2 else 0
    shapes.creature(c, 82, 44 + bob, 22, driver, ears)
    c.rounded(18, 58 + bob, 124, 42, 14, body, INK, 4)
    c.rounded(26, 64 + bob, 108, 10, 5, lighter(body, 0.4))
    c.line([(138, 62 + bob), (150, 40 + bob)], INK, 3)
    c.polygon_path([(150, 40 + bob), (150, 26 + bob), (132, 33 + bob)])
    c.fill(0xE84855, INK, 2)
    for cx in (46, 116):
        c.circle(cx, 106, 21, 0x4A4A58, INK, 4)
        c.circle(cx, 106, 8, 0xD0D0D8)
        for k in range(3):
            a = (i * 15 + k * 60) * math.pi / 180
            c.line([(cx - 15 * math.cos(a), 106 - 15 * math.sin(a)), (cx + 15 * math.cos(a), 106 + 15 * math.sin(a))],
                   0xD0D0D8, 3)
    return c.image()


# --- scene -------------------------------------------------------------------------------------

def scene_library():
    lib = E("library")
    lib.add(E("symbol", name="Holder"))
    cover = E("symbol", name="Cover")
    cover.add(E("shape").add(E("fill", color="#1B2440"), E("rect", x=0, y=0, width=ART_W, height=ART_H)))
    lib.add(cover)
    note = E("symbol", name="Instructions")
    note.add(E("bitmap", src="../../" + FOLDER + "Instructions.png"))
    lib.add(note)
    dancers = E("symbol", name="Dancers")
    for k in range(5):  # each rises 360 to stand along the bottom
        dancers.add(E("instance", name="Dancer%d_MC" % (k + 1), symbol="Holder", x=300 + k * 170, y=560 + 360))
    lib.add(dancers)
    scene = E("symbol", name="BridgeGame_Scene")
    scene.add(E("instance", name="Background_MC", symbol="Holder"))
    scene.add(E("instance", name="Overlay", symbol="Holder"))
    for i in range(1, 14):
        scene.add(E("instance", name="Outline_%d" % i, symbol="Holder", y=1000, **{"class": "Placeholder"}))
    for name in ("Pokkel1", "Pokkel2", "Pokkel3"):
        scene.add(E("instance", name=name, symbol="Holder", y=1000))
    for i in range(1, 9):
        scene.add(E("instance", name="shape%d" % i, symbol="Holder", y=1000, **{"class": "Placeholder"}))
    scene.add(E("instance", name="INSTRUCTIONS", symbol="Instructions", x=200, y=570))
    # Firework places are given in the 1024 x 768 movie's coordinates.
    scene.add(E("instance", name="FireWorksContainer", symbol="Holder", x=-ART_X))
    scene.add(E("instance", name="Dancers_MC", symbol="Dancers"))
    scene.add(E("instance", name="FADE", symbol="Cover", alpha=0))
    lib.add(scene)
    top = E("symbol", name="BridgeGame")
    top.add(E("instance", name="scene_mc", symbol="BridgeGame_Scene", x=ART_X))
    lib.add(top)
    return lib


# --- sounds ------------------------------------------------------------------------------------

def motor(seconds, pitch, seed):
    """A little engine: putters at 9 a second, a gentle rise in pitch, two horn toots at the start."""
    tracks = [(0.0, audio.tone(523.25, 0.16, 8, audio.BRASS), 0.5), (0.22, audio.tone(659.25, 0.22, 7, audio.BRASS), 0.5)]
    n = int(seconds * 9)
    for k in range(n):
        f = pitch * (1 + 0.25 * k / max(1, n))
        tracks.append((k / 9.0, audio.tone(f, 0.1, 30, ((1, 1.0), (2, 0.5), (3, 0.3)), 0.003), 0.45))
    tracks.append((0.0, audio.swish(seconds, seed, 300, 500), 0.15))
    return audio.fade_out(audio.normalise(audio.mix(*tracks), 0.8), 0.3)


def fireworks():
    """Eight launches 0.2 s apart: a rising whistle, then a crackle."""
    tracks = []
    for k in range(8):
        t = k * 0.2
        tracks.append((t, audio.tone(900 + 60 * k, 0.3, 4, audio.SOFT, 0.01, glide_to=1800 + 60 * k), 0.2))
        tracks.append((t + 0.3, audio.swish(0.5, 40 + k, 6000, 1500), 0.9))
    return audio.fade_out(audio.normalise(audio.mix(*tracks)), 0.2)


SPOKEN = [
    ("INTRO.mp3", "Pokkel and friends need a bridge! Drag each shape from the top into the gap where it fits."),
    ("Triangles/EQUALATERAL TRIANGLE_A.mp3", "Equilateral triangle"),
    ("Triangles/RIGHT ANGLED TRIANGLE_A.mp3", "Right angled triangle"),
    ("Triangles/SQUARE_C.mp3", "Square"),
    ("GREAT JOB_B.mp3", "Great job! You built the bridge!"),
]


def sounds():
    """(path, samples, kbps) of every sound of the game."""
    out = [(SOUNDS + name, audio.normalise(audio.speak(text), 0.8), 24) for name, text in SPOKEN]
    out += [
        (SOUNDS + "pick up piece.mp3", audio.fade_out(audio.normalise(
            audio.tone(660, 0.16, 16, audio.SOFT, 0.003, glide_to=990))), 32),
        (SOUNDS + "correct shape in place.mp3", audio.fade_out(audio.normalise(
            audio.chord_run([783.99, 987.77, 1174.7], 0.06, 0.4, 8))), 32),
        (SOUNDS + "pokel vehicle 1, 3.mp3", motor(3.2, 110, 51), 32),
        (SOUNDS + "pokel vehicle 2.mp3", motor(3.2, 92, 52), 32),
        (SOUNDS + "pokel vehicle 4.mp3", motor(6.7, 100, 53), 32),
        (FIREWORKS, fireworks(), 32),
    ]
    return out


def write(w, save_png, header_comment):
    """Writes every file of the bridge game through the generator's writer."""
    save_png(background(), w.path(FOLDER + "BG.png"), colours=96)
    for n in ROUNDS:
        save_png(overlay(n), w.path(FOLDER + "LV%d_OL.png" % n), colours=64)
    for name in PIECES:
        save_png(piece(name), w.path(FOLDER + "Shapes/%s.png" % name), colours=32)
    save_png(spark(), w.path(FOLDER + "FirePart.png"), colours=32)
    save_png(instructions(), w.path(FOLDER + "Instructions.png"), colours=64)
    for name, (body, driver, ears, height) in VEHICLES.items():
        frames = {str(i + 1): vehicle_frame(body, driver, ears, height, i) for i in range(8)}
        atlas.build(frames, w.path(FOLDER + name + ".png"), w.path(FOLDER + name + ".json"), width=660,
                    colours=128, save=save_png)
    write_library(scene_library(), w.path(SCENE), header_comment)
    for path, samples, kbps in sounds():
        audio.encode_mp3(samples, w.path(path), kbps=kbps)
