"""Drawing helpers over cairo and the PNG/JPEG writers that keep the output small and repeatable."""

import math
import os
import subprocess

import cairo
from PIL import Image

# Font of the text baked into pictures: the open face the runtime also maps its comic typeface to.
FONT_ROUND = "Comic Neue"


def require_font():
    """Stop early when the picture font is not installed: a silent fallback would change every picture."""
    found = subprocess.run(["fc-match", "-f", "%{family}", FONT_ROUND], capture_output=True, text=True).stdout
    if FONT_ROUND not in found:
        raise SystemExit("font '%s' not found: install fonts-comic-neue" % FONT_ROUND)


def rgb(hex_colour, alpha=1.0):
    """0xRRGGBB to a cairo (r, g, b, a) tuple."""
    return (((hex_colour >> 16) & 255) / 255.0, ((hex_colour >> 8) & 255) / 255.0,
            (hex_colour & 255) / 255.0, alpha)


def lighter(hex_colour, amount):
    """Mix a colour towards white by amount (0..1)."""
    r, g, b = (hex_colour >> 16) & 255, (hex_colour >> 8) & 255, hex_colour & 255
    mix = lambda c: int(round(c + (255 - c) * amount))
    return (mix(r) << 16) | (mix(g) << 8) | mix(b)


def darker(hex_colour, amount):
    """Mix a colour towards black by amount (0..1)."""
    r, g, b = (hex_colour >> 16) & 255, (hex_colour >> 8) & 255, hex_colour & 255
    mix = lambda c: int(round(c * (1 - amount)))
    return (mix(r) << 16) | (mix(g) << 8) | mix(b)


class Canvas:
    """A transparent ARGB picture with a cairo context and a few friendly shapes."""

    def __init__(self, width, height, background=None):
        self.width = width
        self.height = height
        self.surface = cairo.ImageSurface(cairo.FORMAT_ARGB32, width, height)
        self.cr = cairo.Context(self.surface)
        self.cr.set_line_join(cairo.LINE_JOIN_ROUND)
        self.cr.set_line_cap(cairo.LINE_CAP_ROUND)
        if background is not None:
            self.cr.set_source_rgba(*rgb(background))
            self.cr.paint()

    # --- paths -------------------------------------------------------------------------------

    def rounded_rect_path(self, x, y, w, h, r):
        cr = self.cr
        r = min(r, w / 2.0, h / 2.0)
        cr.new_sub_path()
        cr.arc(x + w - r, y + r, r, -math.pi / 2, 0)
        cr.arc(x + w - r, y + h - r, r, 0, math.pi / 2)
        cr.arc(x + r, y + h - r, r, math.pi / 2, math.pi)
        cr.arc(x + r, y + r, r, math.pi, 3 * math.pi / 2)
        cr.close_path()

    def star_path(self, cx, cy, outer, inner, points=5, rotation=-math.pi / 2):
        cr = self.cr
        cr.new_sub_path()
        for i in range(points * 2):
            radius = outer if i % 2 == 0 else inner
            angle = rotation + i * math.pi / points
            px, py = cx + radius * math.cos(angle), cy + radius * math.sin(angle)
            if i == 0:
                cr.move_to(px, py)
            else:
                cr.line_to(px, py)
        cr.close_path()

    def polygon_path(self, points):
        cr = self.cr
        cr.new_sub_path()
        cr.move_to(*points[0])
        for p in points[1:]:
            cr.line_to(*p)
        cr.close_path()

    # --- filling -----------------------------------------------------------------------------

    def fill(self, colour, outline=None, width=0.0, alpha=1.0):
        """Fill the current path, then stroke it when an outline is given."""
        cr = self.cr
        cr.set_source_rgba(*rgb(colour, alpha))
        if outline is not None and width > 0:
            cr.fill_preserve()
            cr.set_source_rgba(*rgb(outline))
            cr.set_line_width(width)
            cr.stroke()
        else:
            cr.fill()

    def fill_vertical(self, top, bottom, y0, y1, outline=None, width=0.0):
        """Fill the current path with a top-to-bottom blend."""
        cr = self.cr
        grad = cairo.LinearGradient(0, y0, 0, y1)
        grad.add_color_stop_rgba(0, *rgb(top))
        grad.add_color_stop_rgba(1, *rgb(bottom))
        cr.set_source(grad)
        if outline is not None and width > 0:
            cr.fill_preserve()
            cr.set_source_rgba(*rgb(outline))
            cr.set_line_width(width)
            cr.stroke()
        else:
            cr.fill()

    def rect(self, x, y, w, h, colour, alpha=1.0):
        self.cr.rectangle(x, y, w, h)
        self.fill(colour, alpha=alpha)

    def rounded(self, x, y, w, h, r, colour, outline=None, width=0.0, alpha=1.0):
        self.rounded_rect_path(x, y, w, h, r)
        self.fill(colour, outline, width, alpha)

    def circle(self, cx, cy, r, colour, outline=None, width=0.0, alpha=1.0):
        self.cr.new_sub_path()
        self.cr.arc(cx, cy, r, 0, 2 * math.pi)
        self.fill(colour, outline, width, alpha)

    def ellipse(self, cx, cy, rx, ry, colour, outline=None, width=0.0, alpha=1.0):
        cr = self.cr
        cr.save()
        cr.translate(cx, cy)
        cr.scale(rx, ry)
        cr.new_sub_path()
        cr.arc(0, 0, 1, 0, 2 * math.pi)
        cr.restore()
        self.fill(colour, outline, width, alpha)

    def line(self, points, colour, width, alpha=1.0):
        cr = self.cr
        cr.move_to(*points[0])
        for p in points[1:]:
            cr.line_to(*p)
        cr.set_source_rgba(*rgb(colour, alpha))
        cr.set_line_width(width)
        cr.stroke()

    def arc_line(self, cx, cy, r, a0, a1, colour, width):
        cr = self.cr
        cr.new_sub_path()
        cr.arc(cx, cy, r, a0, a1)
        cr.set_source_rgba(*rgb(colour))
        cr.set_line_width(width)
        cr.stroke()

    def glow(self, cx, cy, r, colour, alpha=0.6):
        """A soft round halo fading out at radius r."""
        cr = self.cr
        grad = cairo.RadialGradient(cx, cy, 0, cx, cy, r)
        grad.add_color_stop_rgba(0, *rgb(colour, alpha))
        grad.add_color_stop_rgba(1, *rgb(colour, 0))
        cr.set_source(grad)
        cr.arc(cx, cy, r, 0, 2 * math.pi)
        cr.fill()

    # --- text --------------------------------------------------------------------------------

    def text(self, s, cx, cy, size, colour=0xFFFFFF, outline=None, width=0.0, font=FONT_ROUND,
             bold=True, align="center"):
        """Text centred on (cx, cy) (or hung from cx for align 'left'), with an optional outline."""
        cr = self.cr
        cr.select_font_face(font, cairo.FONT_SLANT_NORMAL,
                            cairo.FONT_WEIGHT_BOLD if bold else cairo.FONT_WEIGHT_NORMAL)
        cr.set_font_size(size)
        ext = cr.text_extents(s)
        x = cx - (ext.width / 2 + ext.x_bearing) if align == "center" else cx
        y = cy - (ext.height / 2 + ext.y_bearing)
        cr.move_to(x, y)
        cr.text_path(s)
        if outline is not None and width > 0:
            cr.set_source_rgba(*rgb(outline))
            cr.set_line_width(width * 2)
            cr.stroke_preserve()
        cr.set_source_rgba(*rgb(colour))
        cr.fill()
        return ext.x_advance

    def text_width(self, s, size, font=FONT_ROUND, bold=True):
        cr = self.cr
        cr.select_font_face(font, cairo.FONT_SLANT_NORMAL,
                            cairo.FONT_WEIGHT_BOLD if bold else cairo.FONT_WEIGHT_NORMAL)
        cr.set_font_size(size)
        return cr.text_extents(s).x_advance

    # --- export ------------------------------------------------------------------------------

    def image(self):
        """The picture as a straight-alpha PIL RGBA image."""
        self.surface.flush()
        data = bytes(self.surface.get_data())
        return Image.frombuffer("RGBA", (self.width, self.height), data, "raw", "BGRa",
                                self.surface.get_stride(), 1).copy()


def save_png(image, path, colours=None):
    """Write a PNG; with colours, as a palette picture, which keeps flat art very small."""
    os.makedirs(os.path.dirname(path), exist_ok=True)
    if image.mode == "RGBA" and image.getchannel("A").getextrema() == (255, 255):
        image = image.convert("RGB")  # opaque: no alpha channel or transparency chunk
    if colours:
        if image.mode == "RGBA":
            image = image.quantize(colors=colours, method=Image.Quantize.FASTOCTREE, dither=Image.Dither.NONE)
        else:
            image = image.convert("RGB").quantize(colors=colours, method=Image.Quantize.MEDIANCUT,
                                                  dither=Image.Dither.NONE)
    image.save(path, format="PNG", optimize=True)


def save_jpeg(image, path, quality=72):
    """Write an opaque JPEG (pictures the data names with .jpg)."""
    os.makedirs(os.path.dirname(path), exist_ok=True)
    image.convert("RGB").save(path, format="JPEG", quality=quality, optimize=True, subsampling=2)
