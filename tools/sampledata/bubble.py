"""The bubble game's data (second data folder only): its laundry-room scene, background, bubble and
character sheets, the slow-device stills, the spoken words, letters, intro and praise, and the pop,
miss and splash sounds.

The scene follows the clip-library format (docs/clip-library.md): scene_mc lies at the art area's
left edge (x -171), so its children are placed in art-area coordinates (1366 x 768).
"""

import math
import os

from . import atlas, audio, props
from .canvas import Canvas, darker, lighter
from .shapes import INK
from .texts import E, write_library

FOLDER = "images/pages/page04/"
SOUNDS = "sounds/games/"
SCENE = "scenes/pages/BubbleGame.xml"
ART_X = -171

# The game's own list (the app holds the same one): capitalised, in alphabetical order.
WORDS = ["And", "Apple", "Away", "Big", "Bird", "Black", "Blue", "Brown", "Came", "Can", "Come", "Dog",
         "Down", "Eat", "Fish", "For", "Fun", "Get", "Go", "Good", "Green", "Happy", "Hat", "Help",
         "Here", "Home", "Into", "Jump", "Look", "Make", "Man", "Milk", "Not", "Play", "Rain", "Red",
         "Run", "Said", "See", "Stop", "Sun", "The", "Three", "Tree", "Two", "Want", "Where", "You"]
# How each letter is said on its own.
LETTER_NAMES = {"A": "ay", "B": "bee", "C": "see", "D": "dee", "E": "ee", "F": "eff", "G": "jee", "H": "aitch",
                "I": "eye", "J": "jay", "K": "kay", "L": "ell", "M": "em", "N": "en", "O": "oh", "P": "pee",
                "Q": "cue", "R": "ar", "S": "ess", "T": "tee", "U": "you", "V": "vee", "W": "double you",
                "X": "ex", "Y": "why", "Z": "zed"}
INTRO_TEXT = "Pop the bubble with the missing letter!"

BUBBLE = 150  # the selection bubble's picture is BUBBLE x BUBBLE


def letters():
    return sorted({ch.upper() for word in WORDS for ch in word})


# --- pictures --------------------------------------------------------------------------------------

def background():
    """The laundry room: tiled wall, a window with the sky, a shelf of soap, the floor."""
    c = Canvas(1366, 768, background=0xBFE3F2)
    for y in range(0, 560, 56):
        for x in range(0, 1366, 56):
            c.rect(x + 1, y + 1, 54, 54, 0xD7EEF7 if (x // 56 + y // 56) % 2 else 0xCBE7F3)
    c.rounded(560, 40, 246, 150, 12, 0x8FD3F4, 0xFFFFFF, 10)
    c.circle(740, 80, 24, 0xFFE066)
    c.line([(683, 40), (683, 190)], 0xFFFFFF, 8)
    c.rect(0, 560, 1366, 208, 0x9C7A5B)
    for x in range(0, 1366, 120):
        c.line([(x, 560), (x - 40, 768)], darker(0x9C7A5B, 0.15), 3)
    c.rect(0, 552, 1366, 12, 0x7A5A3F)
    c.rect(1000, 250, 300, 14, 0x8B5A2B)
    for k, colour in enumerate((0xF28FB1, 0x8FD694, 0xFFD166)):
        c.rounded(1020 + k * 90, 180, 60, 70, 10, colour, INK, 3)
        c.rect(1040 + k * 90, 166, 20, 16, darker(colour, 0.3))
    return c.image()


def bubble_frame(stage):
    """The selection bubble whole (0) and the three stages of its pop (1 to 3)."""
    c = Canvas(BUBBLE, BUBBLE)
    mid, r = BUBBLE / 2.0, BUBBLE / 2.0 - 8
    if stage == 0:
        c.circle(mid, mid, r, 0x9ED8FF, 0x3A8FD0, 4, alpha=0.55)
        c.arc_line(mid, mid, r - 14, math.pi * 1.1, math.pi * 1.45, 0xFFFFFF, 8)
        c.circle(mid + r * 0.45, mid - r * 0.5, 7, 0xFFFFFF, alpha=0.9)
        return c.image()
    spread = r * (0.7 + 0.25 * stage)
    for k in range(10):
        a = k * math.pi / 5 + stage * 0.2
        x0, y0 = mid + math.cos(a) * spread * 0.55, mid + math.sin(a) * spread * 0.55
        x1, y1 = mid + math.cos(a) * spread, mid + math.sin(a) * spread
        c.line([(x0, y0), (x1, y1)], 0x3A8FD0, max(1, 6 - stage * 1.5))
    for k in range(6):
        a = k * math.pi / 3 + 0.5
        c.circle(mid + math.cos(a) * spread * 0.8, mid + math.sin(a) * spread * 0.8, 8 - stage * 2, 0x9ED8FF,
                 0x3A8FD0, 2, alpha=0.7)
    return c.image()


def bubble_cluster(count, seed):
    """A few soap bubbles together, the picture the bubble clips carry."""
    c = Canvas(220, 200)
    for k in range(count):
        x = 40 + ((seed * 37 + k * 53) % 140)
        y = 40 + ((seed * 29 + k * 71) % 120)
        r = 16 + (k * 11 + seed) % 22
        c.circle(x, y, r, lighter(0x9ED8FF, 0.2), 0x3A8FD0, 3, alpha=0.5)
        c.circle(x + r * 0.4, y - r * 0.45, max(3, r * 0.18), 0xFFFFFF, alpha=0.9)
    return c.image()


def water(c, i, t):
    """A tub of soapy water sloshing, froth rising and falling."""
    c.rounded(10, 60, 220, 90, 20, 0xB8C4CE, INK, 4)
    level = 70 + 8 * math.sin(2 * math.pi * t)
    c.rect(18, level, 204, 150 - level - 8, 0x5FB3E6)
    for k in range(7):
        x = 30 + k * 30
        y = level - 4 + 6 * math.sin(2 * math.pi * (t + k / 7.0))
        c.circle(x, y, 14, 0xFFFFFF, 0xCFE8F7, 2)
    c.circle(60 + 100 * t, level - 30 - 20 * math.sin(math.pi * t), 8, 0xBFE8FF, 0x3A8FD0, 2, alpha=0.6)


def still(draw, size):
    return props.picture(size, lambda c: draw(c, 0, 0.0))


# The sheets of the background characters: name, kind, frame count, frame size, drawing.
SHEETS = [
    ("Sheet_Water", "rects", 28, (240, 160), water),
    ("Sheet_Pounder", "rects", 16, (140, 100), props.pounder),
    ("Sheet_Mossup", "atlas", 9, (120, 124), props.mossup_jump),
    ("Sheet_Zev", "atlas", 7, (200, 220), props.washer),
]
STILLS = [("P04_MSP_0001.png", props.mossup_jump, (120, 124)),
          ("P04_WASHER_POUNDER_0001.png", props.pounder, (140, 100)),
          ("P04_ZEV_0001.png", props.washer, (200, 220))]


# --- the scene --------------------------------------------------------------------------------------

def _float(amount):
    # Bubbles drift up and back over the clip, at rest on frame 1.
    return lambda f: {"y": -amount * math.sin(math.pi * (f - 1) / 29.0)}


def scene_library():
    lib = E("library")
    lib.add(E("symbol", name="Holder"))
    # The movie shows the art area from x 171 to 1195: everything that matters stands inside it.
    clips = [("sTween_Bubbles_1_img_1", 30, [1, 14, 30], 190, 170), ("sTween_Bubbles_2_img_1", 30, [1, 14, 30], 1000, 330),
             ("sTween_Bubbles_1_img_2", 20, [1, 10, 20], 330, 360), ("sTween_Bubbles_2_img_2", 20, [1, 10, 20], 190, 0)]
    scene = E("symbol", name="BubbleGame_Scene")
    scene.add(E("instance", name="BG", symbol="Holder", x=0, y=0))
    for name, x, y in (("Sheet_Zev", 180, 530), ("Sheet_Pounder", 210, 460), ("Sheet_Water", 950, 590),
                       ("Sheet_Mossup", 1060, 470)):
        scene.add(E("instance", name=name, symbol="Holder", x=x, y=y))
    for name, frames, changes, x, y in clips:
        lib.add(props._clip_symbol("BubbleGame", name, frames, props.clip_spans(changes, frames), _float(30), 0, 0))
        scene.add(E("instance", name=name, symbol="BubbleGame_" + name, x=x, y=y))
    scene.add(E("instance", name="Particle_Holder", symbol="Holder", x=0, y=0))
    dancers = E("symbol", name="BubbleGame_Dancers")
    for k in range(5):
        dancers.add(E("instance", name="Dancer%d_MC" % (k + 1), symbol="Holder", x=250 + k * 190, y=790))
    lib.add(dancers)
    scene.add(E("instance", name="Dancers_MC", symbol="BubbleGame_Dancers", x=0, y=0))
    lib.add(scene)
    top = E("symbol", name="BubbleGame")
    top.add(E("instance", name="scene_mc", symbol="BubbleGame_Scene", x=ART_X, y=0))
    lib.add(top)
    return lib


# --- sounds -----------------------------------------------------------------------------------------

def sounds():
    """(path inside the data folder, samples, kbit/s)."""
    tone, mix, swish = audio.tone, audio.mix, audio.swish
    pop = mix((0, swish(0.08, 81, 5000, 1500), 1.0), (0.02, tone(880, 0.25, 10, audio.BELL, glide_to=1320), 0.8),
              (0.12, tone(1320, 0.3, 8, audio.BELL), 0.6))
    wrong = mix((0, tone(330, 0.3, 5, audio.SOFT, glide_to=220), 1.0), (0.25, tone(262, 0.35, 5, audio.SOFT,
                                                                                  glide_to=196), 0.8))
    splash = mix(*[(i * 0.18, tone(98, 0.2, 6, ((1, 1.0), (2, 0.5)), vibrato=(18, 0.05, 0)), 0.7) for i in range(3)]
                 + [(0, swish(0.7, 83, 400, 900), 0.7)])
    out = [(SOUNDS + "Dressup/Intro.mp3", audio.speak(INTRO_TEXT), 24),
           (SOUNDS + "GREAT JOB.mp3", audio.speak("Great job!"), 24),
           (SOUNDS + "Dressup/bubble pop right answer.mp3", pop, 32),
           (SOUNDS + "Dressup/wrong bubble.mp3", wrong, 32),
           (SOUNDS + "Dressup/laundry machine1.mp3", splash, 32)]
    for word in WORDS:
        out.append((SOUNDS + "Dressup/Words/%s.mp3" % word.upper(), audio.speak(word.lower()), 24))
    for letter in letters():
        out.append((SOUNDS + "Dressup/Letters/%s.mp3" % letter, audio.speak(LETTER_NAMES[letter]), 24))
    return [(path, audio.fade_out(audio.normalise(samples, 0.8)), kbps) for path, samples, kbps in out]


# --- writing and checking ---------------------------------------------------------------------------

OWNED_FOLDERS = [FOLDER, SOUNDS + "Dressup"]


def write(w, save_png, header_comment):
    save_png(background(), w.path(FOLDER + "sImg_Background.png"), colours=96)
    props.write_rect_sheet([bubble_frame(k) for k in range(4)], w.path(FOLDER + "Sheet_Bubble_Pop.png"),
                           w.path(FOLDER + "Sheet_Bubble_Pop.xml"), save_png)
    save_png(bubble_cluster(5, 1), w.path(FOLDER + "sTween_Bubbles_img_1.png"), colours=64)
    save_png(bubble_cluster(4, 2), w.path(FOLDER + "sTween_Bubbles_img_2.png"), colours=64)
    for name, kind, count, size, draw in SHEETS:
        frames = props.sheet_frames(count, size, draw)
        if kind == "rects":
            props.write_rect_sheet(frames, w.path(FOLDER + name + ".png"), w.path(FOLDER + name + ".xml"), save_png)
        else:
            named = {str(i + 1): image for i, image in enumerate(frames)}
            atlas.build(named, w.path(FOLDER + name + ".png"), w.path(FOLDER + name + ".json"), width=1024,
                        colours=128, save=save_png)
    for file_name, draw, size in STILLS:
        save_png(still(draw, size), w.path(FOLDER + file_name), colours=64)
    for path, samples, kbps in sounds():
        audio.encode_mp3(samples, w.path(path), kbps=kbps)
    write_library(scene_library(), w.path(SCENE), header_comment)


def sound_paths():
    names = ["Dressup/Intro.mp3", "GREAT JOB.mp3", "Dressup/bubble pop right answer.mp3", "Dressup/wrong bubble.mp3",
             "Dressup/laundry machine1.mp3"]
    names += ["Dressup/Words/%s.mp3" % word.upper() for word in WORDS]
    names += ["Dressup/Letters/%s.mp3" % letter for letter in letters()]
    return [SOUNDS + name for name in names]


def expected_files():
    files = [SCENE, FOLDER + "sImg_Background.png", FOLDER + "Sheet_Bubble_Pop.png", FOLDER + "Sheet_Bubble_Pop.xml",
             FOLDER + "sTween_Bubbles_img_1.png", FOLDER + "sTween_Bubbles_img_2.png"]
    for name, kind, _, _, _ in SHEETS:
        files += [FOLDER + name + ".png", FOLDER + name + (".xml" if kind == "rects" else ".json")]
    return files + [FOLDER + file_name for file_name, _, _ in STILLS] + sound_paths()


def problems(data):
    return ["missing file %s (bubble game)" % rel for rel in expected_files()
            if not os.path.isfile(os.path.join(data, rel))]
