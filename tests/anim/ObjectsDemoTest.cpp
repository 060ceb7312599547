// The shipped interactive-objects demo scene run as a page: its objects are made by the
// factories from the scene's names, load their sheets, pictures and sounds from the data folder
// (the bell from the shared folder), and answer taps through the stage.
#include <gtest/gtest.h>

#include "AnimFixture.h"
#include "anim/Placeholder.h"
#include "anim/SpriteSheetLoader.h"
#include "anim/TapAnimation.h"
#include "anim/TapSpritesheet.h"
#include "anim/Wobbler.h"
#include "book/ZND_BookPage.h"

namespace {

class ObjectsDemoPage : public ZND_BookPage {
public:
    ObjectsDemoPage() : ZND_BookPage("ObjectsDemo", "scenes/objects.xml") {
        imageFolder = "_data/images/pages/objects/";
        drum = spriteSheetLoader->Add("Drum", 40, SoundCollection::GetSounds("Drum"));
        TapSpritesheet::Vars bellVars;
        bellVars.reusable = true;
        bell = TapSpritesheet::Add("Bell", bellVars);
        Wobbler::Vars jellyVars;
        jellyVars.fromFile = true;
        jelly = Wobbler::Add("Jelly", jellyVars);
        TapMultiLite::Vars chestVars;
        chestVars.fromFiles = true;
        chest = TapMultiLite::Add("Chest", chestVars);
    }
    std::shared_ptr<TapSpritesheet> drum, bell;
    std::shared_ptr<Wobbler> jelly;
    std::shared_ptr<TapMultiLite> chest;
};

class ObjectsDemoTest : public AnimFixture {};

TEST_F(ObjectsDemoTest, TheDemoSceneComesAliveThroughItsFactories) {
    auto page = ZND_BookPage::create<ObjectsDemoPage>();
    ASSERT_TRUE(page->scene_mc);
    ASSERT_TRUE(page->drum && page->bell && page->jelly && page->chest);
    EXPECT_EQ(page->drum->hit->name(), "Drum_BTN");
    EXPECT_EQ(page->bell->hit->name(), "Bell_btn");
    // The drum's spot is a round marker without its designer's mark; the bell's is a plain clip.
    auto spot = std::dynamic_pointer_cast<Placeholder>(page->scene_mc->getChildByName("Drum_sprkl"));
    ASSERT_TRUE(spot);
    EXPECT_EQ(spot->getChildByName("crossHairs"), nullptr);
    ASSERT_EQ(page->sparklers->items().size(), 3u);  // drum, bell, chest

    scene->addChild(page);  // above the shell's own screens (the splash is still up)
    bool loaded = false;
    page->LoadStandalone([&] { loaded = true; });
    for (int i = 0; i < 300 && !loaded; ++i) frames(1);
    ASSERT_TRUE(loaded);
    EXPECT_TRUE(page->animAssets[0]->isLoaded());
    EXPECT_TRUE(page->bell->sheet->isLoaded()) << "the bell's sheet comes from the shared folder";
    page->Init();
    page->Start();
    frames(2);

    auto tapAt = [&](const pb::DisplayObjectPtr& obj) {
        pb::Point p = obj->localToGlobal({20, 20});
        host->press(p.x, p.y);
        host->release(p.x, p.y);
    };
    tapAt(page->drum->hit);
    EXPECT_TRUE(page->drum->isPlaying());
    EXPECT_TRUE(page->drum->sounds && page->drum->sounds->lastSound);
    tapAt(page->bell->hit);
    EXPECT_TRUE(page->bell->isPlaying());
    tapAt(page->chest->hit);
    EXPECT_TRUE(page->chest->isPlaying());
    frames(60);  // the first hint shows 2 s after the start
    bool sparkling = false;
    for (auto& item : page->sparklers->items()) sparkling |= item.sparkler->isRunning();
    EXPECT_FALSE(sparkling) << "every item was tapped";
    EXPECT_EQ(page->chest->section(), 1);
    host->saveScreenshot((storage / "objects-demo.png").string());

    page->Stop();
    page->Destroy();
}

}  // namespace
