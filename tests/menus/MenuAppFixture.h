// The app started as the program starts it (through BookApp), on a 1024 x 768 headless host, and
// stepped through the splash until the main menu shows; app storage, sound driver and clean-up
// as every test of the app as it ships.
#pragma once
#include <gtest/gtest.h>

#include "platform/HeadlessHost.h"
#include "shell/BookApp.h"
#include "support/ShippedAppFixture.h"

class MenuAppFixture : public ShippedAppFixture {
protected:
    void SetUp() override {
        ShippedAppFixture::SetUp();
        beforeStart();
        if (HasFatalFailure()) return;
        main = BookApp::start(host.stage());
        if (!runToMenu()) return;
        ASSERT_TRUE(stepUntil([&] { return main->cMainMenu && !main->cSplashScreens && !main->bmBlack; }, 900))
            << "the main menu did not show";
    }
    /// Runs after the app's storage is set up and before the app starts.
    virtual void beforeStart() {}
    /// Whether SetUp steps the app on until the main menu shows.
    virtual bool runToMenu() const { return true; }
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
};

