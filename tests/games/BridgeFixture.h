// The bridge game opened as the games menu opens it, on a small data folder of its own: the
// shipped data seen through links, plus a scene with plain pictures, tiny sheets and one short
// tone for every sound. Sound is off, so every sound plays silently on app time.
#pragma once
#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "asData/GlobalData.h"
#include "core/App.h"
#include "games/BridgeGame/BridgeGame.h"
#include "kit/clsMsgBox.h"
#include "platform/AudioDevice.h"
#include "platform/BitmapData.h"
#include "platform/Files.h"
#include "platform/FrameQueue.h"
#include "platform/HeadlessHost.h"
#include "shell/ShellFixture.h"
#include "shell/clsMain.h"
#include "shell/clsPages.h"
#include "support/ScopedEnv.h"
#include "support/SoundStartRecorder.h"

namespace bridge_fixture {
namespace fs = std::filesystem;

struct Menu : ZND_BookPage {
    Menu() : ZND_BookPage("BridgeTestMenu", ZND_BookPage::NO_SCENE) {}
};

// The folder `dst` shows `src` through links; a real folder replaces a link on the way to a file
// the fixture writes, its entries linked in turn.
inline void linkAll(const fs::path& src, const fs::path& dst) {
    fs::create_directories(dst);
    for (const auto& e : fs::directory_iterator(src))
        if (!fs::exists(fs::symlink_status(dst / e.path().filename())))
            fs::create_symlink(e.path(), dst / e.path().filename());
}
inline fs::path own(const fs::path& src, const fs::path& dst, const std::string& rel) {
    fs::path from = src, to = dst;
    const fs::path parent = fs::path(rel).parent_path();
    for (const auto& part : parent) {
        from /= part;
        to /= part;
        if (fs::is_symlink(to)) {
            fs::remove(to);
            fs::create_directories(to);
            if (fs::is_directory(from)) linkAll(from, to);
        } else if (!fs::exists(to)) {
            fs::create_directories(to);
        }
    }
    // A link to the checkout's file (or to one of a sheet's pair, named rel plus an extension)
    // would carry the write into the data folder itself.
    const fs::path target = dst / rel;
    std::vector<fs::path> links;
    for (const auto& e : fs::directory_iterator(target.parent_path()))
        if (e.is_symlink() && e.path().filename().string().rfind(target.filename().string(), 0) == 0)
            links.push_back(e.path());
    for (const auto& link : links) fs::remove(link);
    return target;
}

// A picture of one colour: a full block, or a triangle (point up or down, or right-angled).
inline void writePicture(const fs::path& file, int w, int h, uint32_t argb, char kind = 'S') {
    auto bmp = pb::BitmapData::create(w, h, true, 0);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const double fx = double(x) / w, fy = double(y) / h;
            bool in = true;
            if (kind == 'U') in = std::abs(fx - 0.5) <= fy / 2;
            if (kind == 'D') in = std::abs(fx - 0.5) <= (1 - fy) / 2;
            if (kind == 'R') in = fx <= fy;
            if (in) bmp->setPixel32(x, y, argb);
        }
    ASSERT_TRUE(bmp->savePng(file.string()));
}

// A frame sheet of `frames` cells of w x h, named 0..frames-1.
inline void writeSheet(const fs::path& base, int frames, int w, int h, uint32_t argb) {
    auto bmp = pb::BitmapData::create(w * frames, h, true, 0);
    for (int f = 0; f < frames; ++f)
        for (int y = 0; y < h; ++y)
            for (int x = 2; x < w - 2; ++x) bmp->setPixel32(f * w + x, y, argb);
    ASSERT_TRUE(bmp->savePng(base.string() + ".png"));
    std::ofstream json(base.string() + ".json");
    json << "{\"frames\": {";
    for (int f = 0; f < frames; ++f)
        json << (f ? "," : "") << "\"" << f << ".png\": {\"frame\": {\"x\":" << f * w << ",\"y\":0,\"w\":" << w
             << ",\"h\":" << h << "}, \"sourceSize\": {\"w\":" << w << ",\"h\":" << h << "}}";
    json << "}}";
}

inline std::string sceneXml() {
    std::string s = R"(<?xml version="1.0" encoding="UTF-8"?>
<library>
  <symbol name="Box" frames="1"/>
  <symbol name="Cover" frames="1"><shape><fill color="#000000"/><rect x="0" y="0" width="1366" height="768"/></shape></symbol>
  <symbol name="Note" frames="1"><shape><fill color="#FFFFFF"/><rect x="300" y="150" width="300" height="60"/></shape></symbol>
  <symbol name="Dancers" frames="1">
)";
    for (int k = 1; k <= 5; ++k)
        s += "    <instance name=\"Dancer" + std::to_string(k) + "_MC\" symbol=\"Box\" x=\"" + std::to_string(300 + 150 * k) +
             "\" y=\"900\"/>\n";
    s += R"(  </symbol>
  <symbol name="Scene" frames="1">
    <instance name="Background_MC" symbol="Box"/>
    <instance name="Overlay" symbol="Box" x="300"/>
)";
    for (int i = 1; i <= 13; ++i)
        s += "    <instance name=\"Outline_" + std::to_string(i) + "\" symbol=\"Box\" class=\"Placeholder\"/>\n";
    for (int i = 1; i <= 3; ++i) s += "    <instance name=\"Pokkel" + std::to_string(i) + "\" symbol=\"Box\"/>\n";
    for (int i = 1; i <= 8; ++i)
        s += "    <instance name=\"shape" + std::to_string(i) + "\" symbol=\"Box\" class=\"Placeholder\"/>\n";
    s += R"(    <instance name="INSTRUCTIONS" symbol="Note"/>
    <instance name="FireWorksContainer" symbol="Box"/>
    <instance name="Dancers_MC" symbol="Dancers"/>
    <instance name="FADE" symbol="Cover" alpha="0"/>
  </symbol>
  <symbol name="BridgeGame" frames="1">
    <instance name="scene_mc" symbol="Scene" x="-171"/>
  </symbol>
</library>
)";
    return s;
}

// The gap each used shape is dragged to, round by round (shape index, outline index).
inline const std::vector<std::pair<int, int>> kSolutions[5] = {
    {},
    {{1, 4}, {2, 2}},
    {{3, 3}, {5, 5}, {1, 6}},
    {{1, 4}, {2, 11}, {3, 3}, {4, 5}, {6, 12}, {8, 8}},
    {{5, 3}, {2, 5}, {3, 6}, {1, 9}},
};

/// A stage point on a drawn pixel of tray shape `s` (its centre when none is found).
inline pb::Point onShape(BridgeGame& game, pb::Stage& stage, int s) {
    auto shape = game.shape(s);
    const pb::Rect r = shape->getBounds(&stage);
    for (double fy = 0.5; fy < 1; fy += 0.1)
        for (double fx = 0.2; fx < 0.9; fx += 0.1) {
            const pb::Point p{r.x + r.width * fx, r.y + r.height * fy};
            if (shape->hitTestPoint(p.x, p.y, true)) return p;
        }
    return {r.x + r.width / 2, r.y + r.height / 2};
}

}  // namespace bridge_fixture

class BridgeFixture : public ShellFixture {
protected:
    /// Which sound files the fixture leaves out (by file name).
    virtual bool withSound(const std::string& /*file*/) const { return true; }

    void SetUp() override {
        namespace bf = bridge_fixture;
        ShellFixture::SetUp();
        // Sound off: channels run on app time, so an intro ends after its length in frames.
        audioEnv.emplace("SDL_AUDIODRIVER", "no-such-driver");
        pb::AudioDevice::shutdown();
        pb::FrameQueue::main().drain();
        GlobalData::Reset();
        const bf::fs::path src = PB_SOURCE_DATA_DIR;
        data = storage / "app";
        bf::linkAll(src, data);
        auto file = [&](const std::string& rel) { return bf::own(src, data, rel); };
        std::ofstream(file("scenes/pages/BridgeGame.xml")) << bf::sceneXml();
        const std::string img = "images/pages/BridgeGame/";
        bf::writePicture(file(img + "BG.png"), 64, 48, 0xFF88CCEE);
        for (int i = 1; i <= 4; ++i) bf::writePicture(file(img + "LV" + std::to_string(i) + "_OL.png"), 200, 40, 0xFF8B5A2B);
        const struct {
            const char* name;
            char kind;
            uint32_t argb;
        } pictures[] = {
            {"square", 'S', 0xFFE04040},        {"triangleUp", 'U', 0xFF40A0E0},    {"triangleDown", 'D', 0xFF40A0E0},
            {"rightTri1", 'R', 0xFF40C040},     {"rightTri2", 'R', 0xFF40C040},     {"rightTri3", 'R', 0xFF40C040},
            {"rightTri4", 'R', 0xFF40C040},     {"Dotted_Square", 'S', 0x80FFFFFF}, {"Dotted_Triangle", 'U', 0x80FFFFFF},
            {"Dotted_Triangle2", 'D', 0x80FFFFFF}, {"Dotted_RightTri_1", 'R', 0x80FFFFFF},
            {"Dotted_RightTri_2", 'R', 0x80FFFFFF}, {"Dotted_RightTri_3", 'R', 0x80FFFFFF},
        };
        for (const auto& p : pictures)
            bf::writePicture(file(img + "Shapes/" + p.name + ".png"), 100, 100, p.argb, p.kind);
        bf::writePicture(file(img + "FirePart.png"), 16, 16, 0xFFFFFFFF);
        for (int i = 1; i <= 3; ++i) bf::writeSheet(file(img + "Pokkel" + std::to_string(i)), 4, 60, 40, 0xFF303030);
        for (const char* d : {"LIRRA", "ZEV", "MOSSUP", "JORV", "FENNICK"})
            bf::writeSheet(file(std::string("images/games/") + d + "_CELEBRATE"), 19, 20, 30, 0xFFAA3399);
        const bf::fs::path tone = bf::fs::path(PB_SOURCE_DATA_DIR).parent_path() / "tests/platform/fixtures/tone440_500ms.mp3";
        const std::string snd = "sounds/games/BridgeGame/";
        for (const std::string& rel :
             {snd + "INTRO.mp3", snd + "pick up piece.mp3", snd + "correct shape in place.mp3",
              snd + "pokel vehicle 1, 3.mp3", snd + "pokel vehicle 2.mp3", snd + "pokel vehicle 4.mp3",
              snd + "GREAT JOB_B.mp3", snd + "Triangles/EQUALATERAL TRIANGLE_A.mp3",
              snd + "Triangles/RIGHT ANGLED TRIANGLE_A.mp3", snd + "Triangles/SQUARE_C.mp3",
              std::string("sounds/games/Fireworks_1.mp3"), std::string("sounds/music/GlimmetRockTheme.mp3")}) {
            const bf::fs::path target = file(rel);
            bf::fs::remove(target);
            if (withSound(target.filename().string())) bf::fs::copy_file(tone, target);
        }
        pb::Files::setAppFolder(data.string());
    }
    void TearDown() override {
        if (HasFailure())
            for (const auto& line : trace) std::printf("log: %s\n", line.c_str());
        if (main) {
            if (auto parent = main->parent()) parent->removeChild(main.get());
            main.reset();
        }
        GlobalData::Reset();
        pb::Files::setAppFolder("");
        pb::AudioDevice::shutdown();
        pb::FrameQueue::main().drain();
        audioEnv.reset();
        ShellFixture::TearDown();
    }

    /// The shell on its main menu, then the game by the games menu's cross-fade; returns once
    /// the cross-fade is over.
    void open(int from = int(ZND_BookPage::FROM_ARCADE_MENU)) {
        clsMain::Services services;
        services.loadResources = GlobalData::Init;
        services.mainMenuPage = clsPages::classOf<bridge_fixture::Menu>();
        main = clsMain::create(host.stage(), services);
        for (int i = 0; i < 600 && !main->gc; ++i) host.step();
        ASSERT_TRUE(main->gc);
        EntryObject::isSlow = slowDevice;
        sounds = SoundStartRecorder(App::soundVolume);
        main->PreMainMenuInit();
        main->showMainMenu();
        main->FadeToPage(clsPages::classOf<BridgeGame>(), from);
        ASSERT_TRUE(stepUntil([&] { return game() && !main->cPages->Fading; }, 300));
    }
    BridgeGame* game() const {
        return main && main->cPages ? dynamic_cast<BridgeGame*>(main->cPages->CurrentPage.get()) : nullptr;
    }
    template <class Fn>
    bool stepUntil(Fn done, int limit) {
        for (int i = 0; i < limit && !done(); ++i) step();
        return done();
    }
    /// App frames; the game's sound starts are recorded after each.
    void step(int frames = 1) {
        for (int i = 0; i < frames; ++i) {
            host.step();
            if (game()) sounds.poll(game()->sounds());
        }
    }
    /// A yes/no prompt over the game, as the back key opens it (a modal screen).
    std::shared_ptr<clsMsgBox> openPrompt() {
        auto box = clsMsgBox::create(main.get(), main->gStrings["Messages"]["Msgbox_App_Close"],
                                     main->gc->messages_Mainmenu_Info, "YesNo", "Close_App");
        step(2);
        return box;
    }
    pb::Point centreOf(const pb::DisplayObjectPtr& o) {
        const pb::Rect r = o->getBounds(&host.stage());
        return {r.x + r.width / 2, r.y + r.height / 2};
    }
    pb::Point onShape(int s) { return bridge_fixture::onShape(*game(), host.stage(), s); }
    /// Presses on tray shape `s`, moves the pointer to the centre of outline `o` (or to `to`),
    /// holds it there for a few frames, releases.
    void drag(int s, int o, int holdFrames = 3) { dragTo(s, centreOf(game()->outline(o)), holdFrames); }
    void dragTo(int s, pb::Point to, int holdFrames = 3) {
        const pb::Point from = onShape(s);
        host.press(from.x, from.y);
        step();
        host.move(to.x, to.y);
        step(holdFrames);
        host.release(to.x, to.y);
        step();
    }
    /// Steps until the next round is open for drags (the fade-in over), at most 10 s.
    bool waitForRound(int n) {
        return stepUntil([&] { return game()->currentRound == n && !game()->newRound && game()->canDrag; }, 300);
    }

    pb::HeadlessHost host{1024, 768};
    std::shared_ptr<clsMain> main;
    SoundStartRecorder sounds{App::soundVolume};
    bool slowDevice = false;
    std::filesystem::path data;
    std::optional<ScopedEnv> audioEnv;
};
