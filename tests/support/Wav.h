// Bytes of a 16-bit PCM WAV file built in memory, for tests that load sounds from app storage.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace wavfile {

inline void put16(std::vector<uint8_t>& v, uint32_t x) {
    v.push_back(x & 0xFF);
    v.push_back((x >> 8) & 0xFF);
}
inline void put32(std::vector<uint8_t>& v, uint32_t x) {
    put16(v, x & 0xFFFF);
    put16(v, x >> 16);
}

/// A WAV of `samples`, interleaved over `channels`, at `rate` frames a second.
inline std::vector<uint8_t> wav(const std::vector<int16_t>& samples, int channels = 2, int rate = 44100) {
    std::vector<uint8_t> v;
    const uint32_t dataBytes = static_cast<uint32_t>(samples.size() * 2);
    for (char c : std::string("RIFF")) v.push_back(c);
    put32(v, 36 + dataBytes);
    for (char c : std::string("WAVEfmt ")) v.push_back(c);
    put32(v, 16);
    put16(v, 1);
    put16(v, channels);
    put32(v, rate);
    put32(v, rate * channels * 2);
    put16(v, channels * 2);
    put16(v, 16);
    for (char c : std::string("data")) v.push_back(c);
    put32(v, dataBytes);
    for (int16_t s : samples) put16(v, static_cast<uint16_t>(s));
    return v;
}

}  // namespace wavfile
