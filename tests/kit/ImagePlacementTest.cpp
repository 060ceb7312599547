// Page pictures: alignment codes, loading into containers, batches and the picture facade.
#include <gtest/gtest.h>

#include <stdlib.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "core/App.h"
#include "kit/Align.h"
#include "kit/ExternalImage.h"
#include "kit/Images.h"
#include "platform/Bitmap.h"
#include "platform/BitmapData.h"
#include "platform/Files.h"
#include "platform/FrameQueue.h"
#include "platform/Log.h"

namespace fs = std::filesystem;

namespace {

// For a picture of 100 by 80, the offset is minus the distance from its upper left corner to the
// named point: the centre gives -50, -40 and the bottom right -100, -80. The codes -1 and 9 lie
// just outside the known ones and give no offset.
TEST(Align, EveryCodePlacesItsPointOnTheOrigin) {
    struct Case {
        int code;
        double x, y;
    };
    for (const auto& c : std::vector<Case>{{Align::UPPER_LEFT, 0, 0},
                                           {Align::UPPER_MIDDLE, -50, 0},
                                           {Align::UPPER_RIGHT, -100, 0},
                                           {Align::MIDDLE_LEFT, 0, -40},
                                           {Align::CENTER, -50, -40},
                                           {Align::MIDDLE_RIGHT, -100, -40},
                                           {Align::BOTTOM_LEFT, 0, -80},
                                           {Align::BOTTOM_MIDDLE, -50, -80},
                                           {Align::BOTTOM_RIGHT, -100, -80},
                                           {-1, 0, 0},
                                           {9, 0, 0}}) {
        pb::Point p = Align::position(c.code, 100, 80);
        EXPECT_DOUBLE_EQ(p.x, c.x) << c.code;
        EXPECT_DOUBLE_EQ(p.y, c.y) << c.code;
    }
}

// Gives each test a storage folder of its own with two real pictures, and collects the trace lines
// in log_ so a test can check what was reported.
class PagePictures : public ::testing::Test {
protected:
    void SetUp() override {
        // mkdtemp writes the final name over the X characters, so this must be a writable array
        // and not a pointer to a literal.
        char tmpl[] = "/tmp/pb_images_XXXXXX";
        dir_ = mkdtemp(tmpl);
        pb::Files::setStorageFolder(dir_);
        // Made before the pictures are saved, since they are written straight into this folder.
        fs::create_directories(dir_ + "/pages/Page01");
        // Odd sides, so that halving them leaves a fraction; box.png has even sides and halves
        // cleanly.
        picture("pages/Page01/odd.png", 101, 51);
        picture("pages/Page01/box.png", 100, 80);
        App::Reset();
        pb::setTraceQuiet(true);
        pb::setTraceHook([this](const std::string& l) { log_.push_back(l); });
    }
    void TearDown() override {
        // The hook holds a pointer to this fixture, so it must be gone before the fixture is
        // destroyed.
        pb::setTraceHook({});
        pb::setTraceQuiet(false);
        pb::Files::setStorageFolder("");
        // A test may have set this to a page local to its own body, which no longer exists here.
        // Both settings are static and would otherwise carry over into the next test.
        Images::page = nullptr;
        Images::defaultExternal = false;
        fs::remove_all(dir_);
    }
    void picture(const std::string& rel, int w, int h) const {
        ASSERT_TRUE(pb::BitmapData::create(w, h, true, 0xFF00FF00)->savePng(dir_ + "/" + rel));
    }
    // Loading moves on through the main frame queue, so it is drained by hand until the queue
    // reports completion. The limit of 200 turns a load that never ends into a failure instead of
    // a hang.
    static void load(pb::LoaderQueue& queue) {
        bool done = false;
        queue.onComplete = [&] { done = true; };
        queue.start();
        for (int i = 0; i < 200 && !done; ++i) pb::FrameQueue::main().drain();
        ASSERT_TRUE(done);
    }
    std::string dir_;
    std::vector<std::string> log_;
};

TEST_F(PagePictures, LoadedPicturesArePlacedByAlignmentOnWholePixels) {
    struct Case {
        const char* file;
        int align;
        bool smooth;
        double x, y;
    };
    // Cutting towards zero differs from rounding down for these negative offsets: -50.5 becomes
    // -50, not -51, and -25.5 becomes -25, not -26.
    const std::vector<Case> cases = {
        {"odd.png", Align::CENTER, true, -50, -25},  // -50.5 and -25.5 cut towards zero
        {"box.png", Align::BOTTOM_RIGHT, false, -100, -80},
        {"odd.png", Align::BOTTOM_MIDDLE, false, -50, -51},
        {"box.png", 12, false, 0, 0},  // unknown code: the origin
    };
    pb::LoaderQueue queue;
    std::vector<std::shared_ptr<pb::Sprite>> containers;
    for (const auto& c : cases) {
        containers.push_back(pb::Sprite::create());
        // This object ends with the loop pass, before load() starts the queue, so placing the
        // picture later must not depend on it still existing.
        ExternalImage image(c.file, containers.back(), c.align, true, c.smooth);
        ASSERT_TRUE(image.addToQueue(queue, "pages/Page01/", pb::LoaderQueue::Source::Storage));
    }
    auto failed = pb::Sprite::create();
    // Queued along with the good pictures: load() still has to see the queue complete, so one
    // failure must not hold up the rest.
    ExternalImage("missing.png", failed).addToQueue(queue, "pages/Page01/", pb::LoaderQueue::Source::Storage);
    load(queue);
    for (size_t i = 0; i < cases.size(); ++i) {
        SCOPED_TRACE(cases[i].file + std::string(" code ") + std::to_string(cases[i].align));
        ASSERT_EQ(containers[i]->numChildren(), 1);
        // The offset is set on a sprite between the container and the bitmap, so the container's
        // own position stays free for the scene.
        auto holder = std::dynamic_pointer_cast<pb::Sprite>(containers[i]->getChildAt(0));
        ASSERT_TRUE(holder);
        EXPECT_DOUBLE_EQ(holder->x(), cases[i].x);
        EXPECT_DOUBLE_EQ(holder->y(), cases[i].y);
        auto bitmap = std::dynamic_pointer_cast<pb::Bitmap>(holder->getChildAt(0));
        ASSERT_TRUE(bitmap);
        EXPECT_EQ(bitmap->smoothing(), cases[i].smooth);
    }
    EXPECT_EQ(failed->numChildren(), 0) << "a picture that fails leaves its container empty";
}

TEST_F(PagePictures, PointerInputIsSetAtOnceAndBatchesAddOnlyTheFirstSprite) {
    auto container = pb::Sprite::create();
    container->addChild(pb::Sprite::create());
    // The last argument switches pointer input off. It works on the container in the constructor,
    // for the container and its children, although nothing is queued or loaded here.
    ExternalImage image("box.png", container, Align::UPPER_LEFT, false);
    EXPECT_FALSE(container->mouseEnabled());
    EXPECT_FALSE(container->mouseChildren());

    std::vector<ExternalImage> list;
    auto target = pb::Sprite::create();
    // One sprite and one list entry are made per name, but only the first sprite goes into the
    // target. The caller holds the others through the returned vector.
    auto sprites = ExternalImage::getBatch({"a.png", "b.png", "c.png"}, list, target, Align::CENTER, false, true);
    ASSERT_EQ(sprites.size(), 3u);
    ASSERT_EQ(list.size(), 3u);
    EXPECT_EQ(target->numChildren(), 1);
    EXPECT_EQ(target->getChildAt(0), sprites[0]);
    for (size_t i = 0; i < 3; ++i) {
        // Entry and sprite share an index, so a loaded file ends up in the sprite returned at the
        // same place.
        EXPECT_EQ(list[i].container, sprites[i]);
        EXPECT_EQ(list[i].alignment, Align::CENTER);
        EXPECT_TRUE(list[i].smooth);
        EXPECT_FALSE(sprites[i]->mouseEnabled());
    }
    EXPECT_EQ(list[1].fileName, "b.png");
    // An empty batch returns nothing and leaves both the list and the target as they were, at 3
    // entries and 1 child.
    EXPECT_TRUE(ExternalImage::getBatch({}, list, target).empty());
    EXPECT_EQ(list.size(), 3u);
    EXPECT_EQ(target->numChildren(), 1);
}

// A page of named scene children that records what is asked of its atlas.
class FakePage : public Images::Page {
public:
    // Handed out by reference through assets(), so what the facade appends for file pictures can
    // be read here afterwards.
    std::vector<ExternalImage> list;
    std::vector<std::shared_ptr<pb::Sprite>> scene;
    std::vector<std::string> atlasFrames;
    std::vector<ExternalImage>& assets() override { return list; }
    std::shared_ptr<pb::DisplayObjectContainer> sceneChild(const std::string& name) override {
        for (auto& s : scene)
            if (s->name() == name) return s;
        // An unknown name gives null, which is what the facade reports for 'Moon' below.
        return nullptr;
    }
    // Keeps only the name: a name in atlasFrames means the atlas was chosen, an entry in list
    // means a file was.
    void atlasAdd(const std::string& name, int, bool, const std::shared_ptr<pb::DisplayObjectContainer>&) override {
        atlasFrames.push_back(name);
    }
    std::vector<std::shared_ptr<pb::Sprite>> atlasBatch(const std::vector<std::string>& names,
                                                        const std::shared_ptr<pb::DisplayObjectContainer>&, int,
                                                        bool) override {
        std::vector<std::shared_ptr<pb::Sprite>> out;
        for (auto& n : names) {
            atlasFrames.push_back(n);
            // Fresh sprites, not added to the container, so a test can see what the facade itself
            // sets on them.
            out.push_back(pb::Sprite::create());
        }
        return out;
    }
};

TEST_F(PagePictures, TheFacadeChoosesFileOrAtlasAndNamesTheFile) {
    FakePage page;
    for (const char* n : {"Tree", "Sky"}) {
        page.scene.push_back(pb::Sprite::create());
        page.scene.back()->setName(n);
    }
    Images::page = &page;

    Images::Add("Tree");  // atlas by default
    Images::Options fromFileFalse;
    // False cannot force the atlas: it reads the same as not set, so with defaultExternal true
    // this picture comes from a file.
    fromFileFalse.fromFile = false;
    fromFileFalse.enableMouse = false;
    Images::defaultExternal = true;
    Images::Add("Tree", &fromFileFalse);  // false takes the default: a file
    Images::Options reusable;
    reusable.reusable = true;
    // containerName and imageName take the place of the first argument: the scene child is Sky,
    // and the file is Reusable/ plus Clouds plus .png.
    reusable.containerName = "Sky";
    reusable.imageName = "Clouds";
    Images::Add("Anything", &reusable);
    // Reported in the trace and then dropped: neither the list nor the atlas gets an entry for it.
    Images::Add("Moon");  // no such scene child

    // Only the first Add reached the atlas; the second 'Tree' came after the default had changed.
    EXPECT_EQ(page.atlasFrames, (std::vector<std::string>{"Tree"}));
    ASSERT_EQ(page.list.size(), 2u);
    EXPECT_EQ(page.list[0].fileName, "Tree.png");
    EXPECT_FALSE(page.scene[0]->mouseEnabled()) << "enableMouse false is honoured";
    EXPECT_EQ(page.list[1].fileName, "Reusable/Clouds.png");
    EXPECT_EQ(page.list[1].container, page.scene[1]);
    ASSERT_EQ(log_.size(), 1u);
    EXPECT_EQ(log_[0], "Images.Add(): container 'Moon' is null.");

    std::vector<std::string> names = {"Frame1", "Frame2"};
    Images::Options batch;
    batch.containerName = "Sky";
    // For files the caller's own vector is changed in place, .png being added to each name.
    // Passing the same vector again would therefore start from names that already end in .png.
    auto sprites = Images::GetBatch(names, &batch);
    EXPECT_EQ(names, (std::vector<std::string>{"Frame1.png", "Frame2.png"}));
    EXPECT_EQ(sprites.size(), 2u);
    // Two entries from the single pictures above plus two from this batch.
    EXPECT_EQ(page.list.size(), 4u);
    EXPECT_EQ(page.scene[1]->numChildren(), 1);

    Images::defaultExternal = false;
    std::vector<std::string> frames = {"A", "B"};
    Images::Options noMouse;
    noMouse.enableMouse = false;
    auto fromAtlas = Images::GetBatch(frames, &noMouse);
    EXPECT_EQ(frames, (std::vector<std::string>{"A", "B"})) << "atlas names stay as given";
    ASSERT_EQ(fromAtlas.size(), 2u);
    // The second sprite is checked because a batch treats its first one specially; the mouse
    // setting has to reach the others too.
    EXPECT_FALSE(fromAtlas[1]->mouseEnabled());
}

}  // namespace
