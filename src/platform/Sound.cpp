// Decoding sounds to mixer chunks (or measuring them when sound is off) and starting plays.
#include "platform/Sound.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <climits>
#include <cmath>
#include <cstring>
#include <fstream>
#include <iterator>

#include "platform/AudioDevice.h"
#include "platform/Log.h"
#include "platform/SoundChannel.h"

namespace pb {
namespace {

// With sound off nothing is decoded, but lengths must still be right so that silent positions
// and completions keep their timing. WAV is measured by SDL itself, MP3 by walking its frames.
bool measureWav(const std::vector<uint8_t>& bytes, uint64_t& frames, int& rate) {
    SDL_AudioSpec spec;
    Uint8* buf = nullptr;
    Uint32 len = 0;
    if (!SDL_LoadWAV_RW(SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size())), 1, &spec, &buf, &len))
        return false;
    // Only the length and format are needed, so the samples are freed before the checks and no
    // return path leaks them.
    SDL_FreeWAV(buf);
    const int frameBytes = SDL_AUDIO_BITSIZE(spec.format) / 8 * spec.channels;
    if (frameBytes <= 0 || spec.freq <= 0) return false;
    // For 16-bit stereo a frame is 16 / 8 * 2 = 4 bytes, so 176400 bytes give 44100 frames.
    frames = len / frameBytes;
    rate = spec.freq;
    return true;
}

struct Mp3Frame {
    size_t bytes = 0;
    int samples = 0;
    int rate = 0;
    size_t sideInfo = 0;  // where a Xing/Info tag would start after the header
};

// Reads four bytes at h, so callers check that p + 4 stays within the data first. A false return
// may leave f holding the values of an earlier header.
bool parseMp3Header(const uint8_t* h, Mp3Frame& f) {
    if (h[0] != 0xFF || (h[1] & 0xE0) != 0xE0) return false;
    const int version = (h[1] >> 3) & 3;  // 0: 2.5, 1: reserved, 2: 2, 3: 1
    const int layer = (h[1] >> 1) & 3;    // 1: III, 2: II, 3: I
    const int bitrateIndex = h[2] >> 4;
    const int rateIndex = (h[2] >> 2) & 3;
    const int padding = (h[2] >> 1) & 1;
    const bool mono = (h[3] >> 6) == 3;
    // Besides reserved values this refuses bitrate index 0 (free format), which gives no bitrate
    // to compute the frame size from.
    if (version == 1 || layer == 0 || bitrateIndex == 0 || bitrateIndex == 15 || rateIndex == 3) return false;
    static const int kBitrates[5][15] = {
        {0, 32, 64, 96, 128, 160, 192, 224, 256, 288, 320, 352, 384, 416, 448},  // MPEG 1 layer I
        {0, 32, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320, 384},     // MPEG 1 layer II
        {0, 32, 40, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320},      // MPEG 1 layer III
        {0, 32, 48, 56, 64, 80, 96, 112, 128, 144, 160, 176, 192, 224, 256},     // MPEG 2/2.5 layer I
        {0, 8, 16, 24, 32, 40, 48, 56, 64, 80, 96, 112, 128, 144, 160},          // MPEG 2/2.5 II, III
    };
    static const int kRates[3] = {44100, 48000, 32000};
    const bool mpeg1 = version == 3;
    const int table = mpeg1 ? 3 - layer : (layer == 3 ? 3 : 4);
    const int bitrate = kBitrates[table][bitrateIndex] * 1000;
    // MPEG 2 halves the MPEG 1 rate and 2.5 quarters it: 44100 becomes 22050 or 11025.
    f.rate = kRates[rateIndex] >> (mpeg1 ? 0 : version == 2 ? 1 : 2);
    if (layer == 3) {
        f.samples = 384;
        f.bytes = static_cast<size_t>((12 * bitrate / f.rate + padding) * 4);
    } else {
        const bool half = layer == 1 && !mpeg1;
        f.samples = half ? 576 : 1152;
        // The division must truncate before padding is added: MPEG 1 layer III at 128 kbit/s and
        // 44100 Hz gives 144 * 128000 / 44100 = 417 bytes, or 418 with padding.
        f.bytes = static_cast<size_t>((half ? 72 : 144) * bitrate / f.rate + padding);
    }
    f.sideInfo = 4 + (mpeg1 ? (mono ? 17 : 32) : (mono ? 9 : 17));
    return true;
}

bool measureMp3(const std::vector<uint8_t>& bytes, uint64_t& frames, int& rate) {
    const uint8_t* d = bytes.data();
    const size_t n = bytes.size();
    size_t p = 0;
    if (n >= 10 && std::memcmp(d, "ID3", 3) == 0) {
        // The ID3 size holds seven bits per byte: 0, 0, 2, 1 means 2 * 128 + 1 = 257. It leaves
        // out the 10-byte header and the optional footer, which the next line adds.
        const size_t tag = (size_t{d[6]} & 0x7F) << 21 | (size_t{d[7]} & 0x7F) << 14 | (size_t{d[8]} & 0x7F) << 7 | (d[9] & 0x7F);
        p = 10 + tag + ((d[5] & 0x10) ? 10 : 0);
    }
    // The first frame is one whose successor is also a frame (or the data ends with it), so a
    // stray sync pattern in leading junk is not taken for audio.
    Mp3Frame f, next;
    // Limits the search to 64 KiB past the tag. A tag size pointing beyond the data puts p + 4
    // above this limit, so the loop fails before it reads anything.
    const size_t searchEnd = std::min(n, p + 65536);
    for (;; ++p) {
        if (p + 4 > searchEnd) return false;
        if (!parseMp3Header(d + p, f)) continue;
        const size_t q = p + f.bytes;
        if (q == n || (q + 4 <= n && parseMp3Header(d + q, next))) break;
    }
    // An encoder's Xing/Info frame carries no audio.
    if (p + f.sideInfo + 4 <= n &&
        (std::memcmp(d + p + f.sideInfo, "Xing", 4) == 0 || std::memcmp(d + p + f.sideInfo, "Info", 4) == 0))
        p += f.bytes;
    uint64_t samples = 0;
    // Stops at the first bytes that are no frame header, such as a trailing tag, and leaves out a
    // last frame that is cut short.
    while (p + 4 <= n && parseMp3Header(d + p, f) && p + f.bytes <= n) {
        samples += static_cast<uint64_t>(f.samples);
        rate = f.rate;
        p += f.bytes;
    }
    frames = samples;
    return samples > 0;
}

}  // namespace

Sound::~Sound() = default;

namespace {
// Raised once the size and device checks have passed, so data that then fails to decode counts
// too.
thread_local uint64_t t_decoded = 0;
}  // namespace

uint64_t Sound::decodedOnThisThread() { return t_decoded; }

std::shared_ptr<Sound> Sound::decode(const std::vector<uint8_t>& bytes, std::string& why, bool needDevice) {
    why.clear();
    // The upper limit keeps the casts to int below from overflowing, as SDL takes the buffer size
    // as an int.
    if (bytes.empty() || bytes.size() > static_cast<size_t>(INT_MAX)) {
        why = "cannot decode " + std::to_string(bytes.size()) + " bytes (empty or too large)";
        return nullptr;
    }
    const AudioDevice::DecodeGuard device;
    // The empty reason lets a caller tell a closed device, worth another try through fromBytes(),
    // from bad data.
    if (needDevice && !device.open()) return nullptr;
    ++t_decoded;
    std::shared_ptr<Sound> s(new Sound());
    if (device.open()) {
        Mix_Chunk* chunk = Mix_LoadWAV_RW(SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size())), 1);
        if (!chunk) {
            why = "cannot decode " + std::to_string(bytes.size()) + " bytes (" + Mix_GetError() + ")";
            return nullptr;
        }
        s->chunk_.reset(chunk, Mix_FreeChunk);
        // SDL_mixer has converted the samples to the device format by now, so the length in bytes
        // divides by the mixer's frame size, not the file's.
        s->frames_ = chunk->alen / AudioDevice::kBytesPerFrame;
        s->frequency_ = AudioDevice::kFrequency;
    } else {
        // Anything without a RIFF signature is measured as MP3.
        const bool wav = bytes.size() >= 4 && std::memcmp(bytes.data(), "RIFF", 4) == 0;
        if (!(wav ? measureWav(bytes, s->frames_, s->frequency_) : measureMp3(bytes, s->frames_, s->frequency_))) {
            why = "cannot read " + std::to_string(bytes.size()) + " bytes as " + (wav ? "WAV" : "MP3");
            return nullptr;
        }
    }
    if (s->frames_ == 0) {
        why = std::to_string(bytes.size()) + " bytes decode to no audio";
        return nullptr;
    }
    // Neither divisor nor length can be zero here: 22050 frames at 44100 Hz give 500 ms.
    s->lengthMs_ = static_cast<double>(s->frames_) * 1000.0 / s->frequency_;
    return s;
}

std::shared_ptr<Sound> Sound::fromBytes(const std::vector<uint8_t>& bytes) {
    // Opens the device first so that decode() can produce a mixer chunk. Sizes that decode()
    // refuses anyway do not open it.
    if (!bytes.empty() && bytes.size() <= static_cast<size_t>(INT_MAX)) AudioDevice::init();
    std::string why;
    auto s = decode(bytes, why, false);
    if (!s) trace("Sound: " + why);
    return s;
}

std::shared_ptr<Sound> Sound::load(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        trace("Sound: cannot open " + path);
        return nullptr;
    }
    std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (in.bad()) {
        trace("Sound: cannot read " + path);
        return nullptr;
    }
    auto s = fromBytes(bytes);
    // Adds the path, which the reason already traced by fromBytes() lacks.
    if (!s) trace("Sound: " + path + " is not a playable sound");
    return s;
}

std::shared_ptr<SoundChannel> Sound::play(double startMs, int loops, double volume) {
    if (!(startMs > 0)) startMs = 0;  // negative and NaN
    const double startFrame = std::floor(startMs * frequency_ / 1000.0);
    // Compared as a double before the cast, because converting a huge or infinite start to an
    // integer would be undefined. It also guarantees at least one frame to play.
    if (startFrame >= static_cast<double>(frames_)) return nullptr;
    const auto first = static_cast<uint64_t>(startFrame);
    const bool forever = loops == INT_MAX;
    if (loops < 0) loops = 0;

    std::shared_ptr<Mix_Chunk> sub;
    // When either condition fails, sub stays null and SoundChannel::start() times the play in
    // silence.
    if (chunk_ && AudioDevice::init()) {
        // A view into the decoded buffer; it keeps the parent chunk alive for as long as it lives.
        Mix_Chunk* raw = Mix_QuickLoad_RAW(chunk_->abuf + first * AudioDevice::kBytesPerFrame,
                                           static_cast<Uint32>((frames_ - first) * AudioDevice::kBytesPerFrame));
        if (!raw) {
            trace(std::string("Sound: cannot start a play (") + Mix_GetError() + ")");
            return nullptr;
        }
        // Mix_FreeChunk releases only the view's own header, since a quick-loaded chunk does not
        // own its samples. The captured parent does.
        sub.reset(raw, [parent = chunk_](Mix_Chunk* c) { Mix_FreeChunk(c); });
    }
    // Takes the whole length, not the remainder, because start() subtracts the first frame itself:
    // 44100 frames from 22050 leave 22050 per pass.
    return SoundChannel::start(std::move(sub), first, frames_, frequency_, loops, forever, volume);
}

}  // namespace pb
