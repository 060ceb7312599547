// When the audio device took each buffer, recorded through its buffer observer, and the output
// frame being heard at a moment by the device's own pacing: a buffer is heard from its
// hand-over until the next one, its frames evenly over that time.
#pragma once
#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <vector>

#include "platform/AudioDevice.h"

class OutputTimes {
public:
    OutputTimes() : times_(kCapacity, 0) { pb::AudioDevice::setBufferObserver(&record, this); }
    ~OutputTimes() { pb::AudioDevice::setBufferObserver(nullptr, nullptr); }
    OutputTimes(const OutputTimes&) = delete;
    OutputTimes& operator=(const OutputTimes&) = delete;

    static int64_t now() {
        return std::chrono::duration_cast<std::chrono::nanoseconds>(
                   std::chrono::steady_clock::now().time_since_epoch())
            .count();
    }
    /// Buffers handed over so far in this device session.
    uint64_t buffers() const { return count_.load(std::memory_order_acquire); }
    /// Forgets the buffers of an earlier device session (the numbering starts again at init).
    void clear() { count_.store(0, std::memory_order_release); }

    /// The output frame (counted from the start of the recording) heard at steady time `ns`;
    /// -1 before the first buffer, or past the last whole pacing interval recorded.
    double frameAt(int64_t ns) const {
        const uint64_t n = buffers();
        if (n < 2 || ns < times_[1]) return -1;
        // The last buffer b with T_b <= ns.
        auto it = std::upper_bound(times_.begin() + 1, times_.begin() + long(n) + 1, ns);
        const uint64_t b = uint64_t(it - times_.begin()) - 1;
        if (b >= n) return -1;  // its interval has not ended yet
        const double span = double(times_[b + 1] - times_[b]);
        const double into = span > 0 ? double(ns - times_[b]) / span : 0;
        return (double(b - 1) + std::min(into, 1.0)) * kFrames;
    }
    /// The steady time at which output frame `frame` is heard; -1 when not recorded yet.
    int64_t timeOf(double frame) const {
        const uint64_t b = uint64_t(frame / kFrames) + 1;  // buffers count from 1
        if (frame < 0 || b + 1 > buffers()) return -1;
        const double into = frame / kFrames - double(b - 1);
        return times_[b] + int64_t(into * double(times_[b + 1] - times_[b]));
    }

private:
    static constexpr uint64_t kCapacity = 1u << 20;
    static constexpr double kFrames = pb::AudioDevice::kBufferFrames;

    static void record(uint64_t buffer, int64_t ns, void* user) {
        auto* self = static_cast<OutputTimes*>(user);
        if (buffer >= kCapacity) return;
        self->times_[buffer] = ns;
        self->count_.store(buffer, std::memory_order_release);
    }

    std::vector<int64_t> times_;  // by buffer number; [0] unused
    std::atomic<uint64_t> count_{0};
};
