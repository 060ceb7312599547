// XML rectangle sheets: the rectangle list, cut-outs with their own pixels, the placing step in
// either load order, and Destroy.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "anim/SheetFixture.h"
#include "anim/SheetTemplate.h"
#include "kit/ExternalImage.h"
#include "platform/Bitmap.h"
#include "platform/LoaderQueue.h"
#include "platform/Sprite.h"

namespace {

// Checks sheets that are cut by a list of rectangles, where the list and the picture arrive
// through separate loads. Building a SheetTemplate adds a picture record to the shared asset list,
// and a pump then delivers its XML. The picture comes only when the test runs those records
// through a loader queue, standing in for the page. Sprites can be cut once both are there, so the
// tests control which load ends first and when the after-load callbacks run.
class SheetTemplateTest : public SheetFixture {
protected:
    // A 128 x 32 strip: left half red, right half blue, in "strips/Sheet_Two".
    void writeStrip(const std::string& xml) {
        // Each half has a single colour, so one pixel of a cut-out tells which rectangle it came
        // from.
        writePng("strips/Sheet_Two.png", *picture(128, 32, {{0, 0, 64, 32, kRed}, {64, 0, 64, 32, kBlue}}));
        write("strips/Sheet_Two.xml", xml);
    }
    // Loads the page's picture list as the page would.
    void loadPictures() {
        // The queue is kept in a member, so it outlives this call; start() begins the loads and
        // the pump delivers them.
        pictures = std::make_unique<pb::LoaderQueue>();
        for (auto& record : assets) record.addToQueue(*pictures, "strips/");
        pictures->start();
        pump();
    }
    static std::shared_ptr<pb::Bitmap> bitmapOf(const pb::Sprite& s) {
        // Gives null for a sprite without children and also when its first child is not a bitmap.
        return s.numChildren() ? std::dynamic_pointer_cast<pb::Bitmap>(s.getChildAt(0)) : nullptr;
    }

    std::vector<ExternalImage> assets;
    // Filled by a sheet that is given this list; the test calls the entries itself once the
    // pictures are in.
    std::vector<std::function<void()>> callbacks;
    std::unique_ptr<pb::LoaderQueue> pictures;
    const std::string twoRects = R"(<Sheet><R x="0" y="0" width="64" height="32"/><R x="64" y="0" width="64" height="32"/></Sheet>)";
};

}  // namespace

TEST_F(SheetTemplateTest, TheRectangleListInDocumentOrder) {
    const struct {
        const char* xml;
        std::vector<SheetTemplate::Rectangle> rects;
    } cases[] = {
        {R"(<S><R x="0" y="0" width="64" height="32"/><R x="64" y="0" width="64" height="32"/></S>)",
         {{0, 0, 64, 32}, {64, 0, 64, 32}}},
        {R"(<S><A><R x="1" y="2" width="3" height="4"/></A><R x="5" y="6" width="7" height="8" name="b"/></S>)",
         {{1, 2, 3, 4}, {5, 6, 7, 8}}},                                       // nested, extra attributes
        {R"(<S><R height="4" width="3" y="2" x="1"/></S>)", {{1, 2, 3, 4}}},  // any attribute order
        {R"(<S><R x="12.7" y="0.2" width="3.9" height="4"/></S>)", {{12, 0, 3, 4}}},  // truncated
        {R"(<S><R index="9" x="1" y="2" width="3" height="4" X="7" Width="5"/></S>)", {{1, 2, 3, 4}}},
        {R"(<S><Frame n="1"/></S>)", {}},                                     // no rectangles at all
    };
    for (const auto& c : cases) {
        // A fresh string for each case keeps one case's message out of the next. A sheet without
        // rectangles must leave it empty too: that is a valid result, not a problem.
        std::string problem;
        EXPECT_EQ(SheetTemplate::readRectangles(c.xml, problem), c.rects) << c.xml;
        EXPECT_EQ(problem, "") << c.xml;
    }
}

TEST_F(SheetTemplateTest, CutOutsAreCopiesOfTheirRectangle) {
    writeStrip(twoRects);
    auto holder = pb::Sprite::create();
    SheetTemplate plain(assets, "_data/strips/", "", "Sheet_Two");
    SheetTemplate centred(assets, "_data/strips/", "", "Sheet_Two", holder, true);
    ASSERT_EQ(assets.size(), 2u);
    EXPECT_EQ(assets[0].fileName, "Sheet_Two.png");
    EXPECT_EQ(assets[0].container, plain.The_Sheet);
    // Only the XML has arrived after this pump, so the count of 2 comes from the list alone,
    // before there is a picture.
    pump();
    ASSERT_EQ(plain.Frame_Count(), 2);
    loadPictures();

    auto right = plain.Get_Sprite(1);
    auto bitmap = bitmapOf(*right);
    ASSERT_TRUE(bitmap);
    EXPECT_EQ(bitmap->bitmapData()->width(), 64);
    EXPECT_EQ(bitmap->bitmapData()->height(), 32);
    EXPECT_EQ(bitmap->bitmapData()->getPixel32(0, 0), kBlue);
    EXPECT_EQ(bitmap->bitmapData()->getPixel32(63, 31), kBlue);
    EXPECT_EQ(bitmap->x(), 0);
    // Centring moves the bitmap back by half its size: 64 / 2 gives -32 and 32 / 2 gives -16.
    auto middle = bitmapOf(*centred.Get_Sprite(1));
    EXPECT_EQ(middle->x(), -32);
    EXPECT_EQ(middle->y(), -16);
    EXPECT_EQ(holder->numChildren(), 0) << "no after-load list: nothing placed";

    auto a = plain.Get_Sprite(0), b = plain.Get_Sprite(0);
    ASSERT_NE(a, b);
    bitmapOf(*a)->bitmapData()->fillRect({0, 0, 64, 32}, kGreen);
    EXPECT_EQ(bitmapOf(*b)->bitmapData()->getPixel32(5, 5), kRed) << "separate pixels";
    ASSERT_TRUE(plain.The_SheetData);
    EXPECT_EQ(plain.The_SheetData->width(), 128);

    // Index 7 is past the two rectangles, yet a bitmap comes back. It is 320 wide and starts at
    // the sheet's corner: x = 100 lies in the blue half (64 to 127), while y = 40 is below the 32
    // rows.
    auto corner = bitmapOf(*plain.Loader_Pass_Sprite(7));
    ASSERT_TRUE(corner);
    EXPECT_EQ(corner->bitmapData()->width(), 320);
    EXPECT_EQ(corner->bitmapData()->getPixel32(100, 10), kBlue);
    EXPECT_EQ(corner->bitmapData()->getPixel32(100, 40), kClear) << "below the strip";

    // Destroy releases the whole-picture copy; sprites handed out keep their pixels.
    auto sheetData = plain.The_SheetData;
    // The local sheetData pointer keeps the object alive, so disposed() can still be asked after
    // this call.
    plain.Destroy();
    EXPECT_TRUE(sheetData->disposed());
    EXPECT_FALSE(plain.Sheet_Positions);
    EXPECT_FALSE(plain.The_Sheet);
    EXPECT_EQ(bitmapOf(*right)->bitmapData()->getPixel32(1, 1), kBlue);
    SheetTemplate unused(assets, "_data/strips/", "", "Sheet_Two");
    pump();
    unused.Destroy();  // never cut a picture: only its lists and references go
    EXPECT_FALSE(unused.The_SheetData);
}

TEST_F(SheetTemplateTest, ThePlacingStepWaitsForTheListWhicheverLoadEndsFirst) {
    writeStrip(twoRects);
    for (bool listFirst : {true, false}) {
        SCOPED_TRACE(listFirst ? "list first" : "pictures first");
        // Both turns share these members. Without clearing, the second turn would load the first
        // sheet's record and find two callbacks, though that sheet is already gone.
        assets.clear();
        callbacks.clear();
        auto holder = pb::Sprite::create();
        // Capturing starts before the sheet is built because the constructor itself writes the
        // "Loaded" line counted below.
        TraceCapture trace;
        SheetTemplate sheet(assets, "_data/strips/", "", "Sheet_Two", holder, false, &callbacks);
        ASSERT_EQ(callbacks.size(), 1u);
        EXPECT_EQ(trace.count("Loaded"), 1);
        if (listFirst) pump();
        else sheet.queue->dispose();  // the list is held back: it arrives after the page's pictures
        loadPictures();
        for (auto& call : callbacks) call();
        if (!listFirst) {
            EXPECT_EQ(holder->numChildren(), 0) << "no rectangles yet: nothing placed";
            EXPECT_EQ(sheet.Frame_Count(), 0);
            auto early = sheet.Get_Sprite(0);
            ASSERT_TRUE(early);
            EXPECT_EQ(early->numChildren(), 0) << "asked too early: an empty sprite";
            EXPECT_EQ(trace.count("no picture 0 (list not read yet)"), 1);
            // The callback has already run without placing anything, so the arrival of the list
            // has to do the placing on its own.
            sheet.xmlLoaded(twoRects);
        }
        ASSERT_EQ(holder->numChildren(), 1);
        auto placed = bitmapOf(*std::dynamic_pointer_cast<pb::Sprite>(holder->getChildAt(0)));
        ASSERT_TRUE(placed);
        EXPECT_EQ(placed->bitmapData()->getPixel32(0, 0), kRed) << "picture 0";
        // Placing happens once in either order, even when the callback came first and found no
        // list.
        EXPECT_EQ(trace.count("Fired"), 1);
    }
}
