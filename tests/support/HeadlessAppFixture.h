// The app as it ships on a 1024 x 768 headless host (screen pixels are stage units), with the
// stepping and tapping its tests share.
#pragma once
#include <chrono>
#include <thread>

#include "platform/DisplayObject.h"
#include "platform/HeadlessHost.h"
#include "support/ShippedAppFixture.h"

class HeadlessAppFixture : public ShippedAppFixture {
protected:
    /// Steps frames until `done` holds, at most `limit` of them; whether it holds.
    template <class Fn>
    bool stepUntil(Fn done, int limit) {
        for (int i = 0; i < limit && !done(); ++i) host.step();
        return done();
    }
    /// Frames at their own pace, for what moves in wall time (sound on the dummy device, holds
    /// of wall-clock timers), until `done` holds or `seconds` have passed.
    template <class Fn>
    bool stepInRealTimeUntil(Fn done, double seconds) {
        const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
        while (!done() && std::chrono::steady_clock::now() < end) {
            host.step();
            std::this_thread::sleep_for(std::chrono::duration<double>(1.0 / host.stage().frameRate()));
        }
        return done();
    }
    /// A press and a release at the middle of the object's bounds on the stage.
    void tap(const pb::DisplayObject& object) {
        const pb::Rect r = object.getBounds(&host.stage());
        host.press(r.x + r.width / 2, r.y + r.height / 2);
        host.release(r.x + r.width / 2, r.y + r.height / 2);
    }
    /// Steps until the splash has handed over to the main menu.
    bool runToMainMenu() {
        return stepUntil([&] { return main->cMainMenu && !main->cSplashScreens && !main->bmBlack; }, 900);
    }

    pb::HeadlessHost host{1024, 768};
};
