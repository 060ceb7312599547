// Shared fixture of the sound tests: no audio device (plays run silently on app time), a temporary
// app storage holding small WAV files, and a pump that runs loads and completions.
#pragma once
#include <gtest/gtest.h>

#include <stdlib.h>
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "core/App.h"
#include "platform/AudioDevice.h"
#include "platform/Clock.h"
#include "platform/Files.h"
#include "platform/FrameQueue.h"
#include "platform/Log.h"
#include "support/Wav.h"

namespace soundtest {

// A stereo 16-bit WAV of `ms` milliseconds of a constant sample at 44100 Hz.
inline std::vector<uint8_t> wav(int ms) { return wavfile::wav(std::vector<int16_t>(44100u * ms / 1000 * 2, 1000)); }

class SilentSound : public ::testing::Test {
protected:
    void SetUp() override {
        pb::AudioDevice::shutdown();
        setenv("SDL_AUDIODRIVER", "nonexistent", 1);
        pb::setTraceQuiet(true);
        pb::AudioDevice::init();
        pb::Clock::reset();
        pb::FrameQueue::main().drain();
        char tmpl[] = "/tmp/pb_sound_XXXXXX";
        dir_ = mkdtemp(tmpl);
        pb::Files::setStorageFolder(dir_);
        App::Reset();
        pb::setTraceHook([this](const std::string& l) { log_.push_back(l); });
        writeWav("one_second.wav", 1000);
    }
    void TearDown() override {
        pb::setTraceHook({});
        pb::setTraceQuiet(false);
        pb::AudioDevice::shutdown();
        pb::FrameQueue::main().drain();
        pb::Files::setStorageFolder("");
        App::Reset();
        std::filesystem::remove_all(dir_);
    }

    void writeWav(const std::string& name, int ms) const {
        auto bytes = wav(ms);
        std::ofstream(dir_ + "/" + name, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    }
    // Lets loads finish (they decode in slices at drains) without moving app time.
    static void settle() {
        for (int i = 0; i < 20; ++i) pb::FrameQueue::main().drain();
    }
    // Moves app time on and delivers what came due.
    static void advance(double seconds) {
        pb::Clock::advance(seconds);
        settle();
    }
    int logCount(const std::string& part) const {
        int n = 0;
        for (const auto& l : log_) n += l.find(part) != std::string::npos;
        return n;
    }

    std::string dir_;
    std::vector<std::string> log_;
};

}  // namespace soundtest
