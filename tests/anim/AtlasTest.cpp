// JSON hash atlases: frame names and order, trim offsets, the name lookups and the file pair's load report.
#include <memory>
#include <string>
#include <vector>

#include "anim/AnimTextureSheet.h"
#include "anim/SpriteSheet.h"
#include "anim/SpriteSheetImages.h"
#include "anim/TileSheetHelper.h"
#include "anim/SheetFixture.h"
#include "platform/LoaderQueue.h"

namespace {

// Checks how the text of a JSON hash atlas becomes an ordered frame table, how pictures are then
// found by name, and when a sheet made of two files counts as loaded. Most tests build the atlas
// text in memory and pass it with a picture straight to the table builder or to a sheet, so no
// files are involved. The name lookup is built on such a sheet and checked against the same text
// and pixels as the table, which shows where the two agree and where they differ. The last test
// takes the whole route, from written files through the loader queue to the lookup.
class AtlasTest : public SheetFixture {};

// Reads the names by index, so comparing the result checks the count and the order of the frames
// as well as their names.
std::vector<std::string> namesOf(const AnimTextureSheet& t) {
    std::vector<std::string> out;
    for (int i = 0; i < t.numFrames(); ++i) out.push_back(t.name(i));
    return out;
}

// A loaded sheet made from a picture and a text without files.
std::shared_ptr<SpriteSheet> loadedSheet(pb::BitmapDataPtr pixels, const std::string& text) {
    // The two names are never opened here, because both parts are handed over directly. After the
    // second call the sheet is loaded, so a lookup built on it is filled at once.
    auto sheet = SpriteSheet::create("a.png", "a.json");
    sheet->imageLoaded(std::move(pixels));
    sheet->jsonLoaded(text);
    return sheet;
}

}  // namespace

// Sorting works on the names after the cut. The first listed name picks the comparison for the
// whole table: with "b" first, "10" comes before "9" because the character 1 is lower than 9,
// while a numeric sort would give 9, 10.
TEST_F(AtlasTest, FramesAreNamedByKeyAndOrderedByNumberOrCharacterCode) {
    const struct {
        std::vector<std::string> keys;  // in the order the atlas text lists them
        std::vector<std::string> names;  // by index
    } cases[] = {
        {{"10.png", "1.png", "2.png"}, {"1", "2", "10"}},        // numeric: 10 after 2
        {{"f1.png", "f10.png", "f2.png"}, {"f1", "f10", "f2"}},  // text: character codes
        {{"b", "B", "1x", "a"}, {"1x", "B", "a", "b"}},          // digits, upper case, lower case
        {{"walk", "a.png.png", "x.png.bak"}, {"a.png", "walk", "x"}},  // cut from the last ".png"
        {{"b", "10", "9"}, {"10", "9", "b"}},                    // the first name decides: text
        {{"3", "1", "02"}, {"1", "02", "3"}},                    // padded numbers by value
    };
    // Every frame uses the same 2 x 2 corner of an empty picture, so only the names can decide the
    // order.
    auto pixels = picture(8, 8, {});
    for (const auto& c : cases) {
        std::vector<std::string> frames;
        for (const auto& key : c.keys) frames.push_back(frameJson(key, 0, 0, 2, 2, 2, 2));
        auto table = TileSheetHelper::prepareAnimTexture(pixels, atlas(frames));
        EXPECT_EQ(namesOf(*table), c.names) << c.keys.front();
    }
}

TEST_F(AtlasTest, TrimOffsetsMaxRectAndTheLookedUpFields) {
    auto pixels = picture(40, 20, {{0, 0, 10, 10, kRed}, {10, 0, 20, 8, kBlue}});
    const std::string text = atlas({
        frameJson("trim.png", 0, 0, 10, 10, 20, 20, 5, 3, true),
        frameJson("wide.png", 10, 0, 20, 8, 20, 8, 7, 7, false),  // not trimmed: its offset is ignored
    });
    auto table = TileSheetHelper::prepareAnimTexture(pixels, text);
    ASSERT_EQ(table->numFrames(), 2);
    EXPECT_EQ(table->offset(0), (pb::Point{5, 3}));
    EXPECT_EQ(table->offset(1), (pb::Point{0, 0}));
    // The extent runs from the origin to the furthest drawn edge, offset included: the width is
    // the larger of 5 + 10 and 0 + 20, the height the larger of 3 + 10 and 0 + 8. The untrimmed
    // source height of 20 does not count.
    EXPECT_EQ(table->maxRect(), (pb::Rect{0, 0, 20, 13}));
    // Offset plus cut size, 5 + 10, and not the source width of 20.
    EXPECT_EQ(table->getFrameWidth(0), 15);
    EXPECT_EQ(table->getFrameHeight(0), 13);
    EXPECT_EQ(table->sourceSize(0), (pb::Rect{0, 0, 20, 20}));
    EXPECT_EQ(table->pixels(), pixels) << "the atlas pixels are shared, not copied";

    SpriteSheetImages images(loadedSheet(pixels, text));
    // The copy has the full source size with the trimmed part put back at its offset. The red 10 x
    // 10 area therefore covers x 5 to 14 and y 3 to 12, and the pixels read below lie on both
    // sides of those edges.
    auto copy = images.GetBitmapData("trim");
    ASSERT_TRUE(copy);
    EXPECT_EQ(copy->width(), 20);
    EXPECT_EQ(copy->height(), 20);
    EXPECT_EQ(copy->getPixel32(4, 3), kClear);
    EXPECT_EQ(copy->getPixel32(5, 3), kRed);
    EXPECT_EQ(copy->getPixel32(14, 12), kRed);
    EXPECT_EQ(copy->getPixel32(15, 12), kClear);
    EXPECT_EQ(copy->getPixel32(14, 13), kClear);
    EXPECT_NE(images.GetBitmapData("trim"), copy) << "each call makes a new picture";

    auto window = images.GetImage("trim", true);
    ASSERT_TRUE(window);
    EXPECT_EQ(window->bitmapData(), pixels) << "a window onto the atlas, not a copy";
    // The scroll rectangle selects the frame's area in the atlas, while the trim offset goes into
    // the position of the bitmap.
    EXPECT_EQ(window->scrollRect(), (pb::Rect{0, 0, 10, 10}));
    EXPECT_EQ(window->x(), 5);
    EXPECT_EQ(window->y(), 3);
    EXPECT_TRUE(window->smoothing());
    EXPECT_EQ(window->pixelSnapping(), pb::Bitmap::PixelSnapping::Auto);
    // In its own coordinates the bitmap measures only the 10 x 10 window, neither the 40 x 20
    // atlas nor the 20 x 20 source.
    EXPECT_EQ(window->getBounds(window.get()), (pb::Rect{0, 0, 10, 10}));

    // Names are stored without ".png", so the key as written in the atlas misses too. A miss gives
    // null, not an empty picture.
    for (const char* missing : {"nope", "trim.png", ""}) {
        EXPECT_EQ(images.GetFrame(missing), nullptr) << missing;
        EXPECT_EQ(images.GetBitmapData(missing), nullptr) << missing;
        EXPECT_EQ(images.GetImage(missing), nullptr) << missing;
    }
}

TEST_F(AtlasTest, ASharedNameResolvesToTheHighestIndexAndAMissOnesLeavesTheRecordAlone) {
    auto pixels = picture(30, 10, {});
    const std::string text = atlas({frameJson("2.png", 20, 0, 3, 3, 3, 3), frameJson("1.png", 0, 0, 5, 5, 5, 5),
                                    frameJson("1", 10, 0, 4, 4, 4, 4)});
    // "1.png" and "1" both end up as "1". The one listed first, 5 x 5 at x 0, takes index 0 and
    // the 4 x 4 one at x 10 takes index 1.
    auto table = TileSheetHelper::prepareAnimTexture(pixels, text);
    ASSERT_EQ(namesOf(*table), (std::vector<std::string>{"1", "1", "2"}));

    SpriteSheetFrame record("1");
    table->GetFrame(record);
    ASSERT_TRUE(record.frame);
    EXPECT_EQ(*record.frame, (pb::Rect{10, 0, 4, 4})) << "the higher index of the two";
    SpriteSheetImages images(loadedSheet(pixels, text));
    // Duplicates are kept, one record for each frame, which is why a lookup by name has to settle
    // on one of them.
    ASSERT_EQ(images.images.size(), 3u);
    EXPECT_EQ(*images.GetFrame("1")->frame, (pb::Rect{0, 0, 5, 5})) << "the lookup takes the first record";

    // The record is given values that a hit would overwrite, so the checks after the call show
    // that a miss writes nothing.
    SpriteSheetFrame miss("3", nullptr, 4, true);
    miss.rotated = true;
    miss.offset = pb::Point{1, 2};
    table->GetFrame(miss);
    EXPECT_FALSE(miss.frame);
    EXPECT_FALSE(miss.sourceSizes);
    EXPECT_EQ(miss.offset, (pb::Point{1, 2}));
    EXPECT_TRUE(miss.rotated);
    EXPECT_EQ(miss.align, 4);

    auto byIndex = table->GetFrameFromIndex(2);
    ASSERT_TRUE(byIndex);
    EXPECT_EQ(byIndex->name, "2");
    EXPECT_EQ(byIndex->container, nullptr);
    EXPECT_EQ(byIndex->align, 0);
    EXPECT_EQ(*byIndex->sourceSizes, (pb::Rect{0, 0, 3, 3}));
    // With three frames the valid indices are 0 to 2; one step past either end gives null.
    EXPECT_EQ(table->GetFrameFromIndex(3), nullptr);
    EXPECT_EQ(table->GetFrameFromIndex(-1), nullptr);
}

TEST_F(AtlasTest, ThePairReportsOnceFromWhicheverFileArrivesSecond) {
    auto pixels = picture(4, 4, {});
    const std::string text = atlas({frameJson("a", 0, 0, 4, 4, 4, 4)});
    for (bool imageFirst : {true, false}) {
        SCOPED_TRACE(imageFirst ? "picture first" : "text first");
        SpriteSheet sheet("a.png", "a.json", true);
        int reports = 0;
        // The checks run inside the callback because both parts must already be in place at the
        // moment of the report.
        sheet.onLoad = [&](SpriteSheet& s) {
            ++reports;
            EXPECT_TRUE(s.isLoaded());
            EXPECT_EQ(s.spriteSheet, pixels);
            EXPECT_EQ(s.json, text);
        };
        if (imageFirst) sheet.imageLoaded(pixels);
        else sheet.jsonLoaded(text);
        EXPECT_EQ(reports, 0);
        EXPECT_FALSE(sheet.isLoaded());
        if (imageFirst) sheet.jsonLoaded(text);
        else sheet.imageLoaded(pixels);
        EXPECT_EQ(reports, 1);
        EXPECT_EQ(sheet.sheetBmp->bitmapData(), pixels);
        sheet.imageLoaded(pixels);  // a second delivery reports nothing more
        EXPECT_EQ(reports, 1);
        bool late = false;
        sheet.onLoad = [&](SpriteSheet&) { late = true; };
        sheet.jsonLoaded(text);
        EXPECT_FALSE(late) << "a callback set after the load is never called";
        EXPECT_TRUE(sheet.flushAfterLoad);
        EXPECT_EQ(sheet.spriteSheet, pixels) << "the sheet keeps its picture after loading";
    }
}

TEST_F(AtlasTest, LookupsWaitForTheSheetAndItsFilesComeThroughTheQueue) {
    writePng("sheets/hero.png", *picture(6, 6, {{0, 0, 3, 6, kGreen}}));
    write("sheets/hero.json", atlas({frameJson("Left.png", 0, 0, 3, 6, 3, 6), frameJson("Right.png", 3, 0, 3, 6, 3, 6)}));
    auto sheet = SpriteSheet::create("hero.png", "hero.json");
    // Made before the load, this lookup starts empty and fills itself when the sheet comes in,
    // without a further call from the test.
    SpriteSheetImages images(sheet);
    EXPECT_TRUE(images.images.empty());
    EXPECT_EQ(images.GetImage("Left"), nullptr) << "nothing before the sheet has loaded";

    pb::LoaderQueue queue;
    sheet->addToQueue(queue, "sheets/");
    ASSERT_EQ(queue.size(), 2u);
    queue.start();
    pump();
    ASSERT_TRUE(sheet->isLoaded());
    ASSERT_EQ(images.images.size(), 2u);
    // Column 2 is the last green one, and column 0 of the right frame is atlas column 3, the first
    // clear one; a cut shifted by one pixel to either side would fail one of the two checks.
    EXPECT_EQ(images.GetBitmapData("Left")->getPixel32(2, 5), kGreen);
    EXPECT_EQ(images.GetBitmapData("Right")->getPixel32(0, 0), kClear);

    // Made on a sheet already in, the lookup is complete at once and leaves onLoad alone.
    int calls = 0;
    sheet->onLoad = [&](SpriteSheet&) { ++calls; };
    SpriteSheetImages later(sheet);
    EXPECT_EQ(later.images.size(), 2u);
    EXPECT_TRUE(sheet->onLoad);
}
