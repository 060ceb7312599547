"""Packs named pictures into one atlas image and writes its JSON hash ("frames" by key)."""

import json
import os

from PIL import Image

PADDING = 2          # transparent gap between frames, so smoothing never bleeds a neighbour in


def trim(image):
    """The picture cut to its visible pixels and the cut's offset; a fully clear picture keeps 1 x 1."""
    box = image.getchannel("A").getbbox()
    if box is None:
        return image.crop((0, 0, 1, 1)), (0, 0)
    return image.crop(box), (box[0], box[1])


def pack(sizes, width):
    """Shelf packing: tallest first (then by name), left to right; gives name to (x, y)."""
    order = sorted(sizes, key=lambda n: (-sizes[n][1], -sizes[n][0], n))
    places, x, y, shelf = {}, PADDING, PADDING, 0
    for name in order:
        w, h = sizes[name]
        if x + w + PADDING > width:
            x, y, shelf = PADDING, y + shelf + PADDING, 0
        places[name] = (x, y)
        x += w + PADDING
        shelf = max(shelf, h)
    return places, y + shelf + PADDING


def build(frames, png_path, json_path, width=1024, colours=None, save=None):
    """Write the atlas picture and its JSON hash; frames is name -> RGBA picture. Nothing is rotated."""
    cut = {name: trim(img) for name, img in frames.items()}
    places, height = pack({n: c[0].size for n, c in cut.items()}, width)
    sheet = Image.new("RGBA", (width, height), (0, 0, 0, 0))
    entries = {}
    for name in sorted(frames):
        img, (ox, oy) = cut[name]
        x, y = places[name]
        sheet.paste(img, (x, y))
        src_w, src_h = frames[name].size
        trimmed = img.size != (src_w, src_h)
        entries[name + ".png"] = {
            "frame": {"x": x, "y": y, "w": img.width, "h": img.height},
            "rotated": False,
            "trimmed": trimmed,
            "spriteSourceSize": {"x": ox, "y": oy, "w": img.width, "h": img.height},
            "sourceSize": {"w": src_w, "h": src_h},
        }
    save(sheet, png_path, colours)
    doc = {"frames": entries,
           "meta": {"app": "tools/make_sample_data.py", "version": "1.0",
                    "image": os.path.basename(png_path), "format": "RGBA8888",
                    "size": {"w": width, "h": height}, "scale": "1"}}
    with open(json_path, "w", encoding="utf-8", newline="\n") as out:
        json.dump(doc, out, indent=1, sort_keys=False)
        out.write("\n")
    return sheet, entries
