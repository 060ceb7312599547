// Device identifier: HMAC-SHA-256 of a stored random install value, keyed with the build salt.
#include "platform/DeviceId.h"

#include <sys/random.h>

#include <algorithm>
#include <cctype>
#include <cstring>
#include <random>

#include "platform/Files.h"
#include "platform/Log.h"

#ifndef PB_DEVICE_ID_SALT
#error "PB_DEVICE_ID_SALT must be defined by the build"
#endif

namespace pb {
namespace {

// ---- SHA-256 --------------------------------------------------------------------------------
constexpr uint32_t kK[64] = {
    0x428a2f98, 0x71374491, 0xb5c0fbcf, 0xe9b5dba5, 0x3956c25b, 0x59f111f1, 0x923f82a4, 0xab1c5ed5,
    0xd807aa98, 0x12835b01, 0x243185be, 0x550c7dc3, 0x72be5d74, 0x80deb1fe, 0x9bdc06a7, 0xc19bf174,
    0xe49b69c1, 0xefbe4786, 0x0fc19dc6, 0x240ca1cc, 0x2de92c6f, 0x4a7484aa, 0x5cb0a9dc, 0x76f988da,
    0x983e5152, 0xa831c66d, 0xb00327c8, 0xbf597fc7, 0xc6e00bf3, 0xd5a79147, 0x06ca6351, 0x14292967,
    0x27b70a85, 0x2e1b2138, 0x4d2c6dfc, 0x53380d13, 0x650a7354, 0x766a0abb, 0x81c2c92e, 0x92722c85,
    0xa2bfe8a1, 0xa81a664b, 0xc24b8b70, 0xc76c51a3, 0xd192e819, 0xd6990624, 0xf40e3585, 0x106aa070,
    0x19a4c116, 0x1e376c08, 0x2748774c, 0x34b0bcb5, 0x391c0cb3, 0x4ed8aa4a, 0x5b9cca4f, 0x682e6ff3,
    0x748f82ee, 0x78a5636f, 0x84c87814, 0x8cc70208, 0x90befffa, 0xa4506ceb, 0xbef9a3f7, 0xc67178f2};

// `n` must stay within 1 to 31, since shifting a 32-bit value by 32 is undefined; the callers here
// use 2 to 25.
inline uint32_t rotr(uint32_t x, int n) { return (x >> n) | (x << (32 - n)); }

// Hashes one message: any number of update() calls, then finish() once. finish() pads through
// update() and nothing resets the state, so the next message needs a new object.
class Sha256 {
public:
    void update(const uint8_t* p, size_t n) {
        length_ += uint64_t(n) * 8;
        while (n > 0) {
            // Fills the block only up to 64 bytes. With an empty block, 100 bytes are taken as 64,
            // which are compressed, and 36, which wait for the next call.
            size_t take = std::min(n, size_t(64) - used_);
            std::memcpy(block_ + used_, p, take);
            used_ += take;
            p += take;
            n -= take;
            if (used_ == 64) {
                compress(block_);
                used_ = 0;
            }
        }
    }
    std::array<uint8_t, 32> finish() {
        // Saved before padding, because the update() calls below also add to `length_` and the
        // digest must cover the message length alone.
        uint64_t bits = length_;
        uint8_t pad = 0x80;
        update(&pad, 1);
        uint8_t zero = 0;
        while (used_ != 56) update(&zero, 1);
        // The bit count goes last, high byte first, and fills the block from 56 to 64, which
        // triggers the final compress(). A 3-byte message takes 1 marker byte, 52 zeros and these
        // 8. A 60-byte one has no room left, so its zeros run on into a second block.
        uint8_t len[8];
        for (int i = 0; i < 8; ++i) len[i] = uint8_t(bits >> (56 - 8 * i));
        update(len, 8);
        std::array<uint8_t, 32> out{};
        for (int i = 0; i < 8; ++i)
            for (int j = 0; j < 4; ++j) out[size_t(i * 4 + j)] = uint8_t(h_[i] >> (24 - 8 * j));
        return out;
    }

private:
    void compress(const uint8_t* b) {
        // The first 16 words are the block read high byte first, whatever the machine's byte
        // order; the other 48 are mixed from earlier words. A padded "abc" gives w[0] =
        // 0x61626380.
        uint32_t w[64];
        for (int i = 0; i < 16; ++i)
            w[i] = uint32_t(b[4 * i]) << 24 | uint32_t(b[4 * i + 1]) << 16 | uint32_t(b[4 * i + 2]) << 8 | b[4 * i + 3];
        for (int i = 16; i < 64; ++i) {
            uint32_t s0 = rotr(w[i - 15], 7) ^ rotr(w[i - 15], 18) ^ (w[i - 15] >> 3);
            uint32_t s1 = rotr(w[i - 2], 17) ^ rotr(w[i - 2], 19) ^ (w[i - 2] >> 10);
            w[i] = w[i - 16] + s0 + w[i - 7] + s1;
        }
        // The rounds work on copies, as the old state is still needed for the additions at the
        // end. Sums rely on uint32_t wrapping.
        uint32_t a = h_[0], bb = h_[1], c = h_[2], d = h_[3], e = h_[4], f = h_[5], g = h_[6], h = h_[7];
        for (int i = 0; i < 64; ++i) {
            uint32_t S1 = rotr(e, 6) ^ rotr(e, 11) ^ rotr(e, 25);
            uint32_t ch = (e & f) ^ (~e & g);
            uint32_t t1 = h + S1 + ch + kK[i] + w[i];
            uint32_t S0 = rotr(a, 2) ^ rotr(a, 13) ^ rotr(a, 22);
            uint32_t maj = (a & bb) ^ (a & c) ^ (bb & c);
            uint32_t t2 = S0 + maj;
            h = g;
            g = f;
            f = e;
            e = d + t1;
            d = c;
            c = bb;
            bb = a;
            a = t1 + t2;
        }
        h_[0] += a; h_[1] += bb; h_[2] += c; h_[3] += d;
        h_[4] += e; h_[5] += f; h_[6] += g; h_[7] += h;
    }

    uint32_t h_[8] = {0x6a09e667, 0xbb67ae85, 0x3c6ef372, 0xa54ff53a, 0x510e527f, 0x9b05688c, 0x1f83d9ab, 0x5be0cd19};
    uint8_t block_[64] = {};
    // Bytes waiting in `block_`; 0 to 63 between update() calls.
    size_t used_ = 0;
    uint64_t length_ = 0;
};

// Accepts 32 bytes written as 64 hex digits in either case. The cast matters because the ctype
// functions are undefined for negative char values.
bool isInstallValue(const std::string& s) {
    if (s.size() != 64) return false;
    for (char c : s)
        if (!std::isxdigit(static_cast<unsigned char>(c))) return false;
    return true;
}

std::string newInstallValue() {
    uint8_t bytes[32];
    size_t got = 0;
    while (got < sizeof bytes) {
        ssize_t n = ::getrandom(bytes + got, sizeof bytes - got, 0);
        // An error ends the loop; a short read only moves `got` on and asks for the rest.
        if (n <= 0) break;
        got += size_t(n);
    }
    if (got < sizeof bytes) {  // no getrandom: the library's source
        // Every byte is drawn again, including those getrandom had already filled.
        std::random_device rd;
        for (auto& b : bytes) b = uint8_t(rd());
    }
    return toHex(bytes, sizeof bytes);
}

std::string& runValue() {  // kept for the run when storage cannot hold it
    static std::string v;
    return v;
}
}  // namespace

std::array<uint8_t, 32> sha256(std::string_view data) {
    Sha256 s;
    s.update(reinterpret_cast<const uint8_t*>(data.data()), data.size());
    return s.finish();
}

std::array<uint8_t, 32> hmacSha256(std::string_view key, std::string_view message) {
    uint8_t k[64] = {};
    // The key must fill one 64-byte block: a longer one is replaced by its 32-byte digest, a
    // shorter one keeps the zeros set above as its tail.
    if (key.size() > 64) {
        auto d = sha256(key);
        std::memcpy(k, d.data(), d.size());
    } else {
        std::memcpy(k, key.data(), key.size());
    }
    uint8_t ipad[64], opad[64];
    for (int i = 0; i < 64; ++i) {
        ipad[i] = k[i] ^ 0x36;
        opad[i] = k[i] ^ 0x5c;
    }
    Sha256 inner;
    inner.update(ipad, 64);
    inner.update(reinterpret_cast<const uint8_t*>(message.data()), message.size());
    auto ih = inner.finish();
    Sha256 outer;
    outer.update(opad, 64);
    outer.update(ih.data(), ih.size());
    return outer.finish();
}

std::string toHex(const uint8_t* data, size_t size) {
    static const char* kDigits = "0123456789abcdef";
    std::string out;
    out.reserve(size * 2);
    for (size_t i = 0; i < size; ++i) {
        // High half first: 0xa5 gives 'a' (10), then '5'.
        out += kDigits[data[i] >> 4];
        out += kDigits[data[i] & 15];
    }
    return out;
}

std::string DeviceId::make(const std::string& salt, const std::string& installValue) {
    // The salt is the key and the install value the message; swapping them would change every
    // identifier. The message is the hex text itself, not the 32 bytes it spells.
    auto mac = hmacSha256(salt, installValue);
    return toHex(mac.data(), mac.size());
}

std::string DeviceId::installValue() {
    if (auto stored = Files::readText(Files::Root::Storage, kInstallFile)) {
        std::string v = *stored;
        while (!v.empty() && std::isspace(static_cast<unsigned char>(v.back()))) v.pop_back();
        if (isInstallValue(v)) {
            // Upper and lower case spell the same bytes but hash differently as text, so one form
            // is used.
            for (auto& c : v) c = char(std::tolower(static_cast<unsigned char>(c)));
            return v;
        }
        trace("DeviceId: the stored install value is unreadable; making a new one");
    }
    std::string fresh = newInstallValue();
    if (Files::writeText(kInstallFile, fresh)) {
        trace("DeviceId: made a new install value");
        return fresh;
    }
    // `fresh` differs at each call, so the first one is kept and returned while storing keeps
    // failing.
    std::string& kept = runValue();
    if (kept.empty()) kept = fresh;
    trace("DeviceId: could not store the install value; the identifier holds for this run only");
    return kept;
}

std::string DeviceId::get(const std::string& salt) { return make(salt, installValue()); }

std::string DeviceId::get() { return get(PB_DEVICE_ID_SALT); }

}  // namespace pb
