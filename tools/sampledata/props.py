"""The story pages' animated props: their pictures, frame sheets, tap sounds and scene parts.

Every prop a page declares for its animation engine is drawn here simply, as what the page says it
is: page 1 a glowing pit, a creature popping from a hole, a swaying plant, a waving creature, a
bouncing ball, a sleeping creature on its bed and a honking creature in a window; page 2 a dream
bubble, a horn, two drums, two maracas, three peeking creatures, four chimes, a dancer, a guitar, a
tilting picture frame and a tail-wagging fox; page 3 a fox, a curtain with a puppet behind it, a
swinging lamp, a jumping moss creature and a washing machine with its spinning laundry and pounder.

The scene parts follow the clip-library format (docs/clip-library.md): containers are empty
holders, colliders and tap targets are shapes (the engine hides colliders; tap targets are clear
but take presses), clips of "sTweened" records get an "actor" child per keyframe span so that the
engine carries its picture over when the timeline replaces "actor".
"""

import math

from . import audio
from .canvas import Canvas, darker, lighter
from .shapes import INK
from .texts import E

ART_X = -171

# --- drawing helpers -------------------------------------------------------------------------------


def creature(c, cx, cy, s, colour, eyes=1.0, mouth=0.0, arm=0.0, arm2=None, belly=True):
    """A round friendly creature: eyes open by `eyes` (0 closed), mouth open by `mouth`, arms
    raised by `arm` (radians from hanging)."""
    arm2 = arm if arm2 is None else arm2
    for side, lift in ((-1, arm), (1, arm2)):
        sx, sy = cx + side * s * 0.75, cy
        c.line([(sx, sy), (sx + side * math.sin(0.5 + lift) * s * 0.6, sy + math.cos(0.5 + lift) * s * 0.6)],
               darker(colour, 0.25), s * 0.22)
    c.ellipse(cx, cy, s, s * 0.95, colour, INK, max(2, s * 0.06))
    if belly:
        c.ellipse(cx, cy + s * 0.35, s * 0.55, s * 0.45, lighter(colour, 0.45))
    for dx in (-0.35, 0.35):
        if eyes > 0.15:
            c.ellipse(cx + dx * s, cy - s * 0.25, s * 0.17, s * 0.2 * eyes, 0xFFFFFF, INK, 2)
            c.circle(cx + dx * s, cy - s * 0.25, s * 0.08 * min(1, eyes + 0.3), INK)
        else:
            c.arc_line(cx + dx * s, cy - s * 0.28, s * 0.14, 0.15 * math.pi, 0.85 * math.pi, INK, 3)
    if mouth > 0.1:
        c.ellipse(cx, cy + s * 0.2, s * 0.22, s * 0.2 * mouth, 0x8A2B3A, INK, 2)
    else:
        c.arc_line(cx, cy + s * 0.05, s * 0.25, 0.2 * math.pi, 0.8 * math.pi, INK, 3)


def fox(c, cx, cy, s, tail=0.0, head=0.0):
    """A small orange fox sitting, its tail swung by `tail` (-1..1), head tilted by `head`."""
    orange = 0xE8823A
    tx = cx + s * 0.9
    c.cr.move_to(cx + s * 0.4, cy + s * 0.7)
    c.cr.curve_to(tx + s * 0.4, cy + s * 0.6, tx + s * 0.6, cy - s * 0.2 - tail * s * 0.5,
                  tx + s * 0.2 + tail * s * 0.4, cy - s * 0.7 - tail * s * 0.3)
    c.cr.set_line_width(s * 0.35)
    c.cr.set_source_rgb(*[v / 255.0 for v in (232, 130, 58)])
    c.cr.stroke()
    c.circle(tx + s * 0.2 + tail * s * 0.4, cy - s * 0.7 - tail * s * 0.3, s * 0.16, 0xFFFFFF, INK, 2)
    c.ellipse(cx, cy + s * 0.3, s * 0.6, s * 0.6, orange, INK, 3)
    hx, hy = cx + head * s * 0.2, cy - s * 0.45
    for side in (-1, 1):
        c.polygon_path([(hx + side * s * 0.2, hy - s * 0.2), (hx + side * s * 0.45, hy - s * 0.65),
                        (hx + side * s * 0.5, hy - s * 0.05)])
        c.fill(orange, INK, 2)
    c.ellipse(hx, hy, s * 0.48, s * 0.4, orange, INK, 3)
    c.ellipse(hx, hy + s * 0.15, s * 0.25, s * 0.18, 0xFFF1DE)
    c.circle(hx, hy + s * 0.08, s * 0.06, INK)
    for side in (-1, 1):
        c.circle(hx + side * s * 0.18, hy - s * 0.08, s * 0.06, INK)


def sheet_frames(count, size, draw):
    """`count` pictures of one size, frame i (from 0) drawn by draw(canvas, i, t) with t 0..1."""
    frames = []
    for i in range(count):
        c = Canvas(*size)
        draw(c, i, i / max(1, count - 1))
        frames.append(c.image())
    return frames


def picture(size, draw):
    c = Canvas(*size)
    draw(c)
    return c.image()


# --- page 1 ------------------------------------------------------------------------------------------


def rock_light(c, i, t):
    """The glowing pit, brighter picture by picture."""
    glow = 0.25 + 0.18 * i
    c.glow(80, 60, 75, 0xFFD24A, glow)
    c.ellipse(80, 70, 62, 26, 0x3A2A3F, INK, 3)
    c.ellipse(80, 70, 48, 17, lighter(0xFF9F1C, 0.1 * i), alpha=0.35 + 0.15 * i)
    for k in range(i + 1):
        c.circle(50 + k * 15, 66 - (k % 2) * 6, 3 + k * 0.4, 0xFFF3B0)


def zev_wave(c, i, t):
    creature(c, 60, 80, 40, 0x7BC96F, arm=0.2, arm2=1.9 * math.sin(math.pi * t), mouth=0.4 * t)


def ball_bounce(c, i, t):
    h = abs(math.sin(math.pi * 2 * t)) * 90
    squash = 1.15 if h < 8 else 1.0
    c.ellipse(60, 172, 34 - h * 0.15, 7, 0x000000, alpha=0.18)
    c.ellipse(60, 140 - h, 30 * squash, 30 / squash, 0xE84A5F, INK, 3)
    c.arc_line(60, 140 - h, 30, -0.4 + t * 6, 0.9 + t * 6, 0xFFFFFF, 5)


def lirro_wake(c, i, t):
    """The sleeping creature: lying (t 0) to sitting up awake (t 1)."""
    cr = c.cr
    cr.save()
    cr.translate(100, 80)
    cr.rotate((1 - t) * -1.2)
    cr.translate(-100, -80)
    creature(c, 100, 60, 38, 0xB58CD8, eyes=t, arm=0.3 * t, mouth=0.0)
    cr.restore()
    if t < 0.3:
        for k, (x, y) in enumerate(((150, 30), (168, 14))):
            c.text("z", x, y, 16 + 4 * k, 0xFFFFFF, INK, 2)


def honker_honk(c, i, t):
    """A creature in its window, honking wider with each picture."""
    c.rounded(4, 4, 132, 132, 10, 0x6B4428, INK, 3)
    c.rect(14, 14, 112, 112, 0x2D3561)
    creature(c, 70, 90 - 8 * t, 36, 0xF2A541, mouth=t, eyes=1.0 - 0.4 * t)
    c.line([(70, 14), (70, 126)], 0x6B4428, 5)
    c.line([(14, 70), (126, 70)], 0x6B4428, 5)
    for k in range(int(t * 3)):
        c.arc_line(70, 100, 48 + k * 10, -0.35 * math.pi, -0.05 * math.pi, 0xFFFFFF, 3)


def popper(c):
    creature(c, 50, 50, 40, 0x4C8DEB, mouth=0.5)


def plant(c):
    c.line([(60, 150), (58, 40)], 0x3F8A3A, 7)
    for k, (y, side) in enumerate(((120, -1), (95, 1), (70, -1), (50, 1))):
        c.cr.save()
        c.cr.translate(58, y)
        c.cr.rotate(side * 0.7 - math.pi / 2 * (1 - side) / 2 * 0)
        c.ellipse(side * 22, 0, 24, 9, 0x6CBF5A, INK, 2)
        c.cr.restore()
    c.circle(58, 32, 16, 0xF7A1C4, INK, 2)
    c.circle(58, 32, 6, 0xFFD24A)
    c.rounded(34, 140, 50, 20, 6, 0xC9683A, INK, 3)


# --- page 2 ------------------------------------------------------------------------------------------


def dream(c):
    for x, y, r in ((20, 140, 8), (38, 122, 12)):
        c.circle(x, y, r, 0xFFFFFF, 0x9FB6E0, 3)
    for x, y, r in ((90, 70, 42), (140, 55, 48), (185, 75, 34), (120, 95, 40)):
        c.circle(x, y, r, 0xFFFFFF)
    c.ellipse(125, 72, 88, 52, 0xFFFFFF, 0x9FB6E0, 3)
    c.circle(100, 70, 20, 0xFFE58A, INK, 2)
    c.circle(108, 64, 17, 0xFFFFFF)
    for x, y in ((145, 50), (170, 82), (135, 95)):
        c.star_path(x, y, 10, 4)
        c.fill(0xFFD24A, INK, 1.5)


def horn(c):
    c.line([(10, 60), (90, 60)], 0xD9A21E, 10)
    c.polygon_path([(86, 48), (128, 22), (128, 98), (86, 72)])
    c.fill(0xF2C14E, INK, 3)
    for x in (35, 55, 72):
        c.circle(x, 52, 4, 0xFFF3B0, INK, 1)


def drum(c):
    c.polygon_path([(12, 20), (88, 20), (74, 110), (26, 110)])
    c.fill(0xC9683A, INK, 3)
    c.ellipse(50, 20, 38, 10, 0xF5E6C8, INK, 3)
    for x in (24, 50, 76):
        c.line([(x, 26), (x * 0.6 + 20, 106)], 0x6B4428, 2)


def maraca(c):
    c.line([(40, 80), (40, 130)], 0x8B5A2B, 9)
    c.ellipse(40, 50, 30, 38, 0x4FB0C6, INK, 3)
    for k in range(4):
        c.circle(28 + k * 8, 40 + (k % 2) * 14, 4, 0xFFD24A)


def peeker(colour):
    def draw(c):
        creature(c, 45, 45, 36, colour, mouth=0.3)
    return draw


def chime(length):
    def draw(c):
        c.line([(10, 0), (10, 14)], INK, 2)
        c.rounded(4, 14, 12, length, 5, 0xC7CED8, INK, 2)
        c.ellipse(10, 14 + length, 6, 3, 0x9AA5B4)
    return draw


def note(c):
    c.ellipse(14, 40, 12, 9, 0xFFF3B0, INK, 2)
    c.line([(25, 40), (25, 6)], INK, 3)
    c.line([(25, 6), (38, 14)], INK, 3)


def dancer(c, i, t):
    sway = math.sin(2 * math.pi * t * 2)
    cr = c.cr
    cr.save()
    cr.translate(60, 130)
    cr.rotate(sway * 0.2)
    cr.translate(-60, -130)
    creature(c, 60, 80, 38, 0x7BC96F, arm=1.2 + sway, arm2=1.2 - sway, mouth=0.5 * abs(sway))
    cr.restore()


def guitar(c, i, t):
    c.ellipse(60, 100, 42, 36, 0xD9763A, INK, 3)
    c.ellipse(60, 62, 32, 28, 0xD9763A, INK, 3)
    c.rounded(52, 4, 16, 60, 4, 0x6B4428, INK, 2)
    c.circle(60, 92, 11, 0x3A2A1F)
    wobble = 3 * math.sin(i * 2.3) * (1 - t)
    for k in range(4):
        x = 54 + k * 4
        c.line([(x, 8), (x + wobble * (1 if k % 2 else -1), 70), (x, 118)], 0xF5E6C8, 1.5)


def picture_frame(c, i, t):
    angle = [0, -0.12, -0.24, -0.36, -0.48][i]
    cr = c.cr
    cr.save()
    cr.translate(70, 10)
    cr.rotate(angle)
    c.line([(0, 0), (-30, 26)], INK, 2)
    c.line([(0, 0), (30, 26)], INK, 2)
    c.rounded(-50, 26, 100, 80, 4, 0x8B5A2B, INK, 3)
    c.rect(-40, 36, 80, 60, 0xBFE6F7)
    c.circle(-12, 62, 12, 0xFFD24A)
    c.polygon_path([(-40, 96), (-10, 70), (20, 96)])
    c.fill(0x58B947)
    cr.restore()
    c.circle(70, 10, 4, INK)


def fennick_wag(c, i, t):
    fox(c, 60, 90, 48, tail=math.sin(2 * math.pi * t * 3), head=0.3 * math.sin(2 * math.pi * t))


# --- page 3 ------------------------------------------------------------------------------------------


def fennie_pose(c, i, t):
    fox(c, 60, 90, 50, tail=0.2 if i == 0 else -0.6, head=-0.4 if i == 0 else 0.5)


def curtain_state(c, i, t):
    c.rect(0, 0, 300, 24, 0x8B1E3F)
    c.rect(0, 0, 300, 8, 0xF2C14E)
    width = 150 if i == 0 else 48
    for x0, sign in ((0, 1), (300, -1)):
        for k in range(4):
            x = x0 + sign * k * width / 4.0
            w = width / 4.0
            c.rect(min(x, x + sign * w), 24, w, 276, (0xC0392B, 0xA93226)[k % 2])
    c.line([(2, 24), (298, 24)], INK, 3)


def chandelier(c):
    c.line([(50, 0), (50, 60)], INK, 3)
    c.polygon_path([(20, 96), (50, 60), (80, 96)])
    c.fill(0xF2C14E, INK, 3)
    c.glow(50, 110, 40, 0xFFE58A, 0.7)
    c.circle(50, 104, 12, 0xFFF3B0, INK, 2)


def mossup_jump(c, i, t):
    h = math.sin(math.pi * t) * 40
    squash = 1 - 0.2 * math.sin(math.pi * min(1, t * 4)) if t < 0.25 else 1
    c.ellipse(60, 112, 34, 6, 0x000000, alpha=0.2)
    c.cr.save()
    c.cr.translate(0, -h)
    creature(c, 60, 74 + (1 - squash) * 30, 34, 0x5E9E4A, mouth=0.6 * math.sin(math.pi * t), arm=1.5 * t)
    for k in range(5):
        c.circle(36 + k * 12, 44 + (k % 2) * 4, 7, 0x3F7A34)
    c.cr.restore()


def washer(c, i, t):
    """The washing machine: its door porthole with Zev inside, rocking as it runs."""
    rock = math.sin(2 * math.pi * t * 2) * 3
    c.rounded(10 + rock, 20, 180, 190, 14, 0xE6EEF3, INK, 4)
    c.rect(18 + rock, 28, 164, 30, 0xC7D3DB)
    for k in range(3):
        c.circle(36 + k * 24 + rock, 43, 7, (0xE84A5F, 0xF2C14E, 0x58B947)[k], INK, 2)
    c.circle(100 + rock, 125, 62, 0x9AA5B4, INK, 4)
    c.circle(100 + rock, 125, 50, 0x2D6A9F)
    creature(c, 100 + rock + 14 * math.sin(2 * math.pi * t), 125 + 10 * math.cos(2 * math.pi * t), 24, 0x7BC96F,
             eyes=0.6 + 0.4 * abs(math.cos(math.pi * t)), mouth=0.5)


def spinner(c, i, t):
    """Laundry turning in the drum: a sock and a shirt going round."""
    a = 2 * math.pi * t
    for k, colour in enumerate((0xF7A1C4, 0xFFD24A, 0xFFFFFF)):
        ang = a + k * 2 * math.pi / 3
        x, y = 50 + math.cos(ang) * 26, 50 + math.sin(ang) * 26
        c.rounded(x - 9, y - 6, 18, 12, 5, colour, INK, 1.5)
    for k in range(6):
        ang = a * 1.5 + k * math.pi / 3
        c.circle(50 + math.cos(ang) * 40, 50 + math.sin(ang) * 40, 3, 0xFFFFFF, alpha=0.8)


def pounder(c, i, t):
    """A little hammer on the machine's top, lifted and brought down."""
    lift = abs(math.sin(math.pi * t)) * 40
    c.rect(0, 86, 140, 14, 0x9AA5B4)
    c.cr.save()
    c.cr.translate(30, 80)
    c.cr.rotate(-lift / 60.0)
    c.line([(0, 0), (80, 0)], 0x8B5A2B, 8)
    c.rounded(72, -18, 30, 36, 5, 0xC0392B, INK, 3)
    c.cr.restore()
    if lift < 6:
        for k in range(3):
            c.line([(100 + k * 10, 82), (108 + k * 14, 70)], 0xFFF3B0, 3)


def puppet(c, i, t):
    """The puppet behind the curtain: lower, halfway, up."""
    y = [90, 55, 20][i]
    c.line([(60, 0), (60, y - 10)], INK, 2)
    c.line([(30, 0), (40, y + 30)], INK, 1.5)
    c.line([(90, 0), (80, y + 30)], INK, 1.5)
    creature(c, 60, y + 30, 28, 0xB58CD8, arm=0.8 * i, mouth=0.3 * i)


# --- the props of each page --------------------------------------------------------------------------
#
# kinds: "picture" (one file), "atlas" (frames of a JSON hash), "rects" (an XML rectangle sheet).
# Clips: (name, frames, actor spans, motion, (x, y) of the clip, (x, y) of its actor).


def sway(amount, period):
    # Upright on frame 1, where the prop rests.
    return lambda f: {"rotation": amount * math.sin(2 * math.pi * (f - 1) / period)}


def clip_spans(change_frames, frames):
    """One "actor" span per change frame: each keyframe listed makes a new actor object."""
    starts = sorted(set(change_frames))
    return [(a, (starts[k + 1] - 1) if k + 1 < len(starts) else frames) for k, a in enumerate(starts)]


PAGE_FILES = {
    "Page01": [
        ("mTween_RockLight", "atlas", lambda: sheet_frames(5, (160, 130), rock_light)),
        ("Popper.png", "picture", lambda: picture((100, 100), popper)),
        ("Plant.png", "picture", lambda: picture((120, 164), plant)),
        ("Zev", "atlas", lambda: sheet_frames(6, (120, 130), zev_wave)),
        ("Ball", "atlas", lambda: sheet_frames(21, (120, 180), ball_bounce)),
        ("Lirro", "atlas", lambda: sheet_frames(11, (200, 130), lirro_wake)),
        ("Honker", "atlas", lambda: sheet_frames(12, (140, 140), honker_honk)),
    ],
    "Page02": [
        ("sTween_Dream.png", "picture", lambda: picture((230, 160), dream)),
        ("sTween_Horn.png", "picture", lambda: picture((134, 120), horn)),
        ("sTween_Drum.png", "picture", lambda: picture((100, 116), drum)),
        ("sTween_Maracas.png", "picture", lambda: picture((80, 134), maraca)),
        ("sTween_Popper_1.png", "picture", lambda: picture((90, 90), peeker(0xE84A5F))),
        ("sTween_Popper_2.png", "picture", lambda: picture((90, 90), peeker(0x4C8DEB))),
        ("sTween_Popper_3.png", "picture", lambda: picture((90, 90), peeker(0xF2A541))),
        ("sTween_Pin_1.png", "picture", lambda: picture((20, 120), chime(100))),
        ("sTween_Pin_2.png", "picture", lambda: picture((20, 108), chime(88))),
        ("sTween_Pin_3.png", "picture", lambda: picture((20, 96), chime(76))),
        ("sTween_Pin_4.png", "picture", lambda: picture((20, 84), chime(64))),
        ("sTween_Note.png", "picture", lambda: picture((42, 52), note)),
        ("Sheet_Zev", "atlas", lambda: sheet_frames(20, (120, 140), dancer)),
        ("Sheet_Strings", "atlas", lambda: sheet_frames(15, (120, 140), guitar)),
        ("Sheet_Picture_Frame", "rects", lambda: sheet_frames(5, (140, 140), picture_frame)),
        ("Sheet_Fennick", "atlas", lambda: sheet_frames(23, (150, 150), fennick_wag)),
    ],
    "Page03": [
        ("mTween_Fennie", "rects", lambda: sheet_frames(2, (150, 150), fennie_pose)),
        ("mTween_Curtains", "rects", lambda: sheet_frames(2, (300, 300), curtain_state)),
        ("sTween_Chandaler.png", "picture", lambda: picture((100, 150), chandelier)),
        ("Sheet_Mossup", "rects", lambda: sheet_frames(18, (120, 124), mossup_jump)),
        ("Sheet_Zev", "rects", lambda: sheet_frames(14, (200, 220), washer)),
        ("Sheet_Spinner", "rects", lambda: sheet_frames(16, (100, 100), spinner)),
        ("Sheet_Jorv", "rects", lambda: sheet_frames(3, (120, 150), puppet)),
        ("Sheet_Pounder", "atlas", lambda: sheet_frames(8, (140, 100), pounder)),
    ],
}


def rock_motion(f):
    # Each tap's segment swells the glow and the next lets it settle.
    ends = [1, 6, 10, 15, 19, 24, 28, 33, 37, 42, 46]
    for k in range(10):
        a, b = ends[k], ends[k + 1]
        if a <= f <= b:
            p = (f - a) / float(b - a)
            s = 1 + 0.15 * (p if k % 2 == 0 else 1 - p)
            return {"scaleX": s, "scaleY": s}
    return {}


def pop_motion(depth, top):
    def motion(f):
        # Up out of the hole, a bob, and down again over the span of frames.
        if f <= 10:
            y = depth + (top - depth) * (f - 1) / 9.0
        elif f >= 44:
            y = top + (depth - top) * (f - 44) / 10.0
        else:
            y = top + 6 * math.sin((f - 10) / 34.0 * 4 * math.pi)
        return {"y": y}
    return motion


def small_pop(depth, top, frames):
    def motion(f):
        # 1 to 13 up, 13 to 17 a wobble, down at the end.
        if f <= 13:
            y = depth + (top - depth) * (f - 1) / 12.0
        elif f < frames - 6:
            y = top + 5 * math.sin((f - 13) * 1.3)
        else:
            y = top + (depth - top) * (f - (frames - 6)) / 6.0
        return {"y": y}
    return motion


def bounce(amount, period):
    return lambda f: {"scaleY": 1 - amount * abs(math.sin(math.pi * f / period)), "scaleX": 1 + amount * 0.5 *
                      abs(math.sin(math.pi * f / period))}


def shake(amount):
    return lambda f: {"rotation": amount * math.sin(f * 1.9)}


def curtain_motion(f):
    return {"scaleX": 1.0}


def fennie_motion(f):
    return {"y": -24 * abs(math.sin(math.pi * (f - 1) / 24.0))}


# The scene of each page, in design coordinates. Every prop lies inside the design area (x 0 to
# 1024), which every screen shows; the art area's sides (from x -171) are cut on 4:3 screens. Items:
#   ("holder", name, x, y)                                   an empty container
#   ("clip", name, frames, spans, motion, x, y, ax, ay)       a timeline clip with "actor" children
#   ("collider", name, shape, x, y)                           a shape the engine hides
#   ("target", name, shape, x, y)                             a clear clip of a shape, to press
#   ("spot", name, x, y, w, h)                                where a hint sparkles (hidden)
# shapes: ("rect", w, h) or ("ellipse", w, h) or ("poly", [points]).
PAGE_SCENES = {
    "Page01": [
        ("clip", "mTween_RockLight", 46, [(1, 46)], rock_motion, 90, 470, 0, 0),
        ("clip", "Blue_Popper", 54, clip_spans([1, 10, 20, 34, 44, 54], 54), pop_motion(60, 0), 690, 420, 0, 0),
        ("clip", "Plant", 37, clip_spans([1, 10, 15, 17, 18, 21, 23, 24, 27, 29, 37], 37), sway(14, 18), 840, 320, 0,
         0),
        ("holder", "Zev", 80, 300),
        ("holder", "Ball", 470, 260),
        ("holder", "Lirro", 320, 360),
        ("holder", "Honker", 860, 40),
        ("collider", "Rock_Colider", ("ellipse", 130, 60), 25, 510),
        ("collider", "Poper_Colider", ("rect", 100, 110), 640, 370),
        ("collider", "Plant_Colider", ("poly", [(0, 160), (10, 20), (60, 0), (110, 20), (120, 160)]), 780, 240),
        ("collider", "Bed_Colider", ("ellipse", 220, 110), 310, 380),
        ("collider", "Honker_Colider", ("rect", 140, 140), 860, 40),
        ("target", "zev_BTN", ("rect", 100, 120), 90, 310),
        ("target", "Poper_BTN", ("rect", 100, 110), 640, 370),
        ("target", "Plant_BTN", ("rect", 120, 160), 780, 240),
        ("target", "Bed_BTN", ("rect", 220, 110), 310, 380),
        ("target", "Rock_BTN", ("ellipse", 130, 60), 25, 510),
        ("target", "Honker_BTN", ("rect", 140, 140), 860, 40),
        ("spot", "zev_sprkl", 90, 300, 100, 60),
        ("spot", "popper_sprkl", 640, 360, 100, 60),
        ("spot", "plant_sprkl", 790, 230, 100, 60),
        ("spot", "bed_sprkl", 330, 360, 160, 60),
        ("spot", "rock_sprkl", 40, 480, 100, 50),
        ("spot", "honker_sprkl", 870, 30, 120, 60),
    ],
    "Page02": [
        ("holder", "sTween_Dream", 540, 175),
        ("clip", "sTween_Horn", 20, clip_spans([1, 5, 15, 20], 20), shake(6), 400, 200, 0, 0),
        ("clip", "sTween_Drum_1", 15, clip_spans([1, 5, 10, 15], 15), bounce(0.12, 5), 60, 470, 0, 0),
        ("clip", "sTween_Drum_2", 15, clip_spans([1, 5, 10, 15], 15), bounce(0.1, 5), 150, 480, 0, 0),
        ("clip", "sTween_Maracas_1", 21, clip_spans([1, 5, 8, 11, 14, 17, 21], 21), shake(18), 900, 260, 0, 0),
        ("clip", "sTween_Maracas_2", 21, clip_spans([1, 5, 8, 11, 14, 17, 21], 21), shake(-18), 960, 270, 0, 0),
        ("clip", "sTween_Popper_1", 25, clip_spans([1, 7, 12, 18, 25], 25), small_pop(40, 0, 25), 960, 590, 0, 0),
        ("clip", "sTween_Popper_2", 25, clip_spans([1, 7, 12, 18, 25], 25), small_pop(40, 0, 25), 500, 460, 0, 0),
        ("clip", "sTween_Popper_3", 25, clip_spans([1, 7, 12, 18, 25], 25), small_pop(40, 0, 25), 100, 610, 0, 0),
        ("clip", "sTween_Pin_1", 22, clip_spans([1, 4, 7, 10, 13, 16, 19, 22], 22), sway(10, 7), 190, 172, 0, 0),
        ("clip", "sTween_Pin_2", 22, clip_spans([1, 4, 7, 10, 13, 16, 19, 22], 22), sway(10, 7), 225, 172, 0, 0),
        ("clip", "sTween_Pin_3", 22, clip_spans([1, 4, 7, 10, 13, 16, 19, 22], 22), sway(10, 7), 260, 172, 0, 0),
        ("clip", "sTween_Pin_4", 22, clip_spans([1, 4, 7, 10, 13, 16, 19, 22], 22), sway(10, 7), 295, 172, 0, 0),
        ("holder", "Sheet_Zev", 20, 175),
        ("holder", "Sheet_Strings", 880, 380),
        ("holder", "Sheet_Picture_Frame", 880, 20),
        ("holder", "Sheet_Fennick", 290, 330),
        ("collider", "Dream_Colider", ("ellipse", 180, 110), 565, 190),
        ("collider", "Flute_Colider", ("rect", 140, 110), 330, 145),
        ("collider", "Bongo_Colider", ("rect", 200, 120), 10, 410),
        ("collider", "Maraca_Colider", ("rect", 150, 160), 860, 180),
        ("collider", "Poper_1_Colider", ("rect", 90, 90), 915, 545),
        ("collider", "Poper_2_Colider", ("rect", 90, 90), 455, 415),
        ("collider", "Poper_3_Colider", ("rect", 90, 90), 55, 565),
        ("target", "zev_btn", ("rect", 110, 130), 25, 180),
        ("target", "Dream_btn", ("ellipse", 180, 110), 565, 190),
        ("target", "Poper_2_btn", ("rect", 90, 90), 455, 415),
        ("target", "fennick_btn", ("rect", 130, 140), 300, 335),
        ("target", "Poper_3_btn", ("rect", 90, 90), 55, 565),
        ("target", "guitar_btn", ("rect", 120, 140), 880, 380),
        ("target", "Poper_1_btn", ("rect", 90, 90), 915, 545),
        ("spot", "zev_sprkl", 30, 170, 100, 60),
        ("spot", "dream_sprkl", 600, 170, 160, 60),
        ("spot", "poper2_sprkl", 455, 400, 90, 50),
        ("spot", "fennick_sprkl", 300, 320, 120, 60),
        ("spot", "poper3_sprkl", 55, 550, 90, 50),
        ("spot", "guitar_sprkl", 885, 370, 110, 60),
        ("spot", "poper1_sprkl", 915, 530, 90, 50),
    ],
    "Page03": [
        ("holder", "Sheet_Jorv", 90, 110),
        ("clip", "mTween_Curtains", 48, [(1, 48)], curtain_motion, 0, 40, 150, 150),
        ("clip", "mTween_Fennie", 49, [(1, 49)], fennie_motion, 640, 300, 75, 75),
        ("clip", "sTween_Chandaler", 48, clip_spans([1, 10, 17, 24, 33, 39, 44, 48], 48), sway(12, 16), 500, 75, 0,
         0),
        ("holder", "Sheet_Mossup", 330, 380),
        ("holder", "Sheet_Zev", 820, 250),
        ("holder", "Sheet_Spinner", 870, 325),
        ("holder", "Sheet_Pounder", 850, 170),
        ("collider", "Feennie_Colision", ("ellipse", 120, 140), 655, 305),
        ("collider", "Machine_Colider", ("rect", 180, 190), 830, 270),
        ("collider", "Curtain_Colision", ("rect", 300, 280), 0, 60),
        ("target", "Sheet_Pounder_BTN", ("rect", 140, 100), 850, 170),
        ("target", "Feennie_btn", ("ellipse", 120, 140), 655, 305),
        ("target", "Curtain_btn", ("rect", 300, 280), 0, 60),
        ("target", "Sheet_Mossup_BTN", ("rect", 120, 124), 330, 380),
        ("spot", "machine_sprkl", 850, 240, 140, 60),
        ("spot", "fennick_sprkl", 660, 290, 110, 60),
        ("spot", "jorv_sprkl", 50, 80, 200, 60),
        ("spot", "Mossup_sprkl", 340, 370, 100, 60),
    ],
}


def _shape(name, shape, x, y, **extra):
    node = E("shape", name=name, x=x, y=y, **extra)
    node.add(E("fill", color="#FF00FF", alpha=1))
    kind = shape[0]
    if kind == "rect":
        node.add(E("rect", x=0, y=0, width=shape[1], height=shape[2]))
    elif kind == "ellipse":
        node.add(E("ellipse", x=0, y=0, width=shape[1], height=shape[2]))
    else:
        points = shape[1]
        d = "M %g %g " % points[0] + " ".join("L %g %g" % p for p in points[1:]) + " Z"
        node.add(E("path", d=d))
    return node


def _state(motion, frame, ax, ay):
    values = {"x": ax, "y": ay}
    for key, value in motion(frame).items():
        values[key] = value + (ax if key == "x" else ay if key == "y" else 0)
    return {k: round(v, 3) for k, v in values.items()}


def _clip_symbol(page, name, frames, spans, motion, ax, ay):
    sym = E("symbol", name="%s_%s" % (page, name), frames=frames)
    sym.add(E("stop", frame=1))
    for first, last in spans:
        actor = E("instance", name="actor", symbol="Holder", **{"from": first, "to": last},
                  tween="true", **_state(motion, first, ax, ay))
        for f in range(first + 1, last + 1):
            if f == last or (f - first) % 3 == 0:
                actor.add(E("key", frame=f, tween="true", **_state(motion, f, ax, ay)))
        sym.add(actor)
    return sym


def scene_parts(page):
    """(symbols, the props' scene children, the colliders, tap targets, spots and particle holder above them)."""
    symbols, props, top = [], [], []
    for item in PAGE_SCENES[page]:
        kind = item[0]
        if kind == "holder":
            _, name, x, y = item
            props.append(E("instance", name=name, symbol="Holder", x=x, y=y))
        elif kind == "clip":
            _, name, frames, spans, motion, x, y, ax, ay = item
            symbols.append(_clip_symbol(page, name, frames, spans, motion, ax, ay))
            props.append(E("instance", name=name, symbol="%s_%s" % (page, name), x=x, y=y))
        elif kind == "collider":
            _, name, shape, x, y = item
            top.append(_shape(name, shape, x, y, alpha=0.3))
        elif kind == "target":
            # A clip holding the shape: presses target the clip (a shape takes no input itself).
            _, name, shape, x, y = item
            symbol = "%s_%s_Area" % (page, name)
            symbols.append(E("symbol", name=symbol).add(_shape("area", shape, 0, 0)))
            top.append(E("instance", name=name, symbol=symbol, x=x, y=y, alpha=0))
        elif kind == "spot":
            # Hidden: it only tells the sparkles where to show, and must not take the presses
            # meant for the tap targets.
            _, name, x, y, w, h = item
            top.append(_shape(name, ("rect", w, h), x, y, visible="false"))
    top.append(E("instance", name="Particle_Holder", symbol="Holder", x=0, y=0))
    return symbols, props, top


def write_files(page, folder, path_of, save_png):
    """Writes a page's prop pictures and sheets into `folder` (inside the data folder)."""
    from . import atlas
    for name, kind, make in PAGE_FILES[page]:
        content = make()
        if kind == "picture":
            save_png(content, path_of(folder + name), colours=64)
        elif kind == "atlas":
            frames = {str(i + 1): image for i, image in enumerate(content)}
            atlas.build(frames, path_of(folder + name + ".png"), path_of(folder + name + ".json"),
                        width=1024, colours=128, save=save_png)
        else:
            write_rect_sheet(content, path_of(folder + name + ".png"), path_of(folder + name + ".xml"), save_png)


def write_rect_sheet(images, png_path, xml_path, save_png):
    """A strip of pictures side by side and its rectangle list (x, y, width, height in that order)."""
    from PIL import Image
    gap = 2
    width = sum(im.width for im in images) + gap * (len(images) + 1)
    height = max(im.height for im in images) + 2 * gap
    strip = Image.new("RGBA", (width, height), (0, 0, 0, 0))
    lines = ['<?xml version="1.0" encoding="UTF-8"?>', "<Sheet>"]
    x = gap
    for im in images:
        strip.paste(im, (x, gap))
        lines.append('  <Rect x="%d" y="%d" width="%d" height="%d"/>' % (x, gap, im.width, im.height))
        x += im.width + gap
    lines.append("</Sheet>")
    save_png(strip, png_path, colours=128)
    with open(xml_path, "w", encoding="utf-8", newline="\n") as out:
        out.write("\n".join(lines) + "\n")


# --- sounds --------------------------------------------------------------------------------------------


def _sfx():
    tone, mix, swish, BELL, SOFT, BRASS = audio.tone, audio.mix, audio.swish, audio.BELL, audio.SOFT, audio.BRASS
    c5, d5, e5, g5, a5, c6, e6, g6 = 523.25, 587.33, 659.25, 783.99, 880.0, 1046.5, 1318.5, 1568.0

    def boing(f0, f1, seconds=0.4):
        return tone(f0, seconds, 5, SOFT, glide_to=f1, vibrato=(9, 0.06, 2))

    def drum_hits(freqs, step):
        return mix(*[(i * step, tone(f, 0.25, 18, ((1, 1.0), (1.5, 0.3)), glide_to=f * 0.7), 1.0)
                     for i, f in enumerate(freqs)])

    def shaker(count, seed):
        return mix(*[(i * 0.12, swish(0.09, seed + i, 6000, 9000), 0.8) for i in range(count)])

    def chime(f):
        return tone(f, 1.0, 3, BELL)

    def honk(f):
        return tone(f, 0.35, 4, BRASS, 0.02, vibrato=(6, 0.03, 0))

    return {
        "Pages/1/P1_ball.mp3": mix((0, drum_hits([180, 150], 0.18), 1.0)),
        "Pages/1/P1_creature hole left.mp3": boing(300, 700),
        "Pages/1/P1_creature window.mp3": mix((0, honk(220), 1.0), (0.38, honk(196), 1.0)),
        "Pages/1/P1_glowing pit off.mp3": tone(g5, 0.5, 5, SOFT, glide_to=c5),
        "Pages/1/P1_glowing pit on.mp3": mix((0, tone(c5, 0.5, 5, BELL, glide_to=g5), 1.0),
                                             (0.1, tone(e6, 0.4, 8, BELL), 0.4)),
        "Pages/1/P1_lirra sleep.mp3": mix((0, tone(330, 0.7, 3, SOFT, glide_to=220), 1.0),
                                          (0.5, tone(294, 0.6, 3, SOFT, glide_to=196), 0.8)),
        "Pages/1/P1_plant.mp3": swish(0.6, 31, 1200, 4000),
        "Pages/1/P1_zev.mp3": mix((0, tone(e5, 0.15, 12, SOFT), 1.0), (0.15, tone(a5, 0.25, 8, SOFT), 1.0)),
        "Pages/1/P1_wake up lirra.mp3": mix((0, tone(c5, 0.2, 6, SOFT, glide_to=e5), 1.0),
                                            (0.2, tone(g5, 0.35, 5, SOFT, glide_to=c6), 1.0)),
        "Pages/2/P2_shakers.mp3": shaker(5, 40),
        "Pages/2/P2_bongos.mp3": drum_hits([260, 200, 260, 200], 0.16),
        "Pages/2/P2_fennick.mp3": mix((0, tone(700, 0.12, 10, SOFT, glide_to=900), 1.0),
                                      (0.16, tone(800, 0.15, 10, SOFT, glide_to=1000), 1.0)),
        "Pages/2/P2_zev.mp3": mix(*[(i * 0.14, tone(f, 0.2, 9, BELL), 1.0) for i, f in enumerate([c5, e5, g5, c6])]),
        "Pages/2/P2_picture.mp3": mix((0, tone(140, 0.12, 20, SOFT), 1.0), (0.05, swish(0.15, 51, 2000, 800), 0.5)),
        "Pages/2/P2_jorv dream.mp3": mix(*[(i * 0.22, tone(f, 0.9, 3, BELL), 0.8)
                                           for i, f in enumerate([g5, e5, c5, g5 / 2 * 2])]),
        "Pages/2/P2_chimes 1.mp3": chime(c6),
        "Pages/2/P2_chimes 2.mp3": chime(1174.7),
        "Pages/2/P2_chimes 3.mp3": chime(e6),
        "Pages/2/P2_chimes 4.mp3": chime(g6),
        "Pages/2/P2_creature 3 fireplace.mp3": boing(350, 600, 0.3),
        "Pages/2/P2_creature 2 middle.mp3": boing(420, 760, 0.3),
        "Pages/2/P2_creature 1 left.mp3": boing(260, 520, 0.3),
        "Pages/2/P2_horn 1.mp3": honk(c5),
        "Pages/2/P2_horn 2.mp3": honk(e5),
        "Pages/2/P2_horn 3.mp3": honk(g5),
        "Pages/2/P2_guitar 1.mp3": mix(*[(i * 0.05, tone(f, 0.9, 4, BELL), 0.7)
                                         for i, f in enumerate([196, 247, 294, 392])]),
        "Pages/2/P2_guitar 2.mp3": mix(*[(i * 0.05, tone(f, 0.9, 4, BELL), 0.7)
                                         for i, f in enumerate([220, 277, 330, 440])]),
        "Pages/3/P3_mossup.mp3": boing(200, 500, 0.45),
        "Pages/3/P3_curtain.mp3": swish(0.7, 61, 900, 2500),
        "Pages/3/P3_hanging from ceiling.mp3": mix((0, tone(d5, 0.8, 3, BELL), 0.8), (0.2, tone(a5, 0.7, 3, BELL), 0.6)),
        "Pages/3/P3_laundry machine.mp3": mix(*[(i * 0.2, tone(110, 0.22, 6, ((1, 1.0), (2, 0.5)),
                                                               vibrato=(20, 0.05, 0)), 1.0) for i in range(4)]
                                              + [(0, swish(0.8, 71, 300, 700), 0.6)]),
        "Pages/3/P3_fennick.mp3": mix((0, tone(760, 0.12, 10, SOFT, glide_to=980), 1.0),
                                      (0.15, tone(880, 0.18, 9, SOFT, glide_to=1100), 1.0)),
    }


def sounds():
    """(path inside the data folder, samples) of every page tap sound, under the names the pages use."""
    return [("sounds/" + path, audio.fade_out(audio.normalise(samples))) for path, samples in sorted(_sfx().items())]
