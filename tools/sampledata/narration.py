"""The book's one narration recording, its cue points and the tapped words' sounds, for any language."""

from . import audio

WORD_GAP = 0.12          # seconds between spoken words
PAUSE_GAP = 0.45         # after a sentence
COMMA_GAP = 0.25         # after a comma or colon
PAGE_GAP = 1.0           # between the pages' paragraphs in the one narration recording
END_MARGIN = 0.15        # the last cue point lies this far after the last word
KBPS = 24


def record(path, paragraphs, words_of, word_key, silent_keys, voice):
    """Writes the narration and the word sounds of a language and gives its cue points.

    path(rel) gives the file to write for a path inside the language folder; paragraphs is every
    (page, paragraph) in reading order. Cue points are where each word is heard when the app plays
    the file: the sample position of the word plus the delay the MP3 encoding puts in front
    (measured through the app's decoder). Returns page name -> one list of cue points (ms) per
    paragraph, one more than its words."""
    offset_ms = audio.decoded_offset_ms(KBPS)
    samples, cues, spoken = [], {}, {}

    def at(sample_count):
        return int(round(sample_count * 1000.0 / audio.RATE + offset_ms))

    for page, paragraph in paragraphs:
        words = words_of(paragraph)
        para_cues = []
        for word in words:
            voice_samples = spoken.setdefault(word, audio.speak(word, voice))
            para_cues.append(at(len(samples)))
            samples.extend(voice_samples)
            gap = PAUSE_GAP if word[-1] in ".!?\"" else COMMA_GAP if word[-1] in ",:" else WORD_GAP
            samples.extend(audio.silence(gap))
        end = len(samples) - int(audio.RATE * gap) + int(audio.RATE * END_MARGIN)
        para_cues.append(at(end))
        cues.setdefault(page, []).append(para_cues)
        samples.extend(audio.silence(PAGE_GAP))
    audio.encode_mp3(audio.normalise(samples, 0.8), path("narration.mp3"), kbps=KBPS)
    # A tapped word plays its own file, named by the key the page makes of it; the keys in
    # silent_keys are left without one on purpose.
    keys = {}
    for _, paragraph in paragraphs:
        for word in words_of(paragraph):
            keys.setdefault(word_key(word), word)
    for key in sorted(keys):
        if key in silent_keys:
            continue
        audio.encode_mp3(audio.normalise(audio.speak(key.lower(), voice), 0.8),
                         path("sounds/words/%s.mp3" % key), kbps=KBPS)
    return cues
