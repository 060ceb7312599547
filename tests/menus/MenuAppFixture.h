// The app started as the program starts it (through BookApp), on a 1024 x 768 headless host, and
// stepped through the splash until the main menu shows; app storage and traces as the shell tests.
#pragma once
#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>

#include "asData/GlobalData.h"
#include "platform/AudioDevice.h"
#include "platform/FrameQueue.h"
#include "platform/HeadlessHost.h"
#include "shell/BookApp.h"
#include "shell/ShellFixture.h"
#include "shell/clsMain.h"
#include "support/ScopedEnv.h"

class MenuAppFixture : public ShellFixture {
protected:
    void SetUp() override {
        ShellFixture::SetUp();
        if (!std::getenv("SDL_AUDIODRIVER")) audioEnv_.emplace("SDL_AUDIODRIVER", "dummy");
        pb::AudioDevice::shutdown();
        pb::FrameQueue::main().drain();
        GlobalData::Reset();
        main = BookApp::start(host.stage());
        if (!runToMenu()) return;
        ASSERT_TRUE(stepUntil([&] { return main->cMainMenu && !main->cSplashScreens && !main->bmBlack; }, 900))
            << "the main menu did not show";
    }
    /// Whether SetUp steps the app on until the main menu shows.
    virtual bool runToMenu() const { return true; }
    void TearDown() override {
        if (main) {
            if (auto parent = main->parent()) parent->removeChild(main.get());
            main.reset();
        }
        GlobalData::Reset();
        pb::AudioDevice::shutdown();
        pb::FrameQueue::main().drain();
        audioEnv_.reset();
        ShellFixture::TearDown();
    }
    template <class Fn>
    bool stepUntil(Fn done, int limit) {
        for (int i = 0; i < limit && !done(); ++i) host.step();
        return done();
    }
    pb::Point centre(const pb::DisplayObjectPtr& o) {
        const pb::Rect r = o->getBounds(&host.stage());
        return {r.x + r.width / 2, r.y + r.height / 2};
    }
    void tap(const pb::DisplayObjectPtr& o) {
        const pb::Point c = centre(o);
        host.press(c.x, c.y);
        host.release(c.x, c.y);
    }

    pb::HeadlessHost host{1024, 768};
    std::shared_ptr<clsMain> main;

private:
    std::optional<ScopedEnv> audioEnv_;
};

