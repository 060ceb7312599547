// The three story pages as the page registry makes them on the shipped sample data: each loads its
// still pictures into their scene holders without a failure line, shows its background on a
// rendered frame and plays its music on the music bus.
#include <algorithm>
#include <cmath>
#include <cctype>
#include <set>
#include <string>
#include <vector>

#include "book/BookPageFixture.h"
#include "book/BookPageStoryPage.h"
#include "book/Page01.h"
#include "book/Page02.h"
#include "book/Page03.h"
#include "core/App.h"
#include "platform/BitmapData.h"
#include "platform/Files.h"
#include "shell/clsPages.h"

namespace {

using Pictures = std::set<std::pair<std::string, std::string>>;  // file, scene holder

struct StoryCase {
    const char* name;
    bool (*ofClass)(const ZND_BookPage*);
    const char* folder;
    const char* background;
    const char* backgroundHolder;
    const char* music;
    Pictures pictures;
};

const StoryCase kStoryPages[] = {
    {"Page01", [](const ZND_BookPage* p) { return dynamic_cast<const Page01*>(p) != nullptr; },
     "_data/images/pages/page01/", "Background.png", "BG", "loop 3 (ruvo edit) p1,5,10,14",
     {{"Background.png", "BG"},
      {"Rock_OverLay.png", "Light_Rock_Off"},
      {"Big_Rock_Overlay.png", "Rock_Overlay"},
      {"Bed_Overlay.png", "Bed_Overlay"},
      {"Wall_Overlay.png", "Page_Overlay"}}},
    {"Page02", [](const ZND_BookPage* p) { return dynamic_cast<const Page02*>(p) != nullptr; },
     "_data/images/pages/page02/", "sImg_Background.png", "sImg_Background", "Loop 4 p2,8,11",
     {{"sImg_Background.png", "sImg_Background"},
      {"sImg_Jorv.png", "sImg_Jorv"},
      {"sImg_Wall_Overlay.png", "sImg_Wall_Overlay"},
      {"sImg_Shelf.png", "sImg_Shelf"},
      {"sImg_Xylophone_Frame.png", "sImg_Xylophone_Frame"},
      {"sImg_Fireplace_Overlay.png", "sImg_Fireplace_Overlay"},
      {"sImg_Top_Rock_Overlay.png", "sImg_Top_Rock_Overlay"},
      {"sImg_Bottom_Rocks.png", "sImg_Bottom_Rock_Overlay"},
      {"sImg_Bottom_Popper_Overlay.png", "sImg_Bottom_Popper_Overlay"},
      {"sTween_Dream.png", "sTween_Dream"}}},  // the fading dream's picture goes into its holder too
    {"Page03", [](const ZND_BookPage* p) { return dynamic_cast<const Page03*>(p) != nullptr; },
     "_data/images/pages/page03/", "sImg_Background.png", "sImg_Background", "loop 1 (ruvo edit) p3,6,12",
     {{"sImg_Washer_Overlay.png", "sImg_Washer_Overlay"}, {"sImg_Background.png", "sImg_Background"}}},
};

// Words of the app's failure lines ("could not be loaded", "container ... is null", "not found").
bool isFailureLine(std::string line) {
    std::transform(line.begin(), line.end(), line.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    for (const char* word : {"not found", "could not", "failed", "null", "missing", "error", "cannot"})
        if (line.find(word) != std::string::npos) return true;
    return false;
}

uint32_t rgb(uint32_t argb) { return argb & 0xFFFFFF; }
bool close(uint32_t a, uint32_t b, int tolerance) {
    for (int shift : {0, 8, 16})
        if (std::abs(int((a >> shift) & 0xFF) - int((b >> shift) & 0xFF)) > tolerance) return false;
    return true;
}

class StoryPagesTest : public BookPageFixture {
protected:
    // A file of the page's folder ("_data/..." is the application folder).
    static pb::BitmapDataPtr dataPicture(const std::string& folder, const std::string& file) {
        return pb::BitmapData::load(pb::Files::appFolder() + "/" + folder.substr(std::string("_data/").size()) + file);
    }
    void closePage() {
        shownPage->Destroy();
        if (auto parent = shownPage->parent()) parent->removeChild(shownPage.get());
        shownPage.reset();
    }
};

}  // namespace

TEST_F(StoryPagesTest, EachPageFromTheRegistryLoadsItsPicturesShowsItsBackgroundAndPlaysItsMusic) {
    ASSERT_TRUE(main->cPages);
    // The start-up's splash and black cover would hide the page layer.
    ASSERT_TRUE(stepUntil([&] { return !main->cSplashScreens && !main->bmBlack; }, 600));
    App::musicVolume->volume(0.5);
    App::soundVolume->volume(0.9);  // a different bus, so a music play on it would show
    for (const StoryCase& c : kStoryPages) {
        SCOPED_TRACE(c.name);
        const size_t traceFrom = trace.size();
        reports.clear();
        auto page = main->cPages->GetPage(c.name);
        ASSERT_TRUE(page);
        EXPECT_TRUE(c.ofClass(page.get())) << "made as a plain page of its scene, not by its class";
        EXPECT_EQ(page->imageFolder, c.folder);
        ASSERT_TRUE(page->scene_mc);

        // The still pictures, each into its holder of the scene (the props' pictures, which go
        // into their clips, are the animation tests' concern).
        Pictures declared;
        std::vector<const ExternalImage*> stills;
        for (const ExternalImage& record : page->assets) {
            if (record.container->parent() != page->scene_mc.get()) continue;
            declared.insert({record.fileName, record.container->name()});
            stills.push_back(&record);
            EXPECT_EQ(record.alignment, 0) << record.fileName << " is placed top-left";
        }
        EXPECT_EQ(declared, c.pictures);
        EXPECT_FALSE(page->SetScreen(0, ZND_BookPage::NEXT_PAGE, true)) << "it has pictures to load";
        ASSERT_TRUE(stepUntil([&] { return !reports.empty(); }, 300)) << "the load was not reported";
        EXPECT_EQ(reports[0].kind, "next");
        for (const ExternalImage* still : stills) {
            const ExternalImage& record = *still;
            SCOPED_TRACE(record.fileName);
            auto file = dataPicture(c.folder, record.fileName);
            ASSERT_TRUE(file);
            ASSERT_EQ(record.container->numChildren(), 1);
            const pb::Rect placed = record.container->getChildAt(0)->getBounds(record.container.get());
            EXPECT_EQ(placed.x, 0);
            EXPECT_EQ(placed.y, 0);
            EXPECT_EQ(placed.width, file->width());
            EXPECT_EQ(placed.height, file->height());
        }

        // Shown and started: the music on the music bus, following it.
        main->playMode = BookPage::MODE_READ_MYSELF;
        show(page);
        page->Start();
        EXPECT_EQ(page->musicFile, c.music);
        ASSERT_TRUE(stepUntil([&] { return page->music && page->music->isRunning(); }, 300)) << "no music";
        ASSERT_TRUE(page->music->channel);
        EXPECT_DOUBLE_EQ(page->music->channel->volume(), 0.5);
        App::musicVolume->volume(0.25);
        EXPECT_DOUBLE_EQ(page->music->channel->volume(), 0.25);
        App::musicVolume->volume(0.5);

        // The background on a rendered frame: a band of sky and hills that no overlay, text or
        // arrow covers shows the picture's own pixels (its left edge is the art area's).
        auto holder = std::dynamic_pointer_cast<pb::DisplayObjectContainer>(page->scene_mc->getChildByName(c.backgroundHolder));
        ASSERT_TRUE(holder);
        ASSERT_EQ(holder->numChildren(), 1);
        auto background = dataPicture(c.folder, c.background);
        ASSERT_TRUE(background);
        auto screen = host->screenshot();
        ASSERT_TRUE(screen);
        // Props drawn over the band are left out: their bounds on the stage.
        std::vector<pb::Rect> props;
        for (const auto& child : page->scene_mc->children())
            if (child != holder && child->visible() && child->alpha() > 0)
                props.push_back(child->getBounds(child->root()));
        auto underProp = [&](int x, int y) {
            for (const auto& r : props)
                if (r.contains(x, y)) return true;
            return false;
        };
        int compared = 0, matched = 0;
        for (int y = 180; y <= 230; y += 10)
            for (int x = 160; x <= 1000; x += 20) {
                if (underProp(x, y)) continue;
                ++compared;
                matched += close(rgb(screen->getPixel32(x, y)), rgb(background->getPixel32(x - clsMain::APP_X, y)), 3);
            }
        EXPECT_GT(compared, 60) << "too little of the band is left to compare";
        EXPECT_EQ(matched, compared) << "background pixels on the frame";

        std::vector<std::string> failures;
        for (size_t i = traceFrom; i < trace.size(); ++i)
            if (isFailureLine(trace[i])) failures.push_back(trace[i]);
        EXPECT_TRUE(failures.empty()) << "first failure line: " << (failures.empty() ? "" : failures.front());
        closePage();
    }
}

// With every word lit, each word's lit picture covers the paragraph's ink under it: no pixel of
// the dark paragraph shows through on any word of the sample pages.
TEST_F(StoryPagesTest, LitWordsCoverTheirWordsInTheParagraphEverywhere) {
    int checked = 0, worst = 0;
    std::string worstWord;
    for (const SamplePage& sample : kSamplePages) {
        auto page = ZND_BookPage::create<StoryPage>(sample);
        ASSERT_EQ(int(page->readers.size()), sample.boxes);
        for (const auto& box : page->readers) {
            auto sprite = std::dynamic_pointer_cast<pb::DisplayObjectContainer>(box->getChildByName("ReaderBox_Sprite"));
            ASSERT_TRUE(sprite);
            auto paragraph = std::dynamic_pointer_cast<pb::Bitmap>(sprite->getChildByName("ReaderBox_Bitmap"));
            ASSERT_TRUE(paragraph && paragraph->bitmapData());
            const auto& para = *paragraph->bitmapData();
            for (int i = 0; box->wordBounds(i) || !box->getWord(i).empty(); ++i) {
                const auto bounds = box->wordBounds(i);
                if (!bounds) continue;
                auto lit = std::dynamic_pointer_cast<pb::Bitmap>(sprite->getChildByName("ReaderBox_Word" + std::to_string(i)));
                ASSERT_TRUE(lit && lit->bitmapData()) << box->getWord(i);
                const auto& pic = *lit->bitmapData();
                // What of the paragraph's ink is left over the lit word, per pixel (0 to 255).
                for (int y = int(std::floor(bounds->y)); y < int(std::ceil(bounds->bottom())); ++y) {
                    for (int x = int(std::floor(bounds->x)); x < int(std::ceil(bounds->right())); ++x) {
                        const int under = int(para.getPixel32(x, y) >> 24);
                        const int over = int(pic.getPixel32(x - int(lit->x()), y - int(lit->y())) >> 24);
                        const int shows = under * (255 - over) / 255;
                        if (shows > worst) {
                            worst = shows;
                            worstWord = box->getWord(i) + " at " + std::to_string(x) + "," + std::to_string(y);
                        }
                    }
                }
                ++checked;
            }
        }
        page->Destroy();
    }
    EXPECT_EQ(checked, 75);
    EXPECT_LE(worst, 24) << "the paragraph shows through " << worstWord;
}
