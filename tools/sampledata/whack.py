"""The whack-a-radish game: its scene, page atlas, sheets, the celebration dancers and its sounds.

Nine holes in three rows. Each row's overlay picture is the ground in front of that row (it hides a
radish or decoy resting in its hole, and holds the next row's holes), so the scene stacks, per row,
the radish and decoy clips and then the row's overlay. The clips share one 66-frame timeline: frame 1
is the empty hole (a stop), "start" is frame 2, the occupant rises until frame 11, stays up to frame
50, sinks by frame 63 and is gone from frame 64 on, where the game sends it back to frame 1.
"""

import math
import os

from . import atlas, audio
from .canvas import Canvas, darker, lighter
from .props import creature
from .shapes import INK
from .texts import E, write_library

FOLDER = "images/pages/WhackaRaddish/"
SHARED = "images/games/"
SOUNDS = "sounds/games/WhackaRaddish/"
MUSIC = "sounds/music/GlimmetRockTheme.mp3"
SCENE = "scenes/pages/WhackaRaddish.xml"
OWNED_FOLDERS = ["images/pages/WhackaRaddish", "images/games", "sounds/games/WhackaRaddish"]
DANCERS = [("LIRRA_CELEBRATE", 0xB58CD8), ("ZEV_CELEBRATE", 0x7BC96F), ("MOSSUP_CELEBRATE", 0x5FB247),
           ("JORV_CELEBRATE", 0xF2A541), ("FENNICK_CELEBRATE", 0xE8823A)]

ART_X, ART_W, ART_H = -171, 1366, 768
LINES = [330, 470, 610]               # the rows' hole centre lines (design y)
COLUMNS = [[312, 512, 712], [262, 512, 762], [212, 512, 812]]  # hole centres per row
HOLE_RX, HOLE_RY = 80, 26
OCCUPANT_W = 100                      # radish and decoy pictures
REST_Y, UP_Y = HOLE_RY + 6, -92       # the actor's top inside its clip, down and up
GROUND, GROUND_DARK, HOLE, HOLE_RIM = 0x7CC35A, 0x5E9E43, 0x3B2A1E, 0x8A5A34
TIMELINE = 66
NUMBERS = 20
INTRO_TEXT = "Tap the radishes, and count with me to twenty!"


# --- pictures ------------------------------------------------------------------------------------

def _hole(c, cx, cy):
    c.ellipse(cx, cy, HOLE_RX + 6, HOLE_RY + 5, HOLE_RIM)
    c.ellipse(cx, cy, HOLE_RX, HOLE_RY, HOLE)


def _tufts(c, y0, y1, seed):
    noise = audio.Noise(seed)
    for _ in range(18):
        x = (noise.next() + 1) / 2 * ART_W
        y = y0 + (noise.next() + 1) / 2 * (y1 - y0)
        for dx in (-6, 0, 6):
            c.line([(x + dx, y), (x + dx * 1.6, y - 12)], GROUND_DARK, 3)


def background():
    """Sky, hills and the ground with the first row's holes; 1366 x 768, its left edge the art area's."""
    c = Canvas(ART_W, ART_H)
    c.rect(0, 0, ART_W, 300, 0x8FD3F4)
    c.cr.rectangle(0, 0, ART_W, 300)
    c.fill_vertical(0x6EC1EE, 0xC9ECFA, 0, 300)
    c.circle(800 - ART_X, 150, 40, 0xFFE066)
    for cx, r, colour in ((250, 260, 0x9BD58A), (760, 320, 0x8CCB7A), (1240, 280, 0x9BD58A)):
        c.ellipse(cx, 300, r, 110, colour)
    c.rect(0, LINES[0] - 60, ART_W, ART_H, GROUND)
    _tufts(c, LINES[0] - 50, LINES[0] - 30, 5)
    for cx in COLUMNS[0]:
        _hole(c, cx - ART_X, LINES[0])
    return c.image()


def row_overlay(row):
    """The ground in front of row `row` (0 to 2): its top follows the holes' front rims; it holds
    the next row's holes. Placed at (art left, row line - hole height)."""
    top = LINES[row] - HOLE_RY - 6
    bottom = LINES[row + 1] + 170 if row < 2 else ART_H
    c = Canvas(ART_W, bottom - top)
    line = LINES[row] - top
    # The outline: flat on the hole line, dipping along each hole's lower rim.
    points = [(0, line)]
    for cx in COLUMNS[row]:
        x0 = cx - ART_X
        for k in range(0, 41):
            a = math.pi * k / 40.0
            points.append((x0 - (HOLE_RX + 6) * math.cos(a), line + (HOLE_RY + 5) * math.sin(a)))
    points += [(ART_W, line), (ART_W, c.height), (0, c.height)]
    c.polygon_path(points)
    c.fill(GROUND)
    for cx in COLUMNS[row]:
        x0 = cx - ART_X
        c.cr.new_sub_path()
        c.cr.save()
        c.cr.translate(x0, line)
        c.cr.scale(HOLE_RX + 6, HOLE_RY + 5)
        c.cr.arc(0, 0, 1, 0.05 * math.pi, 0.95 * math.pi)
        c.cr.restore()
        c.cr.set_source_rgb(*[v / 255.0 for v in (138, 90, 52)])
        c.cr.set_line_width(7)
        c.cr.stroke()
    _tufts(c, line + HOLE_RY + 14, c.height - 10 if row == 2 else line + 120, 11 + row)
    if row < 2:
        for cx in COLUMNS[row + 1]:
            _hole(c, cx - ART_X, LINES[row + 1] - top)
    return c.image()


def radish():
    c = Canvas(OCCUPANT_W, 130)
    leaf = 0x4CAF50
    for angle in (-0.5, 0, 0.5):
        c.cr.save()
        c.cr.translate(50, 40)
        c.cr.rotate(angle)
        c.ellipse(0, -20, 11, 24, leaf, darker(leaf, 0.35), 2)
        c.cr.restore()
    c.cr.move_to(50, 128)
    c.cr.curve_to(30, 110, 8, 90, 14, 66)
    c.cr.curve_to(20, 36, 80, 36, 86, 66)
    c.cr.curve_to(92, 90, 70, 110, 50, 128)
    c.cr.close_path()
    c.fill(0xE0417A, INK, 3)
    c.ellipse(34, 62, 8, 12, lighter(0xE0417A, 0.5))
    for dx in (-14, 14):
        c.circle(50 + dx, 74, 6, 0xFFFFFF, INK, 1.5)
        c.circle(50 + dx, 75, 3, INK)
    c.arc_line(50, 84, 11, 0.2 * math.pi, 0.8 * math.pi, INK, 3)
    return c.image()


def page_atlas_frames():
    frames = {"BG": background(), "Radish": radish()}
    for row in range(3):
        frames["Row_%d_OL" % (row + 1)] = row_overlay(row)
    return frames


def popper_frames():
    """The decoy, a grey stone creature: frame 0 standing, then a dizzy wobble, back to standing."""
    frames = []
    count = 10
    for i in range(count):
        c = Canvas(OCCUPANT_W, 130)
        t = i / float(count - 1)
        wobble = 0 if i in (0, count - 1) else math.sin(t * 4 * math.pi) * 0.35
        c.cr.save()
        c.cr.translate(50, 120)
        c.cr.rotate(wobble)
        c.cr.translate(-50, -120)
        creature(c, 50, 78, 40, 0x9AA3AD, eyes=1.0 if i in (0, count - 1) else 0.0,
                 mouth=0.6 * abs(math.sin(t * math.pi)), belly=False)
        c.cr.restore()
        if 0 < i < count - 1:
            for k in range(3):
                a = t * 6 + k * 2.1
                c.star_path(50 + 34 * math.cos(a), 28 + 10 * math.sin(a), 8, 3.5)
                c.fill(0xFFE066, INK, 1.5)
        frames.append(c.image())
    return frames


def impact_frames():
    """A star burst, empty on its first and last frames (the sheet rests on frame 0)."""
    frames = []
    count = 8
    for i in range(count):
        c = Canvas(140, 140)
        if 0 < i < count - 1:
            t = i / float(count - 1)
            c.star_path(70, 70, 30 + 40 * t, 14 + 16 * t, points=8, rotation=t)
            c.fill(0xFFF3B0, 0xF29E1F, 3, alpha=1.0 - 0.6 * t)
            c.star_path(70, 70, 16 + 20 * t, 8 + 8 * t, points=8, rotation=-t)
            c.fill(0xFFFFFF, alpha=1.0 - 0.6 * t)
        frames.append(c.image())
    return frames


def scale_frames():
    """The count as a column of 20 steps, frame k with k of them lit."""
    frames = []
    for k in range(NUMBERS + 1):
        c = Canvas(90, 336)
        c.rounded(2, 2, 86, 332, 20, 0xFFF8E7, INK, 3)
        for step in range(NUMBERS):
            y = 316 - step * 15
            lit = step < k
            c.rounded(22, y - 11, 46, 11, 4, 0xE0417A if lit else 0xE8DCCB)
        frames.append(c.image())
    return frames


def counter_frames():
    frames = []
    for digit in range(10):
        c = Canvas(70, 96)
        c.rounded(2, 2, 66, 92, 12, 0xFFF8E7, INK, 3)
        c.text(str(digit), 35, 50, 64, 0xE0417A, INK, 2)
        frames.append(c.image())
    return frames


def dancer_frames(colour):
    """A creature dancing, 19 pictures (0 to 18) of one loop."""
    frames = []
    for i in range(19):
        c = Canvas(130, 170)
        t = i / 19.0
        sway = math.sin(2 * math.pi * t)
        hop = abs(math.sin(2 * math.pi * t)) * 12
        c.ellipse(65, 162, 40, 7, 0x000000, alpha=0.18)
        c.cr.save()
        c.cr.translate(65, 150 - hop)
        c.cr.rotate(sway * 0.18)
        c.cr.translate(-65, -150)
        creature(c, 65, 100, 46, colour, arm=1.4 + 0.9 * sway, arm2=1.4 - 0.9 * sway, mouth=0.7)
        c.cr.restore()
        frames.append(c.image())
    return frames


def _sheet(frames, png, js, save_png):
    named = {str(i + 1): image for i, image in enumerate(frames)}
    atlas.build(named, png, js, width=1024, colours=128, save=save_png)


# --- the scene -----------------------------------------------------------------------------------

def occupant_symbol():
    """The timeline shared by every radish and decoy clip: an "actor" rising and sinking."""
    sym = E("symbol", name="WhackaRaddish_Occupant", frames=TIMELINE)
    sym.add(E("stop", frame=1), E("label", name="start", frame=2))
    actor = E("instance", name="actor", symbol="Holder", x=0, y=REST_Y, **{"from": 1, "to": TIMELINE})
    actor.add(E("key", frame=2, y=REST_Y, tween="true", ease=1),
              E("key", frame=11, y=UP_Y),
              E("key", frame=50, y=UP_Y, tween="true", ease=-1),
              E("key", frame=63, y=REST_Y))
    sym.add(actor)
    return sym


def scene_library():
    lib = E("library")
    lib.add(E("symbol", name="Holder"))
    lib.add(occupant_symbol())
    scene = E("symbol", name="WhackaRaddish_Scene")
    scene.add(E("instance", name="BG", symbol="Holder", x=ART_X, y=0))
    hole = 0
    for row in range(3):
        for cx in COLUMNS[row]:
            hole += 1
            for kind in ("Raddish", "Popper"):
                scene.add(E("instance", name="%s_%d" % (kind, hole), symbol="WhackaRaddish_Occupant",
                            x=cx - OCCUPANT_W // 2, y=LINES[row]))
        scene.add(E("instance", name="holeOL%d" % (row + 1), symbol="Holder", x=ART_X,
                    y=LINES[row] - HOLE_RY - 6))
    scene.add(E("instance", name="Impact", symbol="Holder", x=512, y=384))
    scene.add(E("instance", name="Whack_a_Radish_Scale", symbol="Holder", x=900, y=96))
    scene.add(E("instance", name="Whack_a_Radish_Counter2", symbol="Holder", x=36, y=96))
    scene.add(E("instance", name="Whack_a_Radish_Counter", symbol="Holder", x=110, y=96))
    dancers = E("symbol", name="WhackaRaddish_Dancers")
    for i in range(5):
        # 360 px below where each dances, out of sight until the end.
        dancers.add(E("instance", name="Dancer%d_MC" % (i + 1), symbol="Holder", x=92 + i * 180, y=560 + 360))
    lib.add(dancers)
    scene.add(E("instance", name="Dancers_MC", symbol="WhackaRaddish_Dancers"))
    lib.add(scene)
    lib.add(E("symbol", name="WhackaRaddish").add(E("instance", name="scene_mc", symbol="WhackaRaddish_Scene")))
    return lib


# --- sounds --------------------------------------------------------------------------------------

def hit_sound():
    """A soft thump and a bright pop."""
    return audio.mix((0, audio.tone(170, 0.16, 22, audio.SOFT, glide_to=80), 1.0),
                     (0.02, audio.swish(0.08, 81, 4000, 1500), 0.5),
                     (0.05, audio.tone(1320, 0.12, 18, audio.BELL, glide_to=1760), 0.6))


def miss_sound():
    """A dull knock and a drooping boing."""
    return audio.mix((0, audio.tone(120, 0.12, 25, audio.SOFT), 1.0),
                     (0.06, audio.tone(330, 0.4, 5, audio.SOFT, glide_to=160, vibrato=(8, 0.06, 2)), 0.7))


def music():
    """A bouncy loop of eight bars: plucked bass and a bell tune."""
    beat = 0.25
    bass = [130.81, 130.81, 196.0, 130.81, 174.61, 174.61, 130.81, 196.0]
    tune = [523.25, 659.25, 783.99, 659.25, 880.0, 783.99, 659.25, 587.33,
            523.25, 587.33, 659.25, 783.99, 659.25, 587.33, 523.25, -1]
    tracks = []
    for bar in range(8):
        for k in range(4):
            tracks.append(((bar * 4 + k) * beat, audio.tone(bass[bar] * (2 if k % 2 else 1), beat, 9, audio.SOFT), 0.5))
    for i, f in enumerate(tune * 2):
        if f > 0:
            tracks.append((i * beat, audio.tone(f, beat * 1.5, 6, audio.BELL), 0.35))
    samples = audio.mix(*tracks)[:int(audio.RATE * beat * 32)]
    return audio.fade_out(audio.normalise(samples, 0.6), 0.05)


def sounds():
    """(path inside the data folder, samples, kbit/s)."""
    out = [(SOUNDS + "Intro.mp3", audio.speak(INTRO_TEXT), 24),
           (SOUNDS + "GreatJob.mp3", audio.speak("Great job!"), 24),
           (SOUNDS + "radishHit.mp3", hit_sound(), 32),
           (SOUNDS + "badHit.mp3", miss_sound(), 32),
           (MUSIC, music(), 32)]
    for n in range(1, NUMBERS + 1):
        out.append((SOUNDS + "NUMBERS/%d.mp3" % n, audio.speak(str(n)), 24))
    return [(path, audio.fade_out(audio.normalise(samples, 0.8)), kbps) for path, samples, kbps in out]


# --- writing and checking ------------------------------------------------------------------------

def write_dancers(w, save_png):
    """The five celebration dancers' sheets in the shared game folder (every game uses them)."""
    for name, colour in DANCERS:
        _sheet(dancer_frames(colour), w.path(SHARED + name + ".png"), w.path(SHARED + name + ".json"), save_png)


def write(w, save_png, header_comment):
    frames = page_atlas_frames()
    atlas.build(frames, w.path(FOLDER + "Page.png"), w.path(FOLDER + "Page.json"), width=1400, colours=96,
                save=save_png)
    for name, frames_of in (("Popper", popper_frames), ("Impact", impact_frames),
                            ("Whack_a_Radish_Scale", scale_frames), ("Whack_a_Radish_Counter", counter_frames)):
        _sheet(frames_of(), w.path(FOLDER + name + ".png"), w.path(FOLDER + name + ".json"), save_png)
    write_dancers(w, save_png)
    for path, samples, kbps in sounds():
        audio.encode_mp3(samples, w.path(path), kbps=kbps)
    write_library(scene_library(), w.path(SCENE), header_comment)


def expected_files():
    files = [SCENE, MUSIC, FOLDER + "Page.png", FOLDER + "Page.json"]
    for name in ("Popper", "Impact", "Whack_a_Radish_Scale", "Whack_a_Radish_Counter"):
        files += [FOLDER + name + ".png", FOLDER + name + ".json"]
    for name, _ in DANCERS:
        files += [SHARED + name + ".png", SHARED + name + ".json"]
    files += [SOUNDS + f for f in ("Intro.mp3", "GreatJob.mp3", "radishHit.mp3", "badHit.mp3")]
    files += [SOUNDS + "NUMBERS/%d.mp3" % n for n in range(1, NUMBERS + 1)]
    return files


def problems(data):
    """Lines for game files the app looks up that the folder lacks."""
    out = ["whack-a-radish: missing %s" % f for f in expected_files() if not os.path.isfile(os.path.join(data, f))]
    scene = os.path.join(data, SCENE)
    if os.path.isfile(scene):
        with open(scene, encoding="utf-8") as f:
            text = f.read()
        names = ["scene_mc", "BG", "Impact", "Whack_a_Radish_Scale", "Whack_a_Radish_Counter",
                 "Whack_a_Radish_Counter2", "Dancers_MC"]
        names += ["holeOL%d" % r for r in (1, 2, 3)]
        names += ["%s_%d" % (k, n) for k in ("Raddish", "Popper") for n in range(1, 10)]
        names += ["Dancer%d_MC" % i for i in range(1, 6)]
        out += ["whack-a-radish scene lacks '%s'" % n for n in names if 'name="%s"' % n not in text]
    return out
