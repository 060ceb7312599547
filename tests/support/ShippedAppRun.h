// A headless run of the app as it ships, driven like a child would: frames stepped on app time (or
// at their own pace where a sound keeps wall time), taps, and screenshots written as PNG files and
// read back (kept with PB_E2E_KEEP_SHOTS).
#pragma once
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>

#include "platform/BitmapData.h"
#include "platform/HeadlessHost.h"
#include "support/ShippedAppFixture.h"

class ShippedAppRun : public ShippedAppFixture {
protected:
    /// `shotFolder` begins the name of each test's screenshot folder under the temporary folder.
    explicit ShippedAppRun(std::string shotFolder) : shotFolder_(std::move(shotFolder)) {}
    void SetUp() override {
        ShippedAppFixture::SetUp();
        shots = std::filesystem::temp_directory_path() /
                (shotFolder_ + "-" + std::to_string(::getpid()) + "-" +
                 ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(shots);
    }
    void TearDown() override {
        ShippedAppFixture::TearDown();
        if (!std::getenv("PB_E2E_KEEP_SHOTS")) std::filesystem::remove_all(shots);
    }

    template <class Fn>
    bool stepUntil(Fn done, int limit) {
        for (int i = 0; i < limit && !done(); ++i) host.step();
        return done();
    }
    /// Frames at their own pace: a sound's position moves in wall time on the dummy device.
    template <class Fn>
    bool stepInRealTimeUntil(Fn done, double seconds) {
        const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
        while (!done() && std::chrono::steady_clock::now() < end) {
            host.step();
            std::this_thread::sleep_for(std::chrono::milliseconds(33));
        }
        return done();
    }
    pb::BitmapDataPtr shot(const std::string& name) {
        const std::filesystem::path path = shots / (name + ".png");
        EXPECT_TRUE(host.saveScreenshot(path.string())) << name;
        return pb::BitmapData::load(path.string());
    }
    void tapAt(pb::Point at) {
        host.press(at.x, at.y);
        host.release(at.x, at.y);
    }
    void tap(const pb::DisplayObjectPtr& object) {
        ASSERT_TRUE(object);
        const pb::Rect r = object->getBounds(&host.stage());
        tapAt({r.x + r.width / 2, r.y + r.height / 2});
    }

    pb::HeadlessHost host{1024, 768};  // screen pixels are stage units
    std::filesystem::path shots;

private:
    std::string shotFolder_;
};
