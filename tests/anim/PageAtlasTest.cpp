// A page's own atlas: requests by frame name, the placing rule (alignment, trim spacer, rotated
// frames upright), the atlas queued with the page only when asked for, in either load order.
#include <memory>
#include <string>
#include <vector>

#include "anim/SheetFixture.h"
#include "anim/SpriteSheetImageLoader.h"
#include "anim/TileSheetHelper.h"
#include "book/ZND_BookPage.h"
#include "kit/Align.h"
#include "kit/Images.h"
#include "platform/Bitmap.h"
#include "platform/MovieClip.h"
#include "platform/Sprite.h"

namespace {

// Each test gets a bare page whose image folder holds whatever atlas the test writes. The page
// needs a scene_mc, because child() hangs named sprites in it and a request made without a
// container finds its target there by name.
class PageAtlasTest : public SheetFixture {
protected:
    void SetUp() override {
        SheetFixture::SetUp();
        quiet = std::make_unique<TraceCapture>();  // the bare page logs its missing texts
        page = ZND_BookPage::create<ZND_BookPage>("AtlasPage", ZND_BookPage::NO_SCENE);
        page->scene_mc = std::make_shared<pb::MovieClip>();
        // The page's path carries a "_data/" prefix that write and writePng leave out: this folder
        // and "pages/atlas/" in writeAtlas are the same place.
        page->imageFolder = "_data/pages/atlas/";
    }
    void TearDown() override {
        // The page is destroyed and released while quiet still exists, so anything it logs on the
        // way out is captured as well. The base fixture goes last.
        page->Destroy();
        page.reset();
        quiet.reset();
        SheetFixture::TearDown();
    }
    std::shared_ptr<pb::Sprite> child(const std::string& name) {
        auto s = pb::Sprite::create();
        s->setName(name);
        page->scene_mc->addChild(s);
        return s;
    }
    // The page atlas: "Box" 120 x 80 untrimmed, "Trim" 50 x 40 of 100 x 60 at 10, 5, and "Tall",
    // shown 30 x 50 but stored turned a quarter clockwise: its top rows red, a green mark on its
    // left edge, the rest blue.
    static pb::BitmapDataPtr atlasPicture() {
        // Tall occupies 50 x 30 stored pixels from (130, 0). Its shown pixel (u, v) is stored at
        // (130 + 49 - v, u), so shown rows 0-9 become columns 179 down to 170, and the mark's rows
        // 20-29 become columns 159 down to 150.
        return picture(200, 130, {{0, 0, 120, 80, kGreen},
                                  {0, 80, 50, 40, kRed},
                                  {130, 0, 50, 30, kBlue},
                                  {170, 0, 10, 30, kRed},    // shown rows 0-9 land in stored columns 40-49
                                  {150, 0, 10, 5, kGreen}}); // shown x 0-4, y 20-29
    }
    static std::string atlasText() {
        // Trim lists its stored size, then its untrimmed size, then the offset of the kept part.
        // Tall is listed with its upright size, 30 x 50, although the picture holds it as 50 x 30;
        // the last flag says it is turned.
        return atlas({frameJson("Box.png", 0, 0, 120, 80, 120, 80), frameJson("Trim.png", 0, 80, 50, 40, 100, 60, 10, 5, true),
                      frameJson("Tall.png", 130, 0, 30, 50, 30, 50, 0, 0, false, true)});
    }
    void writeAtlas() {
        writePng("pages/atlas/Page.png", *atlasPicture());
        write("pages/atlas/Page.json", atlasText());
    }
    // Loads the page's assets as the registry would and runs the loads.
    bool loadPage(std::function<void()> loaded = {}) {
        // Stays false if the page has not reported by the time pump() returns, so callers can
        // assert on the result. The callback refers to locals of this method and therefore has to
        // run inside pump().
        bool done = false;
        page->LoadStandalone([&] {
            done = true;
            if (loaded) loaded();
        });
        pump();
        return done;
    }
    // Null when the container has no child named "frame" or when that child is no bitmap, so the
    // result doubles as the test for "not placed yet".
    static std::shared_ptr<pb::Bitmap> pictureIn(const pb::DisplayObjectContainer& c) {
        return std::dynamic_pointer_cast<pb::Bitmap>(c.getChildByName("frame"));
    }

    std::unique_ptr<TraceCapture> quiet;
    std::shared_ptr<ZND_BookPage> page;
};

}  // namespace

TEST_F(PageAtlasTest, PlacementFollowsAlignmentTrimAndRotation) {
    // The expected position is the alignment shift of the untrimmed size plus the trim offset.
    // Trim centred: -100 / 2 + 10 = -40 and -60 / 2 + 5 = -25. A rotated frame adds its shown
    // height to y, because the quarter turn back swings the picture upwards from its origin: Tall
    // centred gives -50 / 2 + 50 = 25. The unlisted alignment 9 places like the upper left.
    const struct {
        const char* name;
        int align;
        pb::Point at;
        bool spacer;
    } cases[] = {
        {"Box", Align::UPPER_LEFT, {0, 0}, false},  {"Box", Align::CENTER, {-60, -40}, false},
        {"Box", Align::BOTTOM_RIGHT, {-120, -80}, false}, {"Box", Align::MIDDLE_RIGHT, {-120, -40}, false},
        {"Box", 9, {0, 0}, false},                  {"Trim", Align::CENTER, {-40, -25}, true},
        {"Trim", Align::UPPER_LEFT, {10, 5}, true}, {"Trim", Align::BOTTOM_MIDDLE, {-40, -55}, true},
        {"Tall", Align::UPPER_LEFT, {0, 50}, false}, {"Tall", Align::CENTER, {-15, 25}, false},
    };
    SpriteSheetImageLoader& loader = *page->imagesLoader;
    // Setting the table by hand stands in for a finished load, so GetFrame can place pictures
    // without any file being read.
    loader.table = TileSheetHelper::prepareAnimTexture(atlasPicture(), atlasText());
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.name) + " align " + std::to_string(c.align));
        auto holder = pb::Sprite::create();
        auto record = loader.GetFrame(c.name, c.align, true, holder);
        ASSERT_TRUE(record);
        EXPECT_TRUE(loader.images.empty()) << "placed at once, not kept";
        // A trimmed frame brings a second child, the spacer, which gives the container the full
        // untrimmed size. It is added first, so the picture lies above it.
        ASSERT_EQ(holder->numChildren(), c.spacer ? 2 : 1);
        auto bitmap = pictureIn(*holder);
        ASSERT_TRUE(bitmap);
        EXPECT_EQ(holder->getChildAt(holder->numChildren() - 1), bitmap) << "the picture goes on top";
        // The bitmap shares the atlas pixels instead of holding a cut-out copy. This is why a
        // rotated frame has to be turned on display and is not stored upright anywhere.
        EXPECT_EQ(bitmap->bitmapData(), loader.table->pixels()) << "a window onto the atlas";
        EXPECT_TRUE(bitmap->smoothing());
        EXPECT_EQ(bitmap->x(), c.at.x);
        EXPECT_EQ(bitmap->y(), c.at.y);
        if (c.spacer) {
            auto spacer = holder->getChildAt(0);
            EXPECT_EQ(spacer->getBounds(holder.get()), (pb::Rect{0, 0, 100, 60})) << "at the origin whatever the alignment";
        }
    }

    // The rotated frame is shown upright: 30 wide, 50 high, top rows red, mark on the left.
    auto holder = pb::Sprite::create();
    loader.GetFrame("Tall", Align::UPPER_LEFT, false, holder);
    auto bitmap = pictureIn(*holder);
    // The scroll rectangle is measured in atlas pixels, so width and height are swapped against
    // the shown 30 x 50. The rotation of -90 undoes the clockwise turn.
    EXPECT_EQ(bitmap->scrollRect(), (pb::Rect{130, 0, 50, 30})) << "the stored, turned area";
    EXPECT_EQ(bitmap->rotation(), -90);
    const pb::Rect covers = holder->getBounds(holder.get());
    // Compared with a tolerance because the bounds pass through a rotation, whose sine and cosine
    // leave tiny rounding errors.
    EXPECT_NEAR(covers.x, 0, 1e-9);
    EXPECT_NEAR(covers.y, 0, 1e-9);
    EXPECT_NEAR(covers.width, 30, 1e-9);
    EXPECT_NEAR(covers.height, 50, 1e-9);
    auto shot = pb::BitmapData::create(30, 50, true, 0);
    shot->draw(*holder);
    EXPECT_EQ(shot->getPixel32(15, 4), kRed);
    EXPECT_EQ(shot->getPixel32(15, 45), kBlue);
    // The two samples in row 25 tell a proper turn from a mirrored one: the mark covers x 0-4, so
    // x 2 must be green and x 27 blue. Flipped left to right, they would change places.
    EXPECT_EQ(shot->getPixel32(2, 25), kGreen);
    EXPECT_EQ(shot->getPixel32(27, 25), kBlue);
}

TEST_F(PageAtlasTest, RequestsArePlacedBeforeThePageReportsItsLoad) {
    writeAtlas();
    auto box = child("Box"), trim = child("Trim");
    std::vector<std::shared_ptr<pb::Sprite>> holes;
    for (int i = 0; i < 9; ++i) holes.push_back(pb::Sprite::create());
    // No container is passed, so the loader looks for a scene child with the frame's name, the box
    // made above. The holes below are passed in directly and need no name.
    page->imagesLoader->Add("Box");
    page->imagesLoader->Add("Trim", Align::CENTER, true);
    for (auto& hole : holes) page->imagesLoader->Add("Box", Align::CENTER, false, hole);
    auto parent = child("Batch");
    // The caller gets both sprites back but has to add the second one itself. The second is still
    // filled when the atlas arrives, as the check on batch[1] during the load shows.
    auto batch = page->imagesLoader->GetBatch({"Tall", "Box"}, parent);
    ASSERT_EQ(batch.size(), 2u);
    EXPECT_EQ(parent->numChildren(), 1) << "only the first of a batch is added";
    EXPECT_EQ(parent->getChildAt(0), batch[0]);
    {
        TraceCapture trace;
        page->imagesLoader->Add("Nowhere");
        // The whole list is compared, so one refused request must log exactly one line. It is
        // refused at once, since no scene child is called Nowhere.
        EXPECT_EQ(trace.lines, (std::vector<std::string>{"SpriteSheetImages.Add: Container for image 'Nowhere' is null."}));
    }
    // This one has a container, so it is accepted now. That the atlas lacks the frame shows up
    // during the load, which is why the count is taken from the trace opened afterwards.
    page->imagesLoader->Add("Missing", 0, false, pb::Sprite::create());

    TraceCapture trace;
    bool placedAtReport = false;
    // The flag is taken inside the page's own callback. Checking after loadPage() would also pass
    // if the pictures were placed later in the same pump.
    ASSERT_TRUE(loadPage([&] { placedAtReport = pictureIn(*box) && pictureIn(*holes[8]) && pictureIn(*batch[1]); }));
    EXPECT_TRUE(placedAtReport) << "placed before the page's after-load step";
    // All the requests above together queue a single atlas.
    ASSERT_EQ(page->animAssets.size(), 1u);
    EXPECT_EQ(page->animAssets[0]->imageFile, "Page.png");
    EXPECT_EQ(page->animAssets[0]->jsonFile, "Page.json");
    EXPECT_TRUE(page->animAssets[0]->flushAfterLoad);
    const auto atlasPixels = page->animAssets[0]->spriteSheet;
    for (auto& hole : holes) {
        auto b = pictureIn(*hole);
        ASSERT_TRUE(b);
        EXPECT_EQ(b->bitmapData(), atlasPixels) << "nine windows onto one atlas";
        // Half of Box's width of 120 to the left; the batch and the named box use the same frame
        // but are not checked for position here.
        EXPECT_EQ(b->x(), -60);
    }
    EXPECT_EQ(trim->numChildren(), 2);
    EXPECT_EQ(pictureIn(*trim)->x(), -40);
    EXPECT_EQ(trace.count("Source sizes null for Missing"), 1);

    // Too late: the atlas is in; the request is logged and never placed.
    auto late = pb::Sprite::create();
    page->imagesLoader->Add("Box", 0, false, late);
    EXPECT_EQ(trace.count("after the page atlas had loaded"), 1);
    pump();
    EXPECT_EQ(late->numChildren(), 0);
}

TEST_F(PageAtlasTest, APageWithoutRequestsLoadsNoAtlas) {
    // The files are there to be found, so the empty asset list below can come from nothing but the
    // absence of requests.
    writeAtlas();
    EXPECT_TRUE(loadPage());
    EXPECT_TRUE(page->animAssets.empty());
    EXPECT_FALSE(page->AssetLoader) << "nothing to load";
    EXPECT_FALSE(page->imagesLoader->sheet);
    TraceCapture trace;
    // With no request before the load, the atlas was never queued, so a later one is logged as
    // left out. That is a different message from the one for an atlas that did load.
    page->imagesLoader->Add("Box", 0, false, pb::Sprite::create());
    EXPECT_EQ(trace.count("was left out"), 1);

    // A frame placed before the atlas is there logs the not-populated line and places nothing.
    auto other = ZND_BookPage::create<ZND_BookPage>("Other", ZND_BookPage::NO_SCENE);
    auto holder = pb::Sprite::create();
    // The record comes back even though nothing could be placed. Callers have to look at its
    // frame, which is null here, and not at the record itself.
    auto record = other->imagesLoader->GetFrame("Box", 0, false, holder);
    ASSERT_TRUE(record);
    EXPECT_FALSE(record->frame);
    EXPECT_EQ(holder->numChildren(), 0);
    EXPECT_EQ(trace.count("Page texture sheet not populated yet"), 1);
    // TearDown destroys the page held by the fixture, so this extra one must be destroyed by hand.
    other->Destroy();
}

TEST_F(PageAtlasTest, TheAtlasPairMayArriveInEitherOrder) {
    for (bool pictureFirst : {true, false}) {
        SCOPED_TRACE(pictureFirst ? "picture first" : "text first");
        page = ZND_BookPage::create<ZND_BookPage>("Order", ZND_BookPage::NO_SCENE);
        page->scene_mc = std::make_shared<pb::MovieClip>();
        auto box = child("Box");
        page->imagesLoader->Add("Box", Align::BOTTOM_RIGHT);
        // Init turns the waiting requests into one queued atlas. The test then hands over picture
        // and text itself, which lets it choose the order without touching files.
        page->imagesLoader->Init();
        ASSERT_EQ(page->animAssets.size(), 1u);
        auto& sheet = *page->animAssets[0];
        // A request made between Init and the atlas's arrival is placed with the others.
        auto between = pb::Sprite::create();
        page->imagesLoader->Add("Tall", 0, false, between);
        if (pictureFirst) sheet.imageLoaded(atlasPicture());
        else sheet.jsonLoaded(atlasText());
        EXPECT_EQ(box->numChildren(), 0) << "not before both are in";
        if (pictureFirst) sheet.jsonLoaded(atlasText());
        else sheet.imageLoaded(atlasPicture());
        ASSERT_EQ(box->numChildren(), 1);
        EXPECT_EQ(pictureIn(*box)->x(), -120);
        EXPECT_EQ(between->numChildren(), 1);
        // A picture delivered again after the pair is complete must not run the placing again, or
        // the box would get a second child.
        sheet.imageLoaded(atlasPicture());
        EXPECT_EQ(box->numChildren(), 1) << "placed once";
        // TearDown calls Destroy again on the page of the last round, so Destroy has to stand
        // being called twice.
        page->Destroy();
    }
}

TEST_F(PageAtlasTest, SheetNamesAndSharedFolderAtlases) {
    std::string frame;
    // The prefix is matched with its capital letter, and the rest of the name is handed back
    // through the second argument.
    EXPECT_TRUE(SpriteSheetImageLoader::isSheetName("Sheet::Rock_Big", frame));
    EXPECT_EQ(frame, "Rock_Big");
    EXPECT_FALSE(SpriteSheetImageLoader::isSheetName("sheet::Rock", frame));
    EXPECT_FALSE(SpriteSheetImageLoader::isSheetName("Rock", frame));

    // The picture facade asks the page atlas when it is not told to load files.
    auto rock = child("Rock");
    Images::Options options;
    options.imageName = "Box";
    options.align = Align::CENTER;
    Images::page = &page->imagePage();
    // defaultExternal is static and outlives the test, so its value is kept and put back right
    // after the one call that needs it off.
    const bool external = Images::defaultExternal;
    Images::defaultExternal = false;
    Images::Add("Rock", &options);
    Images::defaultExternal = external;
    ASSERT_EQ(page->imagesLoader->images.size(), 1u);
    // The first argument of Images::Add names the container and options.imageName the frame, so
    // the picture of Box goes into the child called Rock.
    EXPECT_EQ(page->imagesLoader->images[0]->container, rock);

    // An atlas of the shared folder loads from it, its names cut.
    writeAtlas();
    writePng("shared/Hero.png", *picture(4, 4, {}));
    write("shared/Hero.json", atlas({frameJson("1.png", 0, 0, 4, 4, 4, 4)}));
    page->reusableFolder = "_data/shared/";
    // The "Reusable/" part selects the shared folder and is cut from both names when the load
    // starts, so the files come from reusableFolder and not from imageFolder.
    auto hero = SpriteSheet::create("Reusable/Hero.png", "Reusable/Hero.json");
    page->animAssets.push_back(hero);
    ASSERT_TRUE(loadPage());
    EXPECT_EQ(hero->imageFile, "Hero.png");
    EXPECT_EQ(hero->jsonFile, "Hero.json");
    EXPECT_TRUE(hero->isLoaded());
    EXPECT_TRUE(pictureIn(*rock));
    EXPECT_EQ(pictureIn(*rock)->x(), -60);
}

TEST_F(PageAtlasTest, TheShippedPageAtlasesPlaceEveryFrameUpright) {
    pb::Files::setAppFolder(PB_SOURCE_DATA_DIR);
    int rotatedSeen = 0, trimmedSeen = 0;
    for (const char* folder : {"page01", "page02", "page03"}) {
        SCOPED_TRACE(folder);
        page = ZND_BookPage::create<ZND_BookPage>("Shipped", ZND_BookPage::NO_SCENE);
        page->scene_mc = std::make_shared<pb::MovieClip>();
        page->imageFolder = std::string("_data/images/pages/") + folder + "/";
        const auto text = pb::Files::readText(pb::Files::Root::App, std::string("images/pages/") + folder + "/Page.json");
        ASSERT_TRUE(text);
        // Any picture will do here: the table is read for frame names and their number, while the
        // real pixels come later through the page's own load.
        auto table = TileSheetHelper::prepareAnimTexture(atlasPicture(), *text);  // for the names only
        std::vector<std::shared_ptr<pb::Sprite>> holders;
        for (int i = 0; i < table->numFrames(); ++i) {
            // As the tap objects and wobblers ask: a picture name with the atlas prefix.
            std::string frame;
            ASSERT_TRUE(SpriteSheetImageLoader::isSheetName("Sheet::" + table->name(i), frame));
            holders.push_back(pb::Sprite::create());
            // Holder i belongs to frame i of this table. The comparison below relies on the loaded
            // table listing the frames in the same order, as both are read from the same text.
            page->imagesLoader->Add(frame, Align::UPPER_LEFT, false, holders.back());
        }
        ASSERT_GE(holders.size(), 3u);
        ASSERT_TRUE(loadPage());
        const auto& placed = *page->imagesLoader->table;
        const auto& atlasPixels = *placed.pixels();
        for (int i = 0; i < placed.numFrames(); ++i) {
            SCOPED_TRACE(placed.name(i));
            const pb::Rect r = placed.region(i), source = placed.sourceSize(i);
            const pb::Point off = placed.offset(i);
            rotatedSeen += placed.rotated(i);
            trimmedSeen += r.width != source.width || r.height != source.height;
            // The placed picture, drawn as its container shows it, against the atlas pixels read
            // upright (a rotated frame's shown pixel (u, v) is stored at (x + h - 1 - v, y + u)).
            auto shot = pb::BitmapData::create(int(source.width), int(source.height), true, 0);
            shot->draw(*holders[size_t(i)]);
            int wrong = 0;
            for (int v = 0; v < int(r.height); ++v)
                for (int u = 0; u < int(r.width); ++u) {
                    // region() gives the upright size, so the stored column counts back from the
                    // shown height. With Tall, shown (0, 0) is read at (130 + 50 - 1, 0) = (179,
                    // 0).
                    const int ax = placed.rotated(i) ? int(r.x + r.height - 1 - v) : int(r.x) + u;
                    const int ay = placed.rotated(i) ? int(r.y) + u : int(r.y) + v;
                    wrong += shot->getPixel32(int(off.x) + u, int(off.y) + v) != atlasPixels.getPixel32(ax, ay);
                }
            EXPECT_EQ(wrong, 0);
        }
        page->Destroy();
    }
    // Summed over the three folders. Without these floors the pixel comparison would still pass if
    // the atlases held no turned or trimmed frames, and those cases would go untested.
    EXPECT_GE(rotatedSeen, 3);
    EXPECT_GE(trimmedSeen, 3);
}
