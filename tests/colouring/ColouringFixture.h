// The colouring book opened the way the app opens it: the shell on its main menu, then the
// cross-fade to the page class; app storage and the pictures folder in temporary folders.
#pragma once
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <thread>
#include <filesystem>
#include <optional>
#include <string>

#include "colouring/Coloring_Book.h"
#include "platform/HeadlessHost.h"
#include "shell/ShellFixture.h"
#include "shell/clsMain.h"
#include "shell/clsPages.h"
#include "support/ScopedEnv.h"

struct ColouringMenu : ZND_BookPage {
    ColouringMenu() : ZND_BookPage("TestMenu", ZND_BookPage::NO_SCENE) {}
};

class ColouringFixture : public ShellFixture {
protected:
    void SetUp() override {
        ShellFixture::SetUp();
        pictures = storage / "Pictures";
        picturesEnv.emplace("XDG_PICTURES_DIR", pictures.string());
    }
    void TearDown() override {
        if (HasFailure())
            for (const auto& line : trace) std::printf("log: %s\n", line.c_str());
        if (main) {
            if (auto parent = main->parent()) parent->removeChild(main.get());
            main.reset();
        }
        picturesEnv.reset();
        ShellFixture::TearDown();
    }

    /// The shell on its main menu (no splash), then the book by its cross-fade; returns once the
    /// book takes presses (its first page set up and decoded).
    void open() {
        if (!main) {
            clsMain::Services services;
            services.mainMenuPage = clsPages::classOf<ColouringMenu>();
            main = clsMain::create(host.stage(), services);
            for (int i = 0; i < 100 && !main->gc; ++i) host.step();
            ASSERT_TRUE(main->gc);
            main->PreMainMenuInit();
            main->showMainMenu();
        }
        main->FadeToPage(clsPages::classOf<Coloring_Book>(), int(ZND_BookPage::FROM_ARCADE_MENU));
        ASSERT_TRUE(waitUntil([&] { return book() && book()->Page_Phase == Coloring_Book::PHASE_PAINT; }));
        // The cross-fade is over and nothing tweens any more.
        stepUntil([&] { return !main->cPages->Fading; }, 100);
        host.step(40);
    }
    Coloring_Book* book() const {
        return main && main->cPages ? dynamic_cast<Coloring_Book*>(main->cPages->CurrentPage.get()) : nullptr;
    }
    /// Frames until `done`, a millisecond apart in real time, for at most five seconds: saved
    /// pictures are decoded on another thread.
    template <class Fn>
    bool waitUntil(Fn done) {
        for (int i = 0; i < 5000 && !done(); ++i) {
            host.step();
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return done();
    }
    template <class Fn>
    bool stepUntil(Fn done, int limit) {
        for (int i = 0; i < limit && !done(); ++i) host.step();
        return done();
    }
    /// The centre of a display object in stage coordinates.
    pb::Point centreOf(const pb::DisplayObject* o) {
        const pb::Rect r = o->getBounds(&host.stage());
        return {r.x + r.width / 2, r.y + r.height / 2};
    }
    pb::Point centreOf(const std::string& sceneChild) {
        return centreOf(book()->scene_mc->getChildByName(sceneChild).get());
    }
    void tap(pb::Point p) {
        host.press(p.x, p.y);
        host.step();
        host.release(p.x, p.y);
        host.step();
    }
    /// A stage point of canvas point (x, y) through the layer's current transform.
    pb::Point stageOfCanvas(double x, double y) const { return book()->Pages->localToGlobal({x, y}); }
    /// Presses at canvas point `from`, moves the pointer in steps of `perFrame` canvas px one
    /// frame each to `to`, releases there.
    void stroke(pb::Point from, pb::Point to, double perFrame = 30) {
        const pb::Point a = stageOfCanvas(from.x, from.y);
        host.press(a.x, a.y);
        host.step();
        const double len = std::hypot(to.x - from.x, to.y - from.y);
        const int n = std::max(1, int(len / perFrame));
        for (int i = 1; i <= n; ++i) {
            const pb::Point p = stageOfCanvas(from.x + (to.x - from.x) * i / n, from.y + (to.y - from.y) * i / n);
            host.move(p.x, p.y);
            host.step();
        }
        const pb::Point b = stageOfCanvas(to.x, to.y);
        host.release(b.x, b.y);
        host.step();
    }
    /// Chooses a tool by its place in the tool chooser (0 paintbrush, 1 crayon, 2 chalk, 3 spray,
    /// 4 bucket), after showing the chooser.
    void chooseTool(int item) {
        tap(centreOf("Tools_Tools"));
        tap(centreOf(book()->Selectable_Brushes[0].items[size_t(item)].picture.get()));
    }
    /// Chooses colour k of the shown colour strip, scrolled so that it is inside the window.
    void chooseColour(int k) {
        auto& strip = book()->Selectable_Brushes[size_t(book()->Selected_Scroll_Brush)];
        auto* item = strip.at(k + 4);
        ASSERT_TRUE(item);
        const pb::Point p = centreOf(item->picture.get());
        ASSERT_GT(p.x, 225);
        ASSERT_LT(p.x, 955);
        tap({p.x, std::min(p.y, 760.0)});
    }
    pb::BitmapData& canvas() const { return *book()->Color_Canvas->bitmapData(); }
    static uint32_t rgb(uint32_t argb) { return argb & 0xFFFFFF; }

    pb::HeadlessHost host{1024, 768};
    std::shared_ptr<clsMain> main;
    std::filesystem::path pictures;
    std::optional<ScopedEnv> picturesEnv;
};
