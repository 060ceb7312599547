// A clean app state for shell tests: temporary app storage, captured trace lines, and every
// static service back to its start.
#pragma once
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "asData/clsOptions.h"
#include "core/App.h"
#include "core/MemoryTracker.h"
#include "kit/Console.h"
#include "kit/DeviceInfo.h"
#include "kit/SequenceTracker.h"
#include "platform/Clock.h"
#include "platform/Files.h"
#include "platform/Log.h"
#include "platform/PushExtension.h"
#include "platform/SocialExtension.h"
#include "shell/FacebookApp.h"

class ShellFixture : public ::testing::Test {
protected:
    void SetUp() override {
        storage = std::filesystem::temp_directory_path() /
                  ("pb-shell-" + std::to_string(::getpid()) + "-" +
                   ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(storage);
        std::filesystem::create_directories(storage);
        pb::Files::setStorageFolder(storage.string());
        resetStatics();
        pb::setTraceQuiet(true);
        pb::setTraceHook([this](const std::string& line) { trace.push_back(line); });
    }
    void TearDown() override {
        clsOptions::flush();  // no save lands in the storage folder after it is gone
        pb::setTraceHook({});
        pb::setTraceQuiet(false);
        resetStatics();
        pb::Files::setStorageFolder("");
        std::filesystem::remove_all(storage);
    }
    static void resetStatics() {
        pb::Clock::reset();
        App::Reset();
        Console::Reset();
        MemoryTracker::Reset();
        SequenceTracker::Clear();
        FacebookApp::Reset();
        clsOptions::ResetToDefaults();
        DeviceInfo::Init();
        pb::SocialExtension::setSupportedForTesting(std::nullopt);
        pb::PushExtension::instance().resetForTesting();
    }
    bool traced(const std::string& line) const {
        return std::find(trace.begin(), trace.end(), line) != trace.end();
    }
    /// Index of the first trace line that starts with `prefix`, or -1.
    int tracedAt(const std::string& prefix) const {
        for (size_t i = 0; i < trace.size(); ++i)
            if (trace[i].rfind(prefix, 0) == 0) return int(i);
        return -1;
    }

    std::filesystem::path storage;
    std::vector<std::string> trace;
};
