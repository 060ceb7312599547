// The colouring book in the app as its entry point starts it: the real resource load, then the
// cross-fade to the book, painting on screen, a failed photo told in the app's own words, and the
// exit prompt finding the work saved.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <thread>

#include "asData/GlobalData.h"
#include "colouring/Coloring_Book.h"
#include "kit/clsGradientDynamicText.h"
#include "kit/clsMsgBox.h"
#include "menus/mcNavBar.h"
#include "platform/AudioDevice.h"
#include "platform/Files.h"
#include "platform/FrameQueue.h"
#include "platform/HeadlessHost.h"
#include "shell/BookApp.h"
#include "shell/ShellFixture.h"
#include "shell/clsMain.h"
#include "shell/clsPages.h"
#include "support/ScopedEnv.h"
#include "support/ShippedAppFixture.h"

namespace fs = std::filesystem;

namespace {

class ColouringAppTest : public ShippedAppFixture {
protected:
    void SetUp() override {
        ShippedAppFixture::SetUp();
        std::ofstream(storage / "not-a-folder") << "x";  // the pictures folder cannot be made
        picturesEnv.emplace("XDG_PICTURES_DIR", (storage / "not-a-folder").string());
    }
    void TearDown() override {
        ShippedAppFixture::TearDown();
        picturesEnv.reset();
    }
    template <class Fn>
    bool waitUntil(Fn done) {
        for (int i = 0; i < 5000 && !done(); ++i) {
            host.step();
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return done();
    }
    Coloring_Book* book() { return dynamic_cast<Coloring_Book*>(main->cPages->CurrentPage.get()); }
    void tap(double x, double y) {
        host.press(x, y);
        host.step();
        host.release(x, y);
        host.step();
    }
    void tapCentre(const pb::DisplayObject* o) {
        const pb::Rect r = o->getBounds(&host.stage());
        tap(r.x + r.width / 2, r.y + r.height / 2);
    }

    pb::HeadlessHost host{1024, 768};
    std::optional<ScopedEnv> picturesEnv;
};

}  // namespace

TEST_F(ColouringAppTest, PaintedOnScreenAPhotoFailureToldAndTheExitPromptFindsTheWorkSaved) {
    main = BookApp::start(host.stage());
    ASSERT_TRUE(waitUntil([&] { return main->cPages && !main->cSplashScreens && !main->bmBlack && main->cNavBar &&
                                       main->cNavBar->activated(); }));
    // The navigation bar's Paint button opens the book (the bar slides off while it is shown).
    main->cNavBar->Open();
    host.step(40);
    tapCentre(main->cNavBar->btnColorBook.get());
    ASSERT_TRUE(waitUntil([&] { return book() && book()->Page_Phase == Coloring_Book::PHASE_PAINT && !main->cPages->Fading; }));
    host.step(40);

    // The bucket (the fifth tool) in colour 12 fills the sky; on screen the sky takes it, the
    // roof stays white and the lines lie on top.
    tapCentre(book()->Selectable_Brushes[0].items[4].picture.get());
    tapCentre(book()->Selectable_Brushes[2].at(12 + 4)->picture.get());
    tap(100, 200);
    ASSERT_TRUE(waitUntil([&] { return book()->Color_Lines->bitmapData()->getPixel32(500, 300) >> 24 >= 250; }));
    const fs::path shot = fs::temp_directory_path() / "pb-colouring-app.png";
    ASSERT_TRUE(host.saveScreenshot(shot.string()));
    auto screen = pb::BitmapData::load(shot.string());
    ASSERT_TRUE(screen);
    EXPECT_EQ(screen->getPixel32(100, 200) & 0xFFFFFF, Coloring_Book::Drawing_Colors[12]);
    EXPECT_EQ(screen->getPixel32(469, 250) & 0xFFFFFF, 0xFFFFFFu);       // inside the roof
    EXPECT_LT(screen->getPixel32(329, 300) & 0xFF, 0x60u);               // the roof's base line, dark
    // The photo cannot be saved here: no camera sound, and the app's message says so.
    tapCentre(book()->More_BTN.get());
    host.step(40);
    tapCentre(book()->Save_BTN.get());
    ASSERT_EQ(main->Modal.size(), 1u);
    auto box = std::dynamic_pointer_cast<clsMsgBox>(main->Modal.back());
    ASSERT_TRUE(box && box->prompt());
    std::string prompt = box->prompt()->text();
    std::replace(prompt.begin(), prompt.end(), '\n', ' ');
    EXPECT_NE(prompt.find("could not be saved to your"), std::string::npos) << prompt;
    EXPECT_FALSE(book()->sndCamera->isRunning() || book()->sndCamera->isLoading());
    host.step();
    EXPECT_TRUE(fs::exists(storage / "Page_1.png"));  // a modal screen over the book: saved
    box->Hide();
    host.step(5);
    // More paint, then the back key's exit prompt: the page is saved before it can be answered.
    tap(100, 650);
    host.keyDown(pb::KeyboardEvent::BACK);
    host.step(2);
    EXPECT_TRUE(main->Paused);
    auto saved = pb::BitmapData::load((storage / "Page_1.png").string());
    ASSERT_TRUE(saved);
    EXPECT_EQ(saved->getPixel32(271, 200) & 0xFFFFFF, Coloring_Book::Drawing_Colors[12]);
    EXPECT_EQ(saved->getPixel32(271, 650) & 0xFFFFFF, Coloring_Book::Drawing_Colors[12]);
    // "No": back to the book; its exit button leaves for the main menu and the bar comes back.
    EXPECT_TRUE(main->cNavBar->Full_Close);
    auto prompt2 = std::dynamic_pointer_cast<clsMsgBox>(main->Modal.back());
    ASSERT_TRUE(prompt2 && prompt2->button2());
    tapCentre(prompt2->button2().get());
    host.step(20);
    ASSERT_FALSE(main->Paused);
    tapCentre(book()->scene_mc->getChildByName("Tools_Save").get());
    ASSERT_TRUE(waitUntil([&] { return main->CurrentPage == -1 && !main->cPages->Fading; }));
    EXPECT_FALSE(main->cNavBar->Full_Close);
}
