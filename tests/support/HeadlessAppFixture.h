// The app as it ships on a 1024 x 768 headless host (screen pixels are stage units), with the
// stepping and tapping its tests share.
#pragma once
#include <chrono>
#include <thread>

#include "kit/clsStandardButton.h"
#include "menus/ZND_MainMenu.h"
#include "platform/DisplayObject.h"
#include "platform/HeadlessHost.h"
#include "shell/clsPages.h"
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
    /// From the main menu: the read-to-me star tapped twice within its glow, then frames until
    /// the first page is shown and its turn is over; whether it was.
    bool openReadToMe() {
        auto menu = std::dynamic_pointer_cast<ZND_MainMenu>(main->cMainMenu);
        if (!menu || !menu->btnReadToMe) return false;
        tap(*menu->btnReadToMe);
        host.step(10);
        tap(*menu->btnReadToMe);
        return stepUntil([&] { return main->CurrentPage == 0 && !main->cPages->AutoPageTurn_InProgress; }, 300);
    }
    /// Turns by a page arrow once it has faded in, the turn starting within `startLimit` frames
    /// of the tap; the page index after the turn.
    int turnBy(const clsStandardButton& arrow, int startLimit = 200) {
        EXPECT_TRUE(stepUntil([&] { return arrow.visible() && arrow.alpha() >= 1; }, 200)) << "no arrow";
        tap(arrow);
        EXPECT_TRUE(stepUntil([&] { return main->cPages->AutoPageTurn_InProgress != nullptr; }, startLimit)) << "no turn";
        EXPECT_TRUE(stepUntil([&] { return !main->cPages->AutoPageTurn_InProgress; }, 60));
        host.step(2);
        return main->CurrentPage;
    }

    pb::HeadlessHost host{1024, 768};
};
