// The radish game opened the way the games menu opens it: the shell on a plain menu, then the
// cross-fade to the game; no audio device, so sounds play silently on app time and the
// introduction ends on a known frame.
#pragma once
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "games/WhackaRaddish/WhackaRaddish.h"
#include "kit/clsSupport.h"
#include "platform/AudioDevice.h"
#include "platform/FrameQueue.h"
#include "platform/HeadlessHost.h"
#include "shell/ShellFixture.h"
#include "shell/clsMain.h"
#include "shell/clsPages.h"
#include "support/ScopedEnv.h"
#include "support/ScreenChecks.h"

struct WhackMenu : ZND_BookPage {
    WhackMenu() : ZND_BookPage("TestMenu", ZND_BookPage::NO_SCENE) {}
};

class WhackFixture : public ShellFixture {
protected:
    void SetUp() override {
        ShellFixture::SetUp();
        pb::AudioDevice::shutdown();
        audioEnv.emplace("SDL_AUDIODRIVER", "nonexistent");
        pb::FrameQueue::main().drain();
    }
    void TearDown() override {
        if (HasFailure())
            for (const auto& line : trace) std::printf("log: %s\n", line.c_str());
        clsSupport::setRandomSource({});
        if (main) {
            if (auto parent = main->parent()) parent->removeChild(main.get());
            main.reset();
        }
        pb::AudioDevice::shutdown();
        pb::FrameQueue::main().drain();
        audioEnv.reset();
        ShellFixture::TearDown();
    }

    /// The shell on its menu, then the game by its cross-fade (arrival `from`), made as on a slow
    /// device when asked; returns once the game runs and the cross-fade is over.
    void open(int from = int(ZND_BookPage::FROM_ARCADE_MENU), bool slowDevice = false) {
        if (!main) {
            clsMain::Services services;
            services.mainMenuPage = clsPages::classOf<WhackMenu>();
            main = clsMain::create(host.stage(), services);
            for (int i = 0; i < 200 && !main->gc; ++i) host.step();
            ASSERT_TRUE(main->gc);
            main->PreMainMenuInit();
            main->showMainMenu();
        }
        if (slowDevice) EntryObject::isSlow = true;  // as the shell sets it on an old device
        main->FadeToPage(clsPages::classOf<WhackaRaddish>(), from);
        ASSERT_TRUE(stepUntil([&] { return game() && game()->isRunning() && !main->cPages->Fading; }, 300))
            << "page " << (game() ? "made" : "missing") << ", running " << (game() && game()->isRunning())
            << ", fading " << main->cPages->Fading;
    }
    WhackaRaddish* game() const {
        return main && main->cPages ? dynamic_cast<WhackaRaddish*>(main->cPages->CurrentPage.get()) : nullptr;
    }
    template <class Fn>
    bool stepUntil(Fn done, int limit) {
        for (int i = 0; i < limit && !done(); ++i) host.step();
        return done();
    }
    /// Steps until the game is enabled (the introduction has ended).
    void untilStarted() { ASSERT_TRUE(stepUntil([&] { return game()->gameStarted; }, 400)) << "the game never started"; }

    /// Every draw of the app's random source returns the next of `values` (the last one repeats).
    void draws(std::vector<double> values) {
        auto list = std::make_shared<std::vector<double>>(std::move(values));
        auto next = std::make_shared<size_t>(0);
        clsSupport::setRandomSource([list, next] {
            const double v = (*list)[std::min(*next, list->size() - 1)];
            ++*next;
            return v;
        });
    }
    /// A stage point on the drawn shape of a clip, nearest its middle; nullopt when none.
    std::optional<pb::Point> pointOn(const pb::DisplayObject& clip) { return screenchecks::pointOn(clip, host.stage()); }
    /// Stops the spawn timer and makes the next spawn come up in `hole`: a radish, or a decoy.
    void spawnAt(int hole, bool radishKind = true) {
        game()->timer->stop();
        game()->randomNums = {hole, hole == 1 ? 2 : 1};
        draws({0.0, radishKind ? 0.5 : 0.0});
        game()->newPop();
        game()->timer->stop();
    }
    void pressAt(pb::Point p) { host.press(p.x, p.y); }
    void releaseAt(pb::Point p) { host.release(p.x, p.y); }
    void tapAt(pb::Point p) {
        host.press(p.x, p.y);
        host.release(p.x, p.y);
    }
    pb::MovieClip& radish(int hole) { return *game()->radishArray[size_t(hole - 1)]; }
    pb::MovieClip& popper(int hole) { return *game()->popperArray[size_t(hole - 1)]; }
    /// Waits for the radish of `hole` to be up far enough to be struck, and strikes it.
    void strikeRadish(int hole) {
        ASSERT_TRUE(stepUntil([&] { return radish(hole).currentFrame() >= WhackaRaddish::STRIKE_FRAME; }, 60));
        auto at = pointOn(radish(hole));
        ASSERT_TRUE(at) << "radish " << hole << " shows nothing";
        tapAt(*at);
    }

    pb::HeadlessHost host{1024, 768};
    std::shared_ptr<clsMain> main;
    std::optional<ScopedEnv> audioEnv;
};
