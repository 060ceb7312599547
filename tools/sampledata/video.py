"""The sample video: drawn frames, a spoken line, cue points as chapters and subtitle tracks, in Matroska.

The container and its tracks are described in docs/video-format.md. ffmpeg muxes and encodes with its
bit-exact flags and one thread, so the same tools give the same bytes on every run.

Run on its own to remake the test fixture: /usr/bin/python3 tools/sampledata/video.py --fixture OUT.mkv
"""

import math
import os
import subprocess
import sys
import tempfile

if __package__ in (None, ""):
    sys.path.insert(0, os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
    from sampledata import audio  # noqa: E402
    from sampledata.canvas import Canvas  # noqa: E402
else:
    from . import audio
    from .canvas import Canvas

SKY, SKY_LOW, GRASS, SUN, INK = 0x8FD3F4, 0xC9ECFA, 0x7BC96F, 0xFFD23F, 0x2B2B40

# The sample: 4 s at 12 frames a second, 640 x 480 (4:3, so a wide screen shows it pillar-boxed).
SAMPLE = {
    "size": (640, 480), "fps": 12, "seconds": 4.0,
    "line": "Good morning, little sun!", "line_at": 0.4,
    # Chapter titles are the cue point names; the video list gives their lines.
    "cues": [(0.5, "hello"), (1.5, "rise"), (2.5, "blank"), (3.2, "quiet")],
    # Subtitle tracks by Matroska track number (video is track 1, the sound track 3).
    "subtitles": {2: [(0.2, 1.2, "Look up!")], 4: [(1.0, 2.0, "Other track")]},
}

# The test fixture: smaller and shorter, same layout of tracks.
FIXTURE = {
    "size": (160, 120), "fps": 10, "seconds": 2.0,
    "line": None, "line_at": 0.0,
    "cues": [(0.5, "one"), (1.0, "two")],
    "subtitles": {2: [(0.3, 0.8, "Track two")], 4: [(0.6, 0.9, "Track four")]},
}


def frame(spec, index):
    """One drawn frame: a sun rising over a hill, a cloud drifting by."""
    w, h = spec["size"]
    total = int(spec["fps"] * spec["seconds"])
    p = index / max(1, total - 1)
    s = w / 640.0
    c = Canvas(w, h, background=SKY_LOW)
    c.rect(0, 0, w, h * 0.55, SKY)
    sun_y = h * (0.75 - 0.45 * p)
    c.glow(w * 0.5, sun_y, 110 * s, SUN, 0.5)
    c.circle(w * 0.5, sun_y, 60 * s, SUN, INK, 3 * s)
    cloud_x = w * (0.1 + 0.8 * p)
    for dx, dy, r in ((0, 0, 28), (30, -10, 34), (62, 0, 26)):
        c.circle(cloud_x + dx * s, h * 0.2 + dy * s, r * s, 0xFFFFFF)
    c.ellipse(w * 0.5, h * 1.05, w * 0.75, h * 0.35, GRASS, INK, 3 * s)
    # A small counter of frames, so a frame on screen can be told from its neighbours.
    for i in range(index % 10 + 1):
        c.rect(8 * s + i * 10 * s, h - 14 * s, 7 * s, 7 * s, INK)
    return c


def sound(spec):
    """The sound track: a soft two-note chime and, for the sample, a spoken line."""
    rate_seconds = spec["seconds"]
    parts = [(0.0, audio.tone(523.25, 0.6, 5.0, audio.BELL), 0.5),
             (0.25, audio.tone(659.25, 0.6, 5.0, audio.BELL), 0.5)]
    if spec["line"]:
        parts.append((spec["line_at"], audio.speak(spec["line"]), 1.0))
    samples = audio.normalise(audio.mix(*parts), 0.7)
    length = int(audio.RATE * rate_seconds)
    return (samples + [0.0] * length)[:length]


def srt_time(t):
    ms = int(round(t * 1000))
    return "%02d:%02d:%02d,%03d" % (ms // 3600000, ms // 60000 % 60, ms // 1000 % 60, ms % 1000)


def write(spec, out_path):
    """Encodes the video described by spec into out_path (Matroska)."""
    with tempfile.TemporaryDirectory() as tmp:
        total = int(spec["fps"] * spec["seconds"])
        for i in range(total):
            frame(spec, i).surface.write_to_png(os.path.join(tmp, "f%04d.png" % i))
        wav = os.path.join(tmp, "sound.wav")
        audio.write_wav(sound(spec), wav)
        meta = [";FFMETADATA1"]
        cues = spec["cues"]
        for n, (t, name) in enumerate(cues):
            end = cues[n + 1][0] if n + 1 < len(cues) else spec["seconds"]
            meta += ["[CHAPTER]", "TIMEBASE=1/1000", "START=%d" % round(t * 1000),
                     "END=%d" % round(end * 1000), "title=%s" % name]
        with open(os.path.join(tmp, "chapters.txt"), "w") as f:
            f.write("\n".join(meta) + "\n")
        srts = {}
        for track, lines in sorted(spec["subtitles"].items()):
            path = os.path.join(tmp, "track%d.srt" % track)
            with open(path, "w") as f:
                for n, (a, b, text) in enumerate(lines, 1):
                    f.write("%d\n%s --> %s\n%s\n\n" % (n, srt_time(a), srt_time(b), text))
            srts[track] = path
        # Inputs in track order: video 1, subtitles 2, sound 3, subtitles 4.
        cmd = ["ffmpeg", "-hide_banner", "-loglevel", "error", "-y", "-threads", "1",
               "-framerate", str(spec["fps"]), "-i", os.path.join(tmp, "f%04d.png"),
               "-i", srts[2], "-i", wav, "-i", srts[4],
               "-f", "ffmetadata", "-i", os.path.join(tmp, "chapters.txt"),
               "-map", "0:v", "-map", "1:s", "-map", "2:a", "-map", "3:s",
               "-map_chapters", "4", "-map_metadata", "4",
               "-c:v", "mpeg4", "-q:v", "4", "-pix_fmt", "yuv420p", "-g", str(spec["fps"]),
               "-c:a", "flac", "-c:s", "srt",
               "-fflags", "+bitexact", "-flags:v", "+bitexact", "-flags:a", "+bitexact",
               "-metadata:s:s:0", "language=eng", "-metadata:s:s:1", "language=und",
               out_path]
        os.makedirs(os.path.dirname(os.path.abspath(out_path)), exist_ok=True)
        subprocess.run(cmd, check=True)


def icon(spec):
    """The video's thumbnail for the video menu: its middle frame, small (a PIL image)."""
    from PIL import Image
    c = frame(spec, int(spec["fps"] * spec["seconds"]) // 2)
    big = Image.frombuffer("RGBA", (c.width, c.height), bytes(c.surface.get_data()), "raw", "BGRA", 0, 1)
    return big.convert("RGB").resize((121, 93), Image.BILINEAR)


def video_list():
    """The second data folder's video list: the sample video at index 0. Its cue point "blank"
    has a line beginning with XXX and "quiet" has none: both clear the subtitle."""
    from .texts import E
    video = E("Video", index="0", icon="Video_Sunrise").add(
        E("FileName", "sunrise.mkv"), E("VideoName", "Sunrise"),
        E("Cue", "Good morning, little sun!", point="hello"), E("Cue", "Up it goes...", point="rise"),
        E("Cue", "XXX (no line here)", point="blank"))
    return E("Videos").add(video)


def write_files(w, save_png, generated):
    """The sample video, its menu icon and the video lists naming it (second data folder only)."""
    from .texts import write_xml
    write(SAMPLE, w.path("_videos_android/sunrise.mkv"))
    save_png(icon(SAMPLE), w.path("images/icons/Video_Sunrise.png"), colours=96)
    for name in ("subtitles_lite.xml", "subtitles.xml"):
        write_xml(video_list(), w.path("languages/en/" + name), generated)


if __name__ == "__main__":
    if len(sys.argv) != 3 or sys.argv[1] != "--fixture":
        raise SystemExit(__doc__)
    write(FIXTURE, sys.argv[2])
