"""Reusable friendly figures: round creatures, stars, buttons and the small icons of the bar."""

import math

from .canvas import darker, lighter

INK = 0x2B2B40          # outline colour of all figures: a soft near-black
WHITE = 0xFFFFFF


def creature(c, cx, cy, size, body, ears="round", antenna=False, happy=True, hat=None):
    """A round, smiling creature centred at (cx, cy); size is the body's radius."""
    s = size
    line = max(2.0, s * 0.06)
    # feet first, so the body overlaps them
    for dx in (-0.45, 0.45):
        c.ellipse(cx + dx * s, cy + 0.92 * s, 0.32 * s, 0.16 * s, darker(body, 0.25), INK, line)
    if ears == "round":
        for dx in (-0.7, 0.7):
            c.circle(cx + dx * s, cy - 0.72 * s, 0.28 * s, body, INK, line)
            c.circle(cx + dx * s, cy - 0.72 * s, 0.14 * s, lighter(body, 0.45))
    elif ears == "pointy":
        for sign in (-1, 1):
            c.polygon_path([(cx + sign * 0.35 * s, cy - 0.8 * s), (cx + sign * 0.75 * s, cy - 1.25 * s),
                            (cx + sign * 0.8 * s, cy - 0.5 * s)])
            c.fill(body, INK, line)
    if antenna:
        c.line([(cx, cy - 0.95 * s), (cx + 0.15 * s, cy - 1.35 * s)], INK, line)
        c.circle(cx + 0.15 * s, cy - 1.38 * s, 0.13 * s, 0xFFD23F, INK, line)
    # body and belly
    c.ellipse(cx, cy, s, 0.98 * s, body, INK, line * 1.2)
    c.ellipse(cx, cy + 0.35 * s, 0.58 * s, 0.5 * s, lighter(body, 0.55))
    # arms
    for sign in (-1, 1):
        c.ellipse(cx + sign * 0.98 * s, cy + 0.25 * s, 0.2 * s, 0.3 * s, body, INK, line)
    # face
    for dx in (-0.33, 0.33):
        c.ellipse(cx + dx * s, cy - 0.2 * s, 0.2 * s, 0.24 * s, WHITE, INK, line * 0.8)
        c.circle(cx + dx * s + 0.04 * s, cy - 0.16 * s, 0.1 * s, INK)
        c.circle(cx + dx * s + 0.08 * s, cy - 0.21 * s, 0.035 * s, WHITE)
    for dx in (-0.55, 0.55):
        c.ellipse(cx + dx * s, cy + 0.08 * s, 0.13 * s, 0.08 * s, 0xFF8FA3, alpha=0.8)
    if happy:
        c.arc_line(cx, cy + 0.02 * s, 0.3 * s, 0.15 * math.pi, 0.85 * math.pi, INK, line)
    else:
        c.arc_line(cx, cy + 0.42 * s, 0.22 * s, 1.2 * math.pi, 1.8 * math.pi, INK, line)
    if hat == "crown":
        pts = [(cx - 0.45 * s, cy - 0.78 * s), (cx - 0.5 * s, cy - 1.28 * s), (cx - 0.22 * s, cy - 1.02 * s),
               (cx, cy - 1.38 * s), (cx + 0.22 * s, cy - 1.02 * s), (cx + 0.5 * s, cy - 1.28 * s),
               (cx + 0.45 * s, cy - 0.78 * s)]
        c.polygon_path(pts)
        c.fill(0xFFD23F, INK, line)
        c.circle(cx, cy - 0.98 * s, 0.08 * s, 0xE84855)
    elif hat == "leaf":
        c.cr.save()
        c.cr.translate(cx + 0.1 * s, cy - 1.05 * s)
        c.cr.rotate(-0.5)
        c.ellipse(0, 0, 0.3 * s, 0.13 * s, 0x6CC551, INK, line)
        c.cr.restore()


def star(c, cx, cy, outer, colour=0xFFD23F, face=True, glow=False):
    """A chubby five-pointed star with an optional face and halo."""
    line = max(2.0, outer * 0.05)
    if glow:
        c.glow(cx, cy, outer * 1.17, 0xFFF3B0, 0.9)
    c.star_path(cx, cy + outer * 0.06, outer, outer * 0.5)
    c.fill(colour, darker(colour, 0.35), line * 2)
    c.star_path(cx, cy + outer * 0.06, outer * 0.62, outer * 0.3)
    c.fill(lighter(colour, 0.45), alpha=0.7)
    if face:
        for dx in (-0.17, 0.17):
            c.ellipse(cx + dx * outer, cy - 0.02 * outer, 0.06 * outer, 0.09 * outer, INK)
            c.circle(cx + dx * outer + 0.02 * outer, cy - 0.05 * outer, 0.022 * outer, WHITE)
        c.arc_line(cx, cy + 0.04 * outer, 0.13 * outer, 0.15 * math.pi, 0.85 * math.pi, INK, line)


def round_button(c, cx, cy, r, colour, pressed=False):
    """A glossy round button face: pressed shows lighter and sits 2 px lower."""
    base = lighter(colour, 0.25) if pressed else colour
    dy = 2 if pressed else 0
    if not pressed:
        c.circle(cx, cy + 4, r, darker(colour, 0.45), alpha=0.8)
    c.circle(cx, cy + dy, r, base, WHITE, max(3.0, r * 0.1))
    c.ellipse(cx, cy + dy - r * 0.45, r * 0.6, r * 0.28, WHITE, alpha=0.3)
    return dy


def pill_button(c, x, y, w, h, colour, pressed=False):
    """A rounded oblong button face for dialogs."""
    base = lighter(colour, 0.25) if pressed else colour
    dy = 2 if pressed else 0
    r = h / 2.0
    if not pressed:
        c.rounded(x, y + 5, w, h - 5, r, darker(colour, 0.45))
    c.rounded_rect_path(x + 2, y + 2 + dy, w - 4, h - 7, r)
    c.fill_vertical(lighter(base, 0.25), base, y, y + h, WHITE, 4)
    c.rounded(x + h * 0.35, y + 7 + dy, w - h * 0.7, h * 0.22, h * 0.11, WHITE, alpha=0.35)


def arrow(c, cx, cy, size, direction, colour=WHITE):
    """A fat rounded arrow pointing left (-1) or right (1)."""
    d = direction
    pts = [(cx + d * size, cy), (cx, cy - size * 0.85), (cx, cy - size * 0.35), (cx - d * size * 0.85, cy - size * 0.35),
           (cx - d * size * 0.85, cy + size * 0.35), (cx, cy + size * 0.35), (cx, cy + size * 0.85)]
    c.polygon_path(pts)
    c.cr.set_line_width(size * 0.2)
    c.fill(colour, colour, size * 0.2)


def cross(c, cx, cy, size, colour=WHITE, width=None):
    w = width if width is not None else size * 0.38
    c.line([(cx - size, cy - size), (cx + size, cy + size)], colour, w)
    c.line([(cx - size, cy + size), (cx + size, cy - size)], colour, w)


# --- the navigation bar's icons, each drawn into a box of width w centred at (cx, cy) ----------

def icon_home(c, cx, cy, s):
    c.polygon_path([(cx - s * 0.5, cy), (cx, cy - s * 0.45), (cx + s * 0.5, cy)])
    c.fill(0xE84855, INK, 3)
    c.rounded(cx - s * 0.36, cy - 2, s * 0.72, s * 0.46, 4, 0xFFF1D0, INK, 3)
    c.rounded(cx - s * 0.1, cy + s * 0.14, s * 0.2, s * 0.3, 3, 0x8D5B3E, INK, 2.5)


def icon_pages(c, cx, cy, s):
    c.rounded(cx - s * 0.48, cy - s * 0.34, s * 0.47, s * 0.68, 5, 0xFFFFFF, INK, 3)
    c.rounded(cx + s * 0.01, cy - s * 0.34, s * 0.47, s * 0.68, 5, 0xFFFFFF, INK, 3)
    for i in range(3):
        yy = cy - s * 0.16 + i * s * 0.14
        c.line([(cx - s * 0.38, yy), (cx - s * 0.1, yy)], 0x4B9CD5, 3)
        c.line([(cx + s * 0.1, yy), (cx + s * 0.38, yy)], 0x4B9CD5, 3)


def icon_games(c, cx, cy, s):
    c.rounded(cx - s * 0.5, cy - s * 0.28, s, s * 0.56, s * 0.26, 0x7D5BA6, INK, 3)
    c.rect(cx - s * 0.33, cy - s * 0.05, s * 0.2, s * 0.08, WHITE)
    c.rect(cx - s * 0.27, cy - s * 0.11, s * 0.08, s * 0.2, WHITE)
    c.circle(cx + s * 0.22, cy - s * 0.06, s * 0.06, 0xFFD23F)
    c.circle(cx + s * 0.34, cy + s * 0.06, s * 0.06, 0x6CC551)


def icon_options(c, cx, cy, s):
    teeth = []
    for i in range(16):
        radius = s * 0.46 if (i // 2) % 2 == 0 else s * 0.34
        a = i * math.pi / 8 + math.pi / 16
        teeth.append((cx + radius * math.cos(a), cy + radius * math.sin(a)))
    c.polygon_path(teeth)
    c.fill(0x9AA5B1, INK, 3)
    c.circle(cx, cy, s * 0.14, 0xFFFFFF, INK, 3)


def icon_paint(c, cx, cy, s):
    c.ellipse(cx, cy, s * 0.48, s * 0.38, 0xF4D19B, INK, 3)
    for i, col in enumerate((0xE84855, 0xFFD23F, 0x6CC551, 0x4B9CD5)):
        a = math.pi * (1.05 + i * 0.3)
        c.circle(cx + s * 0.28 * math.cos(a), cy + s * 0.22 * math.sin(a), s * 0.08, col)
    c.circle(cx + s * 0.2, cy + s * 0.14, s * 0.08, 0xFFFFFF, INK, 2)


def icon_videos(c, cx, cy, s):
    c.rounded(cx - s * 0.48, cy - s * 0.32, s * 0.96, s * 0.64, 8, 0x2B2B40, INK, 3)
    c.polygon_path([(cx - s * 0.12, cy - s * 0.18), (cx + s * 0.2, cy), (cx - s * 0.12, cy + s * 0.18)])
    c.fill(0xFFFFFF)
