// A headless run of the app as it ships, driven like a child would: frames stepped on app time (or
// at their own pace where a sound keeps wall time), taps, and screenshots written as PNG files and
// read back (kept with PB_E2E_KEEP_SHOTS).
#pragma once
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "platform/BitmapData.h"
#include "support/HeadlessAppFixture.h"

class ShippedAppRun : public HeadlessAppFixture {
protected:
    /// `shotFolder` begins the name of each test's screenshot folder under the temporary folder.
    explicit ShippedAppRun(std::string shotFolder) : shotFolder_(std::move(shotFolder)) {}
    void SetUp() override {
        HeadlessAppFixture::SetUp();
        shots = std::filesystem::temp_directory_path() /
                (shotFolder_ + "-" + std::to_string(::getpid()) + "-" +
                 ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(shots);
    }
    void TearDown() override {
        HeadlessAppFixture::TearDown();
        if (!std::getenv("PB_E2E_KEEP_SHOTS")) std::filesystem::remove_all(shots);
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
    using HeadlessAppFixture::tap;
    void tap(const pb::DisplayObjectPtr& object) {
        ASSERT_TRUE(object);
        tap(*object);
    }

    std::filesystem::path shots;

private:
    std::string shotFolder_;
};
