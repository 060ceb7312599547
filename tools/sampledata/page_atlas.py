"""Each story page's own atlas Page.png with Page.json: small still pictures a page may place by frame name.

The JSON hash is the atlas format of the whole app (docs/sheet-formats.md). These atlases are the only
ones with rotated frames: a frame marked "rotated" is stored a quarter turn clockwise, so its area in
Page.png is "h" wide and "w" high; only the page atlas placer turns it back. Every frame is trimmed to
its visible pixels, so most carry an offset inside their untrimmed size.
"""

import json
import os

from PIL import Image

from . import atlas
from .canvas import Canvas, darker, lighter
from .shapes import INK

WIDTH = 256  # of each Page.png


def mushroom(c):
    c.rect(30, 50, 20, 40, 0xF3E3C3)
    c.ellipse(40, 50, 34, 22, 0xD9443B, INK, 2.0)
    for x, y in ((28, 42), (46, 36), (56, 50)):
        c.circle(x, y, 4, 0xFFFFFF)


def leaf(c):
    c.polygon_path([(10, 40), (40, 8), (70, 40), (40, 72)])
    c.fill(0x5FB247, darker(0x5FB247, 0.3), 2.0)
    c.line([(14, 40), (66, 40)], darker(0x5FB247, 0.4), 2.0)


def pebble(c):
    c.rect(0, 0, 40, 28, 0x9AA3AD)  # fills its box: an untrimmed frame
    c.rect(4, 4, 12, 6, lighter(0x9AA3AD, 0.4))


def lily_pad(c):
    c.ellipse(40, 30, 34, 22, 0x3E9A57, INK, 2.0)
    c.line([(40, 30), (72, 26)], darker(0x3E9A57, 0.4), 2.0)


def dragonfly(c):
    c.rect(26, 10, 8, 70, 0x2F7FD1)
    for y in (22, 36):
        c.ellipse(14, y, 12, 5, 0xBFE4FF, INK, 1.0)
        c.ellipse(46, y, 12, 5, 0xBFE4FF, INK, 1.0)
    c.circle(30, 10, 7, 0x1D5A99)


def shell(c):
    c.polygon_path([(10, 50), (30, 6), (50, 50)])
    c.fill(0xF2B8A0, INK, 2.0)
    for x in (20, 30, 40):
        c.line([(30, 8), (x, 48)], darker(0xF2B8A0, 0.3), 1.5)


def moon(c):
    c.circle(36, 36, 28, 0xFFF2A8, INK, 2.0)
    for x, y, r in ((26, 30, 5), (44, 46, 4), (40, 24, 3)):
        c.circle(x, y, r, darker(0xFFF2A8, 0.15))


def lantern(c):
    c.rect(22, 4, 16, 8, INK)       # the handle on top: the picture has a clear up and down
    c.rounded(10, 12, 40, 60, 8, 0xFFB347, INK, 2.0)
    c.rect(14, 72, 32, 6, INK)


def star(c):
    c.star_path(30, 30, 26, 11)
    c.fill(0xFFD23F, INK, 2.0)


# page name -> [(frame name, untrimmed size, draw, stored rotated)]
FRAMES = {
    "Page01": [("Mushroom", (80, 96), mushroom, True), ("Leaf", (80, 80), leaf, False),
               ("Pebble", (40, 28), pebble, False)],
    "Page02": [("Lily_Pad", (80, 60), lily_pad, False), ("Dragonfly", (60, 90), dragonfly, True),
               ("Shell", (60, 56), shell, True)],
    "Page03": [("Moon", (72, 72), moon, False), ("Lantern", (60, 84), lantern, True),
               ("Star", (60, 60), star, False)],
}


def pictures(page):
    """The untrimmed pictures of a page's atlas, by frame name, and the names stored rotated."""
    out, rotated = {}, set()
    for name, size, draw, turn in FRAMES[page]:
        c = Canvas(*size)
        draw(c)
        out[name] = c.image()
        if turn:
            rotated.add(name)
    return out, rotated


def write(page, folder, path_of, save_png):
    """Writes `folder` + Page.png and Page.json for a story page."""
    frames, rotated = pictures(page)
    cut = {name: atlas.trim(img) for name, img in frames.items()}
    # A rotated frame takes its turned size in the picture.
    stored = {name: (img.transpose(Image.Transpose.ROTATE_270) if name in rotated else img)
              for name, (img, _) in cut.items()}
    places, height = atlas.pack({n: im.size for n, im in stored.items()}, WIDTH)
    sheet = Image.new("RGBA", (WIDTH, height), (0, 0, 0, 0))
    entries = {}
    for name in sorted(frames):
        img, (ox, oy) = cut[name]
        x, y = places[name]
        sheet.paste(stored[name], (x, y))
        src_w, src_h = frames[name].size
        entries[name + ".png"] = {
            "frame": {"x": x, "y": y, "w": img.width, "h": img.height},  # the shown size, also when rotated
            "rotated": name in rotated,
            "trimmed": img.size != (src_w, src_h),
            "spriteSourceSize": {"x": ox, "y": oy, "w": img.width, "h": img.height},
            "sourceSize": {"w": src_w, "h": src_h},
        }
    save_png(sheet, path_of(folder + "Page.png"), colours=128)
    doc = {"frames": entries,
           "meta": {"app": "tools/make_sample_data.py", "image": "Page.png", "format": "RGBA8888",
                    "size": {"w": WIDTH, "h": height}, "scale": "1"}}
    with open(path_of(folder + "Page.json"), "w", encoding="utf-8", newline="\n") as out:
        json.dump(doc, out, indent=1)
        out.write("\n")


def problems(data, folder, page):
    """Lines for a page atlas whose frames are missing or reach outside its picture."""
    out = []
    png, js = os.path.join(data, folder, "Page.png"), os.path.join(data, folder, "Page.json")
    if not (os.path.isfile(png) and os.path.isfile(js)):
        return ["missing page atlas %sPage.png/.json (%s)" % (folder, page)]
    width, height = Image.open(png).size
    with open(js, encoding="utf-8") as f:
        entries = json.load(f)["frames"]
    for name, _, _, turn in FRAMES[page]:
        e = entries.get(name + ".png")
        if e is None:
            out.append("page atlas of %s lacks frame %s" % (page, name))
            continue
        r = e["frame"]
        w, h = (r["h"], r["w"]) if e.get("rotated") else (r["w"], r["h"])
        if r["x"] + w > width or r["y"] + h > height or e.get("rotated", False) != turn:
            out.append("page atlas of %s: frame %s lies outside Page.png or is not turned as drawn" % (page, name))
    return out
