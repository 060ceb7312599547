#!/usr/bin/python3
"""Remakes the sample book's data folder _data/ (settings, texts, pictures, atlas, sounds) from scratch.

It writes a second data folder _data_extra/ as well: the same book, whose page order also names the
games the shipped book does not, with their data. Run from anywhere:
/usr/bin/python3 tools/make_sample_data.py [--out DIR] [--extra-out DIR] [--check-only]
Needs python3-cairo, python3-pil, fonts-comic-neue, espeak-ng and lame; the files it writes need none of them.
The same tools give byte-identical output on every run. Of _data/scenes/ only scenes/pages/ and scenes/menus/ are written.
"""

import argparse
import os
import sys

sys.dont_write_bytecode = True  # keep tools/ free of cache folders
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

from sampledata import (atlas, audio, bridge, bridge_files, bubble, check, colouring, menus,  # noqa: E402
                        narration, page_atlas, pages, pictures, props, spanish, texts, video, whack)
from sampledata.canvas import require_font, save_jpeg, save_png  # noqa: E402

REPO = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
SHEET = "images/global/global"
# The Spanish language pack as the app downloads it; the tests serve it from a local server.
SPANISH_PACK = os.path.join(REPO, "tests", "data", "packs", "es.zip")
# Folders whose every file this generator makes; files left there from an earlier run are removed.
OWNED_FOLDERS = ["images/icons", "images/mainmenu", "images/navbar", "sounds/interface",
                 "languages/en/sounds/words", "scenes/pages", "scenes/menus", "sounds/Pages",
                 "images/pages/Coloring", "images/pages/BridgeGame", "sounds/games/BridgeGame"] + \
    whack.OWNED_FOLDERS + bubble.OWNED_FOLDERS



class Writer:
    """Writes under the output folder and remembers what it wrote."""

    def __init__(self, out):
        self.out = out
        self.written = set()

    def path(self, rel):
        self.written.add(rel)
        full = os.path.join(self.out, rel)
        os.makedirs(os.path.dirname(full), exist_ok=True)
        return full

    def prune(self):
        removed = []
        for folder in OWNED_FOLDERS:
            base = os.path.join(self.out, folder)
            if not os.path.isdir(base):
                continue
            for dirpath, _, files in os.walk(base):
                for name in files:
                    rel = os.path.relpath(os.path.join(dirpath, name), self.out).replace(os.sep, "/")
                    if rel not in self.written:
                        os.remove(os.path.join(dirpath, name))
                        removed.append(rel)
        return removed


def lang_path(path):
    """A local.xml path by the path rule, as a path inside the data folder."""
    if path.startswith("%LANG%"):
        return "languages/en" + path[len("%LANG%"):]
    return path


def make_pictures(w, extra_games):
    for name, path, image, _ in pictures.named_bitmaps():
        save_png(image, w.path(lang_path(path)), colours=128)
    for name, image in pictures.page_icons(extra_games):
        save_png(image, w.path("images/icons/%s.png" % name), colours=96)
    for path, image, kind in pictures.loose_pictures():
        if kind == "jpg":
            save_jpeg(image, w.path(path))
        else:
            save_png(image, w.path(path), colours=128)
    atlas.build(pictures.atlas_frames(), w.path(SHEET + ".png"), w.path(SHEET + ".json"),
                colours=255, save=save_png)


def make_interface_sounds(w):
    listed = []
    for name, path, samples in audio.interface_sounds():
        audio.encode_mp3(samples, w.path(path), kbps=32)
        listed.append((name, path))
    audio.encode_mp3(audio.theme_music(), w.path("sounds/music/IntroTheme.mp3"), kbps=32)
    return sorted(listed)


def make_narration(w):
    """The English narration, its cue points and the word sounds (see narration.record)."""
    return narration.record(lambda rel: w.path("languages/en/" + rel), texts.paragraphs(), texts.words_of,
                            texts.word_key, texts.SILENT_KEYS, audio.VOICE)


def make_pages(w):
    """Each story page's background and overlay pictures, music and scene (clip library)."""
    for page in texts.PAGES:
        save_png(pages.background(page["time"]), w.path(page["folder"] + page["background"]), colours=96)
        for file_name, _ in page["overlays"]:
            save_png(pages.overlay(page["name"], file_name), w.path(page["folder"] + file_name), colours=64)
        audio.encode_mp3(pages.music(page["time"]), w.path("sounds/music/%s.mp3" % page["music"]), kbps=32)
        pages.write_scene(page, w.path("scenes/pages/%s.xml" % page["name"]), texts.GENERATED)
        props.write_files(page["name"], page["folder"], w.path, save_png)
        page_atlas.write(page["name"], page["folder"], w.path, save_png)
    for path, samples in props.sounds():
        audio.encode_mp3(samples, w.path(path), kbps=32)


def make_texts(w, sounds, cues, order):
    bitmaps = [(name, path, setup) for name, path, _, setup in pictures.named_bitmaps()]
    texts.write_xml(texts.app_xml(), w.path("app.xml"), texts.GENERATED)
    lang = "languages/en/"
    texts.write_xml(texts.local_xml(sounds, bitmaps, SHEET), w.path(lang + "local.xml"), texts.GENERATED)
    texts.write_xml(texts.page_strings_xml(cues, order), w.path(lang + "page_strings.xml"), texts.GENERATED)
    texts.write_xml(texts.strings_xml(), w.path(lang + "strings.xml"), texts.GENERATED)
    for name in ("subtitles_lite.xml", "subtitles.xml"):
        texts.write_xml(texts.video_list(), w.path(lang + name), texts.GENERATED)


def make_extra(w):
    """The files only the second data folder holds: the data of the games its page order adds.
    Each game (or other extra) writes its files from a module of its own, called here."""
    bridge.write(w, save_png, texts.GENERATED)
    video.write_files(w, save_png, texts.GENERATED)
    bubble.write(w, save_png, texts.GENERATED)


def build(out, extra):
    """Writes one data folder; extra: the second folder's page order and the data make_extra adds."""
    w = Writer(out)
    extra_games = [name for name, _ in texts.EXTRA_GAMES] if extra else []
    make_pictures(w, extra_games)
    sounds = make_interface_sounds(w)
    cues = make_narration(w)
    make_pages(w)
    menus.make(w, texts.GENERATED)
    colouring.write(w, save_png, texts.GENERATED)
    whack.write(w, save_png, texts.GENERATED)
    make_texts(w, sounds, cues, texts.EXTRA_PAGE_ORDER if extra else texts.PAGE_ORDER)
    if extra:
        make_extra(w)
    else:
        spanish.make(SPANISH_PACK, sounds, SHEET)
    removed = w.prune()
    total = sum(os.path.getsize(os.path.join(w.out, rel)) for rel in w.written)
    print("wrote %d files (%.0f KiB) under %s" % (len(w.written), total / 1024.0, w.out))
    for rel in removed:
        print("removed stale %s" % rel)


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--out", default=os.path.join(REPO, "_data"), help="data folder to write (default: _data/)")
    parser.add_argument("--extra-out", default=None,
                        help="second data folder to write (default: the first one's name plus _extra; empty: none)")
    parser.add_argument("--check-only", action="store_true",
                        help="only check that the folders hold every name the app looks up (needs just python3-pil)")
    args = parser.parse_args()
    out = os.path.abspath(args.out)
    extra_out = out + "_extra" if args.extra_out is None else args.extra_out
    outs = [out] + ([os.path.abspath(extra_out)] if extra_out else [])
    if not args.check_only:
        require_font()
        for index, out in enumerate(outs):
            build(out, extra=index == 1)
    return max(report(out, extra=index == 1) for index, out in enumerate(outs))


def report(out, extra=False):
    found = check.problems(out)
    if extra:
        found += bubble.problems(out)
    for page in texts.PAGES:
        found += page_atlas.problems(out, page["folder"], page["name"])
    found += bridge_files.problems(out, lambda rel: os.path.isfile(os.path.join(out, rel)))
    found += whack.problems(out)
    for line in found:
        print("problem: %s: %s" % (os.path.basename(out), line))
    print("check of %s: %s" % (os.path.basename(out), "%d problems" % len(found) if found else "every looked-up name is present"))
    return 1 if found else 0


if __name__ == "__main__":
    sys.exit(main())
