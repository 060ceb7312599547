"""Sounds of the sample data: synthesised interface tones and speech by espeak-ng, encoded by lame."""

import array
import ctypes
import math
import os
import subprocess
import tempfile
import wave

RATE = 22050
VOICE = "en-us+f3"          # the narrator
VOICE_SPEED = 140
VOICE_PITCH = 55


class Noise:
    """A seeded linear congruential source, so every run makes the same hiss."""

    def __init__(self, seed):
        self.state = seed & 0xFFFFFFFF

    def next(self):
        self.state = (self.state * 1664525 + 1013904223) & 0xFFFFFFFF
        return self.state / 2147483648.0 - 1.0


def silence(seconds):
    return [0.0] * int(RATE * seconds)


def tone(freq, seconds, decay=6.0, harmonics=((1, 1.0),), attack=0.005, glide_to=None, vibrato=None):
    """A plucked or bell-like note: summed harmonics, a short attack and an exponential decay."""
    n = int(RATE * seconds)
    out, phase = [], 0.0
    for i in range(n):
        t = i / RATE
        f = freq if glide_to is None else freq + (glide_to - freq) * (i / n)
        if vibrato is not None:
            rate, depth, fade = vibrato
            f *= 1.0 + depth * math.exp(-fade * t) * math.sin(2 * math.pi * rate * t)
        phase += 2 * math.pi * f / RATE
        env = min(1.0, t / attack) * math.exp(-decay * t)
        out.append(env * sum(a * math.sin(k * phase) for k, a in harmonics))
    return out


def swish(seconds, seed, bright_from, bright_to):
    """Paper-like noise: a one-pole low-pass whose cut-off sweeps, under a rise-and-fall envelope."""
    noise, n, out, y = Noise(seed), int(RATE * seconds), [], 0.0
    for i in range(n):
        p = i / n
        cut = bright_from + (bright_to - bright_from) * p
        a = 1.0 - math.exp(-2 * math.pi * cut / RATE)
        y += a * (noise.next() - y)
        out.append(y * math.sin(math.pi * p) ** 1.5 * 1.6)
    return out


def mix(*tracks):
    """Add tracks, each given as (start seconds, samples, gain)."""
    length = max(int(start * RATE) + len(samples) for start, samples, _ in tracks)
    out = [0.0] * length
    for start, samples, gain in tracks:
        base = int(start * RATE)
        for i, v in enumerate(samples):
            out[base + i] += v * gain
    return out


def normalise(samples, peak=0.85):
    top = max((abs(v) for v in samples), default=0.0)
    if top <= 0:
        return samples
    return [v * peak / top for v in samples]


def fade_out(samples, seconds=0.02):
    n = min(len(samples), int(RATE * seconds))
    out = list(samples)
    for i in range(n):
        out[len(out) - n + i] *= 1.0 - (i + 1) / n
    return out


def write_wav(samples, path):
    pcm = array.array("h", (max(-32767, min(32767, int(round(v * 32767)))) for v in samples))
    with wave.open(path, "wb") as w:
        w.setnchannels(1)
        w.setsampwidth(2)
        w.setframerate(RATE)
        w.writeframes(pcm.tobytes())


def read_wav(path):
    with wave.open(path, "rb") as w:
        assert w.getnchannels() == 1 and w.getsampwidth() == 2 and w.getframerate() == RATE, path
        pcm = array.array("h")
        pcm.frombytes(w.readframes(w.getnframes()))
    return [v / 32768.0 for v in pcm]


def encode_mp3(samples, path, kbps=32):
    """Mono MP3 at a low bit rate; the only tool needed is lame.

    The decoder the app plays through does not skip the encoder's delay, so what is heard starts
    later than the samples given: decoded_offset_ms() measures by how much."""
    _encode(samples, path, kbps)


def _encode(samples, path, kbps):
    """Mono MP3 at a low bit rate; the only tool needed is lame."""
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with tempfile.TemporaryDirectory() as tmp:
        wav = os.path.join(tmp, "in.wav")
        write_wav(samples, wav)
        subprocess.run(["lame", "--quiet", "--noreplaygain", "-m", "m", "-b", str(kbps), wav, path], check=True)


class _MixChunk(ctypes.Structure):
    _fields_ = [("allocated", ctypes.c_int), ("abuf", ctypes.POINTER(ctypes.c_int16)),
                ("alen", ctypes.c_uint32), ("volume", ctypes.c_uint8)]


def _decode_like_the_app(path):
    """Left-channel samples of an MP3 decoded by SDL2_mixer as the app opens it (44100 Hz, stereo)."""
    os.environ.setdefault("SDL_AUDIODRIVER", "dummy")
    sdl = ctypes.CDLL("libSDL2-2.0.so.0")
    mix = ctypes.CDLL("libSDL2_mixer-2.0.so.0")
    sdl.SDL_RWFromFile.restype = ctypes.c_void_p
    sdl.SDL_RWFromFile.argtypes = [ctypes.c_char_p, ctypes.c_char_p]
    mix.Mix_OpenAudioDevice.argtypes = [ctypes.c_int, ctypes.c_uint16, ctypes.c_int, ctypes.c_int,
                                        ctypes.c_char_p, ctypes.c_int]
    mix.Mix_LoadWAV_RW.restype = ctypes.POINTER(_MixChunk)
    mix.Mix_LoadWAV_RW.argtypes = [ctypes.c_void_p, ctypes.c_int]
    mix.Mix_FreeChunk.argtypes = [ctypes.POINTER(_MixChunk)]
    if sdl.SDL_Init(0x10) != 0 or mix.Mix_OpenAudioDevice(44100, 0x8010, 2, 1024, None, 0) != 0:
        raise SystemExit("SDL2_mixer could not open the dummy audio device to measure the MP3 delay")
    try:
        chunk = mix.Mix_LoadWAV_RW(sdl.SDL_RWFromFile(path.encode(), b"rb"), 1)
        if not chunk:
            raise SystemExit("SDL2_mixer could not decode " + path)
        n = chunk.contents.alen // 2
        left = [chunk.contents.abuf[i] for i in range(0, n, 2)]
        mix.Mix_FreeChunk(chunk)
        return left
    finally:
        mix.Mix_CloseAudio()
        sdl.SDL_QuitSubSystem(0x10)


def decoded_offset_ms(kbps):
    """How much later than its samples an MP3 made by encode_mp3 is heard in the app, in ms.

    Encodes a burst that starts exactly 0.5 s in and finds where the app's decoder (SDL2_mixer)
    puts its start; with lame and mpg123 this is about 69 ms at 22050 Hz."""
    lead = RATE // 2
    burst = [0.0] * lead + [0.6 if (i // 20) % 2 else -0.6 for i in range(RATE // 10)] + [0.0] * RATE
    with tempfile.TemporaryDirectory() as tmp:
        path = os.path.join(tmp, "burst.mp3")
        _encode(burst, path, kbps)
        decoded = _decode_like_the_app(path)
    first = next(i for i, v in enumerate(decoded) if abs(v) > 0.3 * 32768 * 0.6)
    return first * 1000.0 / 44100 - lead * 1000.0 / RATE


def speak(text, voice=VOICE, speed=VOICE_SPEED, pitch=VOICE_PITCH):
    """Speech samples of a text by espeak-ng, with the silence around it cut off."""
    with tempfile.TemporaryDirectory() as tmp:
        wav = os.path.join(tmp, "say.wav")
        subprocess.run(["espeak-ng", "-v", voice, "-s", str(speed), "-p", str(pitch), "-w", wav, text], check=True)
        samples = read_wav(wav)
    return trim_silence(samples)


def trim_silence(samples, threshold=0.01):
    loud = [i for i, v in enumerate(samples) if abs(v) > threshold]
    if not loud:
        return []
    start, end = max(0, loud[0] - int(RATE * 0.01)), min(len(samples), loud[-1] + int(RATE * 0.02))
    return samples[start:end]


# --- the "Global" interface sounds -------------------------------------------------------------

BELL = ((1, 1.0), (2, 0.35), (3, 0.12))
SOFT = ((1, 1.0), (2, 0.2))
BRASS = ((1, 1.0), (3, 0.4), (5, 0.2), (7, 0.1))


def chord_run(notes, step, length, decay=5.0, harmonics=BELL):
    return mix(*[(i * step, tone(f, length, decay, harmonics), 1.0) for i, f in enumerate(notes)])


def crowd(text, voices, spread=0.04):
    """Several voices saying the same thing a little apart: a small cheering crowd."""
    return mix(*[(i * spread, speak(text, voice, speed, pitch), 1.0)
                 for i, (voice, speed, pitch) in enumerate(voices)])


def interface_sounds():
    """(collection name, path inside the data folder, samples)."""
    c5, e5, g5, a5, c6, d6, e6, g6, a6, c7 = 523.25, 659.25, 783.99, 880.0, 1046.5, 1174.7, 1318.5, 1568.0, 1760.0, 2093.0
    kids = [("en-us+f4", 150, 95), ("en-us+f2", 140, 85), ("en-gb+f3", 160, 99), ("en-us+m3", 150, 90)]
    grown = [("en-us+m3", 150, 40), ("en-gb+m1", 140, 35), ("en-us+f1", 150, 50)]
    out = [
        ("Button_Generic", "sounds/interface/Button_Generic.mp3", tone(700, 0.09, 40, SOFT, 0.002, glide_to=1250)),
        ("Dialog_Open", "sounds/interface/Dialog_Open.mp3", chord_run([c6, g6], 0.09, 0.35, 9)),
        ("HUD_Pages", "sounds/interface/HUD_Pages.mp3", chord_run([e5, a5], 0.07, 0.3, 10)),
        ("HUD_Games", "sounds/interface/HUD_Games.mp3", chord_run([c6, e6, g6], 0.06, 0.3, 10)),
        ("HUD_Options", "sounds/interface/HUD_Options.mp3", chord_run([g5, d6], 0.07, 0.3, 10)),
        ("HUD_Videos", "sounds/interface/HUD_Videos.mp3", chord_run([a5, e6], 0.07, 0.3, 10)),
        ("HUD_Slide_Up", "sounds/interface/HUD_Slide_Up.mp3",
         mix((0, swish(0.3, 11, 600, 5000), 0.8), (0, tone(330, 0.3, 6, SOFT, glide_to=880), 0.3))),
        ("HUD_Slide_Down", "sounds/interface/HUD_Slide_Down.mp3",
         mix((0, swish(0.3, 12, 5000, 600), 0.8), (0, tone(880, 0.3, 6, SOFT, glide_to=330), 0.3))),
        ("MainMenu_Mode_Select", "sounds/interface/MainMenu_Mode_Select.mp3",
         mix((0, chord_run([c6, e6, g6, c7], 0.08, 0.6, 5), 1.0), (0.3, chord_run([g6, c7], 0.05, 0.5, 6), 0.4))),
        ("PageFlip_Next", "sounds/interface/PageFlip_Next.mp3", swish(0.38, 21, 800, 6000)),
        ("PageFlip_Back", "sounds/interface/PageFlip_Back.mp3", swish(0.38, 22, 6000, 800)),
        ("Wobble", "sounds/interface/Wobble.mp3", tone(260, 0.55, 4, SOFT, 0.005, vibrato=(11, 0.25, 3))),
        ("Game_Complete", "sounds/games/Game_Complete.mp3",
         mix((0, chord_run([c5, e5, g5], 0.12, 0.4, 6, BRASS), 1.0), (0.36, tone(c6, 1.0, 2.5, BRASS), 1.0),
             (0.36, tone(e6, 1.0, 2.5, SOFT), 0.5), (0.36, tone(g6, 1.0, 2.5, SOFT), 0.4))),
        ("Game_Children_Yay", "sounds/games/Game_Children_Yay.mp3", crowd("Yaaay!", kids)),
        ("Game_Children_Aww", "sounds/games/Game_Children_Aww.mp3", crowd("Awww.", kids)),
        ("Game_Adults_Cheer", "sounds/games/Game_Adults_Cheer.mp3", crowd("Hooray! Well done!", grown, 0.06)),
    ]
    return [(name, path, fade_out(normalise(samples))) for name, path, samples in out]


def theme_music():
    """A short, gentle loop for the main menu: a bell melody over soft chords, 8 bars."""
    beat = 0.3
    melody = [523.25, 659.25, 783.99, 659.25, 698.46, 880.0, 783.99, 0,
              659.25, 783.99, 1046.5, 987.77, 880.0, 783.99, 659.25, 0,
              587.33, 698.46, 880.0, 698.46, 659.25, 783.99, 1046.5, 0,
              987.77, 880.0, 783.99, 698.46, 659.25, 587.33, 523.25, 0]
    chords = [(261.63, 329.63, 392.0), (349.23, 440.0, 523.25), (293.66, 349.23, 440.0), (392.0, 493.88, 587.33)]
    tracks = []
    for i, f in enumerate(melody):
        if f:
            tracks.append((i * beat, tone(f, beat * 1.8, 3.5, BELL), 0.5))
    for bar in range(8):
        for f in chords[bar % 4]:
            tracks.append((bar * 4 * beat, tone(f / 2, beat * 4, 0.8, SOFT, 0.05), 0.18))
    samples = mix(*tracks)
    return fade_out(normalise(samples[:int(RATE * beat * len(melody))], 0.7), 0.05)
