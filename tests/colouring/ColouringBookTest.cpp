// The colouring book as the app opens it: painting, the HUD, stickers, undo and saved work.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "ColouringFixture.h"
#include "colouring/Painting.h"
#include "platform/Files.h"
#include "platform/Shape.h"
#include "support/GoldenImage.h"

namespace fs = std::filesystem;

namespace {

// Page 1 (the house) in canvas space: a point in the wall, the door, the window, the sky, the grass.
// The strip window (movie x 220..960, y from 429) takes presses, so strokes start above or beside it.
constexpr pb::Point kWall{450, 320}, kDoor{645, 424}, kWindow{515, 390}, kSky{300, 200}, kGrass{300, 650};

std::vector<uint8_t> fileBytes(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}
void writeFile(const fs::path& p, const std::string& bytes) { std::ofstream(p, std::ios::binary) << bytes; }

// Every pixel that changed from `before` lies where the mask (at `at` on the canvas) has alpha.
::testing::AssertionResult changedOnlyInside(const pb::BitmapData& before, const pb::BitmapData& after,
                                             const pb::BitmapData& mask, pb::Point at, int* changed = nullptr) {
    int n = 0;
    for (int y = 0; y < after.height(); ++y)
        for (int x = 0; x < after.width(); ++x) {
            if (before.getPixel32(x, y) == after.getPixel32(x, y)) continue;
            ++n;
            const uint32_t a = mask.getPixel32(x - int(at.x), y - int(at.y)) >> 24;
            if (a == 0) return ::testing::AssertionFailure() << "paint outside its region at " << x << "," << y;
        }
    if (changed) *changed = n;
    return ::testing::AssertionSuccess();
}

}  // namespace

TEST_F(ColouringFixture, OpensOnPageOneAndLeavesByTheExitButtonWithTouchModeRestored) {
    EXPECT_EQ(host.stage().multitouchInputMode(), pb::Stage::MultitouchMode::None);
    open();
    ASSERT_TRUE(book());
    EXPECT_EQ(book()->Curent_Page, 1);
    EXPECT_EQ(book()->Tools_Mode, "Tool_Selection");
    EXPECT_EQ(main->CurrentPage, -2);
    EXPECT_EQ(host.stage().multitouchInputMode(), pb::Stage::MultitouchMode::TouchPoint);
    // The line art is in and lies above the paint.
    EXPECT_EQ(book()->Pages->getChildIndex(book()->Color_Canvas), 0);
    EXPECT_EQ(book()->Pages->getChildIndex(book()->Color_Lines), 1);
    ASSERT_TRUE(waitUntil([&] { return book()->Color_Lines->bitmapData()->getPixel32(450, 300) >> 24 >= 250; }));
    tap(centreOf("Tools_Save"));
    ASSERT_TRUE(stepUntil([&] { return main->CurrentPage == -1 && !main->cPages->Fading; }, 300));
    EXPECT_EQ(host.stage().multitouchInputMode(), pb::Stage::MultitouchMode::None);
}

TEST_F(ColouringFixture, EveryToolPaintsOnlyInsideThePressedRegionAtEverySize) {
    open();
    struct Case {
        const char* name;
        int tool;            // item of the tool chooser
        double knobTo;       // slider drag to this stage x offset from the strip origin (0: untouched)
        pb::Point from, to;  // canvas points
        const char* region;
    } cases[] = {
        {"paintbrush, default size, wall across door and window", 0, 0, kWall, {900, 380}, "P3"},
        {"crayon, smallest, door into wall", 1, -400, kDoor, {520, 424}, "P4"},
        {"chalk, largest, window into wall and sky", 2, 400, kWindow, {400, 250}, "P5"},
        {"spray, largest, sky over the roof and sun", 3, 400, kSky, {1150, 150}, "P7"},
        {"bucket, grass", 4, 0, kGrass, {700, 700}, "P6"},
    };
    for (const auto& c : cases) {
        chooseTool(c.tool);
        chooseColour(c.tool == 4 ? 12 : 3 + c.tool * 4);
        if (c.knobTo != 0) {
            const pb::Point knob = centreOf(book()->Scroller_Bar.get());
            host.press(knob.x, knob.y);
            host.step();
            host.move(590 + c.knobTo, knob.y);
            host.step();
            host.release(590 + c.knobTo, knob.y);
            host.step();
            EXPECT_DOUBLE_EQ(book()->sizeFactor(), c.knobTo < 0 ? 0.5 : 2.0) << c.name;
            const bool wide = c.tool == 0 || c.tool == 3;
            EXPECT_DOUBLE_EQ(book()->stampScale(), book()->sizeFactor() * (wide ? 1.2 : 1.0)) << c.name;
            EXPECT_EQ(book()->MB->width(), int(book()->Brush->width() * book()->stampScale())) << c.name;
        }
        auto before = canvas().clone();
        const size_t undos = book()->Undos.size();
        stroke(c.from, c.to);
        EXPECT_EQ(book()->Selected_Peice, c.region) << c.name;
        int changed = 0;
        EXPECT_TRUE(changedOnlyInside(*before, canvas(), *book()->Draw_Mask, book()->Draw_Mask_At, &changed)) << c.name;
        EXPECT_GT(changed, 200) << c.name;
        EXPECT_EQ(book()->Undos.size(), std::min<size_t>(undos + 1, 5)) << c.name;
    }
    // The bucket filled its whole region in the chosen colour.
    EXPECT_EQ(rgb(canvas().getPixel32(100, 700)), Coloring_Book::Drawing_Colors[12]);
    EXPECT_EQ(rgb(canvas().getPixel32(1300, 600)), Coloring_Book::Drawing_Colors[12]);
    EXPECT_TRUE(golden::matches(canvas(), "colouring", "every_tool"));
}

TEST_F(ColouringFixture, ABucketPressFillsOnceAndTheEraserWhitens) {
    open();
    chooseTool(4);
    chooseColour(12);
    // Pressed, then the pointer moves before the next frame and across other regions: one fill.
    const pb::Point a = stageOfCanvas(kGrass.x, kGrass.y), b = stageOfCanvas(kSky.x, kSky.y);
    host.press(a.x, a.y);
    host.move(b.x, b.y);
    host.step(3);
    host.release(b.x, b.y);
    host.step();
    EXPECT_EQ(book()->Undos.size(), 1u);
    EXPECT_EQ(rgb(canvas().getPixel32(int(kGrass.x), int(kGrass.y))), Coloring_Book::Drawing_Colors[12]);
    EXPECT_EQ(rgb(canvas().getPixel32(int(kSky.x), int(kSky.y))), 0xFFFFFFu);
    EXPECT_TRUE(book()->Hud_Visible);  // the bucket does not fade the HUD
    tap(a);
    EXPECT_EQ(book()->Undos.size(), 2u);
    // The eraser is white laid by the chosen tool: the bucket whitens the whole region.
    tap(centreOf(book()->Pencil_Sprite_1.get()));
    EXPECT_EQ(book()->Selected_Color_Scroll, -1);
    EXPECT_FALSE(book()->Tools_Fill_Glow->visible());
    tap(a);
    EXPECT_EQ(rgb(canvas().getPixel32(int(kGrass.x), int(kGrass.y))), 0xFFFFFFu);
}

TEST_F(ColouringFixture, PressesThatNoRegionOrThatTheHudTakesPaintNothing) {
    open();
    // A region clip with overlapping regions and a gap in the numbering: P1 and P2 overlap, P4
    // follows the missing P3.
    auto clip = std::make_shared<pb::MovieClip>();
    auto region = [&](const char* name, double x, double y) {
        auto s = pb::Shape::create();
        s->setName(name);
        s->graphics().beginFill(0);
        s->graphics().drawRect(0, 0, 200, 200);
        s->graphics().endFill();
        s->setX(x);
        s->setY(y);
        clip->addChild(s);
    };
    region("P1", 300, 100);
    region("P2", 400, 150);
    region("P4", 800, 100);
    book()->scene_mc->removeChild(book()->Page.get());
    book()->Page = clip;
    clip->setVisible(false);
    book()->scene_mc->addChild(clip);

    struct Case {
        const char* name;
        pb::Point stagePoint;
        bool paints;
        const char* region;
    } cases[] = {
        {"the overlap goes to the lower number", stageOfCanvas(450, 200), true, "P1"},
        {"P2 outside the overlap", stageOfCanvas(580, 320), true, "P2"},
        {"behind a gap in the numbering", stageOfCanvas(900, 200), false, ""},
        {"in no region", stageOfCanvas(250, 500), false, ""},
        {"inside the strip window on no item", {400, 450}, false, ""},
        {"on a HUD corner", {30, 740}, false, ""},
    };
    for (const auto& c : cases) {
        book()->Selected_Peice = "";
        const size_t undos = book()->Undos.size();
        auto before = canvas().clone();
        tap(c.stagePoint);
        EXPECT_EQ(book()->Selected_Peice, c.region) << c.name;
        EXPECT_EQ(book()->Undos.size(), undos + (c.paints ? 1 : 0)) << c.name;
        bool same = true;
        for (int y = 0; y < 768 && same; y += 2)
            for (int x = 0; x < 1366 && same; x += 2) same = before->getPixel32(x, y) == canvas().getPixel32(x, y);
        EXPECT_EQ(!same, c.paints) << c.name;
        host.step(40);  // the HUD fades back in
    }
    // Just above the window the picture is painted: the window's top edge is y 429.
    book()->Page.reset();
}

TEST_F(ColouringFixture, UndoStepsBackFiveChangesAndFreesTheOldest) {
    open();
    chooseTool(4);
    const uint32_t colours[] = {Coloring_Book::Drawing_Colors[9], Coloring_Book::Drawing_Colors[10],
                                Coloring_Book::Drawing_Colors[11], Coloring_Book::Drawing_Colors[12],
                                Coloring_Book::Drawing_Colors[13], Coloring_Book::Drawing_Colors[14]};
    for (int i = 0; i < 6; ++i) {
        chooseColour(9 + i);
        tap(stageOfCanvas(kGrass.x, kGrass.y));
        EXPECT_LE(book()->Undos.size(), 5u);
    }
    EXPECT_EQ(rgb(canvas().getPixel32(int(kGrass.x), int(kGrass.y))), colours[5]);
    const pb::Point undo = [&] {
        tap(centreOf(book()->More_BTN.get()));  // the panel comes down
        host.step(40);
        return centreOf(book()->Tools_Undo.get());
    }();
    for (int i = 4; i >= 0; --i) {
        tap(undo);
        EXPECT_EQ(rgb(canvas().getPixel32(int(kGrass.x), int(kGrass.y))), colours[i]) << "undo " << 5 - i;
    }
    tap(undo);  // the sixth: nothing left, the first fill stays
    EXPECT_EQ(rgb(canvas().getPixel32(int(kGrass.x), int(kGrass.y))), colours[0]);
    EXPECT_TRUE(book()->Undos.empty());
}

TEST_F(ColouringFixture, StickersAreTornOffDroppedPickedUpTrashedAndUndone) {
    open();
    tap(centreOf("Tools_Recycle"));
    ASSERT_EQ(book()->Tools_Mode, "Sticker_Selection");
    // Press a thumbnail and pull up more than 9 px in one frame: the sticker tears off.
    const pb::Point thumb = centreOf(book()->Selectable_Brushes[7].items[1].picture.get());
    host.press(thumb.x, thumb.y);
    host.step();
    EXPECT_EQ(book()->Tools_Mode, "Sticker_Scroll");
    host.move(thumb.x, thumb.y - 20);
    host.step();
    ASSERT_EQ(book()->Stickers.size(), 1u);
    EXPECT_TRUE(book()->Stickers[0].active);
    EXPECT_EQ(book()->Stickers[0].position, 5);
    EXPECT_TRUE(book()->scene_mc->getChildByName("Tools_Sticker_Trash")->visible());
    host.move(500, 300);
    host.step();
    host.release(500, 300);
    host.step();
    ASSERT_EQ(book()->Stickers.size(), 1u);
    EXPECT_FALSE(book()->Stickers[0].active);
    EXPECT_EQ(book()->Stickers[0].object->parent(), book()->Pages.get());
    EXPECT_DOUBLE_EQ(book()->Stickers[0].object->x(), 500 + 171);
    EXPECT_DOUBLE_EQ(book()->Stickers[0].object->y(), 300);
    EXPECT_EQ(book()->Undos.size(), 1u);

    // Picked up (it jumps to the pointer), moved, dropped on the trash: gone; undo brings it back.
    host.press(510, 310);
    host.step();
    EXPECT_TRUE(book()->Stickers[0].active);
    const pb::Point trash = centreOf("Tools_Sticker_Trash");
    host.move(trash.x, trash.y);
    host.step();
    host.release(trash.x, trash.y);
    host.step();
    EXPECT_TRUE(book()->Stickers.empty());
    EXPECT_EQ(book()->Undos.size(), 2u);
    book()->Draw_Undo();
    ASSERT_EQ(book()->Stickers.size(), 1u);
    EXPECT_DOUBLE_EQ(book()->Stickers[0].object->x(), 671);
    // Dropped onto a HUD corner: deleted too.
    host.press(500, 300);
    host.step();
    host.move(30, 740);
    host.step();
    host.release(30, 740);
    host.step();
    EXPECT_TRUE(book()->Stickers.empty());
    // A stroke, then a tear-off, then two undos: the sticker goes first, then the stroke.
    book()->Clear_Undos();
    chooseTool(4);
    chooseColour(12);
    tap(stageOfCanvas(kGrass.x, kGrass.y));
    tap(centreOf("Tools_Recycle"));
    host.press(thumb.x, thumb.y);
    host.step();
    host.move(thumb.x, thumb.y - 20);
    host.step();
    host.move(600, 200);
    host.step();
    host.release(600, 200);
    host.step();
    ASSERT_EQ(book()->Stickers.size(), 1u);
    book()->Draw_Undo();
    EXPECT_TRUE(book()->Stickers.empty());
    EXPECT_EQ(rgb(canvas().getPixel32(int(kGrass.x), int(kGrass.y))), Coloring_Book::Drawing_Colors[12]);
    book()->Draw_Undo();
    EXPECT_EQ(rgb(canvas().getPixel32(int(kGrass.x), int(kGrass.y))), 0xFFFFFFu);
}

TEST_F(ColouringFixture, PaintAndStickersAreSavedOnLeavingAndComeBack) {
    open();
    chooseTool(4);
    chooseColour(12);
    tap(stageOfCanvas(kGrass.x, kGrass.y));
    book()->Create_Premade_Sticker(4, {700.5, 300}, 0.83);
    book()->Add_Undo(false);
    tap(centreOf("Tools_Save"));
    ASSERT_TRUE(stepUntil([&] { return main->CurrentPage == -1 && !main->cPages->Fading; }, 300));
    ASSERT_TRUE(fs::exists(storage / "Page_1.png"));
    auto saved = pb::BitmapData::load((storage / "Page_1.png").string());
    ASSERT_TRUE(saved);
    EXPECT_EQ(saved->width(), 1366);
    EXPECT_EQ(rgb(saved->getPixel32(int(kGrass.x), int(kGrass.y))), Coloring_Book::Drawing_Colors[12]);
    const auto xml = fileBytes(storage / "Sticker_1.xml");
    EXPECT_EQ(std::string(xml.begin(), xml.end()),
              "<Stickers>\n<ThisSticker>\n<IdIndex>4</IdIndex>\n<pX>700.5</pX>\n<pY>300</pY>\n<cS>0.83</cS>\n"
              "</ThisSticker>\n</Stickers>");
    // Opened again: page 1 with its paint and its sticker (the position read back truncated).
    open();
    EXPECT_EQ(rgb(canvas().getPixel32(int(kGrass.x), int(kGrass.y))), Coloring_Book::Drawing_Colors[12]);
    ASSERT_EQ(book()->Stickers.size(), 1u);
    EXPECT_DOUBLE_EQ(book()->Stickers[0].object->x(), 700);
    EXPECT_DOUBLE_EQ(book()->Stickers[0].scale, 0.83);
    EXPECT_TRUE(book()->Undos.empty());
}

TEST_F(ColouringFixture, EveryWayOutSavesAndModalScreensStopThePainting) {
    struct Case {
        const char* name;
        std::function<void()> leave;
    } cases[] = {
        {"deactivation", [this] { host.deactivate(); }},
        {"a modal screen (the exit prompt)", [this] {
             main->pushModal(pb::Sprite::create());
             host.step();
         }},
        {"the shell leaves the page", [this] { main->PrevPage(-1); }},
    };
    for (const auto& c : cases) {
        fs::remove(storage / "Page_1.png");
        open();
        chooseTool(4);
        chooseColour(12);
        tap(stageOfCanvas(kGrass.x, kGrass.y));
        ASSERT_FALSE(fs::exists(storage / "Page_1.png")) << c.name;
        c.leave();
        EXPECT_TRUE(fs::exists(storage / "Page_1.png")) << c.name;
        if (book() && main->Paused) {
            // Presses under the modal screen paint nothing.
            const size_t undos = book()->Undos.size();
            tap(stageOfCanvas(kSky.x, kSky.y));
            EXPECT_EQ(book()->Undos.size(), undos) << c.name;
            EXPECT_EQ(rgb(canvas().getPixel32(int(kSky.x), int(kSky.y))), 0xFFFFFFu) << c.name;
        }
        host.activate();
        while (!main->Modal.empty()) main->popModal(main->Modal.back().get());
        if (main->CurrentPage == -2) main->PrevPage(-1);
        stepUntil([&] { return main->CurrentPage == -1 && !main->cPages->Fading; }, 300);
    }
}

TEST_F(ColouringFixture, NoSaveWhileTheSavedPageIsStillDecodingAndStaleDecodesAreDropped) {
    // Saved work of pages 1 (grass blue) and 2 (all green).
    auto one = pb::BitmapData::create(1366, 768, false, 0xFFFFFFFF);
    one->fillRect({0, 560, 1366, 208}, 0xFF0000FF);
    ASSERT_TRUE(one->savePng((storage / "Page_1.png").string()));
    auto two = pb::BitmapData::create(1366, 768, false, 0xFF00FF00);
    ASSERT_TRUE(two->savePng((storage / "Page_2.png").string()));
    const auto bytesOne = fileBytes(storage / "Page_1.png");

    open();  // once, to have the shell; then leave and come back to catch the decode under way
    main->PrevPage(-1);
    stepUntil([&] { return main->CurrentPage == -1 && !main->cPages->Fading; }, 300);
    main->FadeToPage(clsPages::classOf<Coloring_Book>(), int(ZND_BookPage::FROM_ARCADE_MENU));
    ASSERT_TRUE(stepUntil([&] { return book() && book()->isRunning(); }, 300));
    // Started this frame: its saved picture is decoding, the canvas is still white.
    ASSERT_FALSE(book()->canvasHoldsPage());
    trace.clear();
    host.deactivate();  // the page is paused and asked to save
    EXPECT_EQ(fileBytes(storage / "Page_1.png"), bytesOne);
    EXPECT_EQ(tracedAt("Coloring_Book: page 1 is not saved now"), -1);  // a quiet line: not on the console
    host.activate();
    // A page change before the decode has arrived: page 1's picture must not land on page 2.
    book()->To_Next_Page_Load(5);
    ASSERT_TRUE(waitUntil([&] { return book()->Page_Phase == Coloring_Book::PHASE_PAINT; }));
    EXPECT_EQ(book()->Curent_Page, 2);
    EXPECT_EQ(rgb(canvas().getPixel32(100, 100)), 0x00FF00u);
    EXPECT_EQ(rgb(canvas().getPixel32(100, 700)), 0x00FF00u);
    EXPECT_EQ(fileBytes(storage / "Page_1.png"), bytesOne);
}

TEST_F(ColouringFixture, BadSavedFilesLoadAsAnEmptyPageAndAreKeptUntilTheChildPaints) {
    auto good = pb::BitmapData::create(1366, 768, false, 0xFFFF0000);
    const auto png = good->encodePng();
    struct Case {
        const char* name;
        std::string page, stickers;
        size_t stickersShown;
        const char* logged;
    } cases[] = {
        {"not a picture", "this is no PNG", "", 0, "could not be read; the page starts white"},
        {"truncated", std::string(png.begin(), png.begin() + long(png.size() / 2)), "", 0,
         "could not be read; the page starts white"},
        {"wrong size", [] {
             auto small = pb::BitmapData::create(20, 20, false, 0xFFFF0000)->encodePng();
             return std::string(small.begin(), small.end());
         }(), "", 0, "could not be read; the page starts white"},
        {"sticker file not well-formed", "", "<Stickers><ThisSticker><IdIndex>4", 0, "is not well-formed XML"},
        {"a sticker naming no picture", "",
         "<Stickers><ThisSticker><IdIndex>40</IdIndex><pX>1</pX><pY>2</pY><cS>1</cS></ThisSticker>"
         "<ThisSticker><IdIndex>4</IdIndex><pX>300</pX><pY>200</pY><cS>1</cS></ThisSticker></Stickers>",
         1, "which the sticker sheet does not have"},
    };
    for (const auto& c : cases) {
        fs::remove(storage / "Page_1.png");
        fs::remove(storage / "Sticker_1.xml");
        if (!c.page.empty()) writeFile(storage / "Page_1.png", c.page);
        if (!c.stickers.empty()) writeFile(storage / "Sticker_1.xml", c.stickers);
        const auto pageBefore = fileBytes(storage / "Page_1.png");
        const auto stickersBefore = fileBytes(storage / "Sticker_1.xml");
        trace.clear();
        open();
        EXPECT_EQ(book()->Curent_Page, 1) << c.name;
        EXPECT_EQ(rgb(canvas().getPixel32(600, 600)), 0xFFFFFFu) << c.name;
        EXPECT_EQ(book()->Stickers.size(), c.stickersShown) << c.name;
        EXPECT_GE(tracedAt("Coloring_Book: "), 0) << c.name;
        bool logged = false;
        for (auto& l : trace) logged = logged || l.find(c.logged) != std::string::npos;
        EXPECT_TRUE(logged) << c.name;
        // Left without painting: the bad files stay as they were.
        tap(centreOf("Tools_Save"));
        stepUntil([&] { return main->CurrentPage == -1 && !main->cPages->Fading; }, 300);
        EXPECT_EQ(fileBytes(storage / "Page_1.png"), pageBefore) << c.name;
        EXPECT_EQ(fileBytes(storage / "Sticker_1.xml"), stickersBefore) << c.name;
    }
    // Once the child paints, the page is written anew.
    open();
    chooseTool(4);
    chooseColour(12);
    tap(stageOfCanvas(kGrass.x, kGrass.y));
    tap(centreOf("Tools_Save"));
    stepUntil([&] { return main->CurrentPage == -1 && !main->cPages->Fading; }, 300);
    auto back = pb::BitmapData::load((storage / "Page_1.png").string());
    ASSERT_TRUE(back);
    EXPECT_EQ(rgb(back->getPixel32(int(kGrass.x), int(kGrass.y))), Coloring_Book::Drawing_Colors[12]);
    const auto xml = fileBytes(storage / "Sticker_1.xml");
    EXPECT_EQ(std::string(xml.begin(), xml.end()).rfind("<Stickers>\n<ThisSticker>\n<IdIndex>4</IdIndex>", 0), 0u);
}

TEST_F(ColouringFixture, PagesChangeByTheirThumbnailsAndSaveThePageLeft) {
    open();
    chooseTool(4);
    chooseColour(12);
    tap(stageOfCanvas(kGrass.x, kGrass.y));
    tap(centreOf("Tools_Page"));
    ASSERT_EQ(book()->Tools_Mode, "Page_Selection");
    ASSERT_EQ(book()->Page_Numbers, (std::vector<int>{1, 2, 3}));
    const pb::Point second = centreOf(book()->Selectable_Brushes[6].items[1].picture.get());
    // Released 15 px along: nothing happens.
    host.press(second.x, second.y);
    host.step();
    host.release(second.x + 15, second.y + 30);
    host.step(45);
    EXPECT_EQ(book()->Curent_Page, 1);
    // 14 px along (and any distance up or down): page 2, the page left saved first.
    host.press(second.x, second.y);
    host.step();
    host.release(second.x + 14, second.y - 20);
    EXPECT_EQ(book()->Page_Phase, Coloring_Book::PHASE_WAIT);
    ASSERT_TRUE(stepUntil([&] { return book()->Curent_Page == 2 && book()->Page_Phase == Coloring_Book::PHASE_PAINT; }, 120));
    EXPECT_TRUE(fs::exists(storage / "Page_1.png"));
    EXPECT_EQ(book()->Tools_Mode, "Tool_Selection");
    EXPECT_EQ(rgb(canvas().getPixel32(int(kGrass.x), int(kGrass.y))), 0xFFFFFFu);
    EXPECT_TRUE(book()->Undos.empty());
    EXPECT_EQ(book()->Selected_Brush, "Brush_4");  // the tool and colour stay
}

TEST_F(ColouringFixture, ZoomedStrokesLandUnderTheFingerAndTwoFingersPan) {
    open();
    chooseTool(0);
    tap(centreOf("Tools_Zoom_In"));
    host.step(40);
    ASSERT_TRUE(book()->Zoomed);
    EXPECT_DOUBLE_EQ(book()->Pages->scaleX(), 2);
    EXPECT_DOUBLE_EQ(book()->Pages->x(), 512 - 1366.0);  // the canvas centre on the movie centre
    // A stroke in the zoomed wall lands under the pointer, in canvas pixels.
    auto before = canvas().clone();
    stroke({600, 330}, {680, 340}, 10);
    EXPECT_EQ(book()->Selected_Peice, "P3");
    EXPECT_NE(rgb(canvas().getPixel32(640, 335)), 0xFFFFFFu);
    EXPECT_TRUE(changedOnlyInside(*before, canvas(), *book()->Draw_Mask, book()->Draw_Mask_At));

    // Two fingers pan by the first finger's movement; a stroke under way is taken back.
    const size_t undos = book()->Undos.size();
    const pb::Point p = stageOfCanvas(500, 330);
    host.touchBegin(1, p.x, p.y);
    host.press(p.x, p.y);
    host.step();
    ASSERT_TRUE(book()->we_Painting);
    host.touchBegin(2, p.x + 200, p.y);
    EXPECT_FALSE(book()->we_Painting);
    EXPECT_EQ(book()->Undos.size(), undos);
    const double x0 = book()->Pages->x(), y0 = book()->Pages->y();
    host.touchMove(1, p.x + 40.4, p.y + 30.6);
    host.step();
    EXPECT_DOUBLE_EQ(book()->Pages->x(), x0 + 40);
    EXPECT_DOUBLE_EQ(book()->Pages->y(), y0 + 31);
    host.touchBegin(3, 10, 10);  // a third finger is ignored
    host.touchMove(1, p.x + 5000, p.y + 5000);
    host.step();
    EXPECT_DOUBLE_EQ(book()->Pages->x(), -171);  // clamped: the canvas keeps covering the art area
    EXPECT_DOUBLE_EQ(book()->Pages->y(), 0);
    host.touchEnd(2, 0, 0);
    host.release(p.x, p.y);
    host.touchMove(1, p.x, p.y);
    host.step();
    EXPECT_DOUBLE_EQ(book()->Pages->x(), -171);  // lifting a finger ended the pan
    EXPECT_TRUE(golden::matches(canvas(), "colouring", "zoomed_stroke"));
}

TEST_F(ColouringFixture, TheClearPageConfirmationWhitensThePageAndHoldsOtherPresses) {
    open();
    chooseTool(4);
    chooseColour(12);
    tap(stageOfCanvas(kGrass.x, kGrass.y));
    book()->Create_Premade_Sticker(4, {600, 300}, 1);
    tap(centreOf(book()->More_BTN.get()));
    host.step(40);
    tap(centreOf(book()->Recycle_BTN.get()));
    host.step(20);
    ASSERT_TRUE(book()->YesNo_Open);
    tap(stageOfCanvas(kSky.x, kSky.y));  // held: no painting while it is open
    EXPECT_EQ(rgb(canvas().getPixel32(int(kSky.x), int(kSky.y))), 0xFFFFFFu);
    auto box = std::dynamic_pointer_cast<pb::DisplayObjectContainer>(book()->scene_mc->getChildByName("YesNo"));
    tap(centreOf(box->getChildByName("No").get()));
    EXPECT_FALSE(book()->YesNo_Open);
    EXPECT_EQ(rgb(canvas().getPixel32(int(kGrass.x), int(kGrass.y))), Coloring_Book::Drawing_Colors[12]);
    host.step(20);
    tap(centreOf(book()->Recycle_BTN.get()));
    host.step(20);
    tap(centreOf(box->getChildByName("Yes").get()));
    EXPECT_EQ(rgb(canvas().getPixel32(int(kGrass.x), int(kGrass.y))), 0xFFFFFFu);
    EXPECT_TRUE(book()->Stickers.empty());
    EXPECT_TRUE(book()->Undos.empty());
    EXPECT_FALSE(fs::exists(storage / "Page_1.png"));  // written at the next save, not at once
}

TEST_F(ColouringFixture, ThePhotoGoesToThePicturesFolderOrTheUserIsTold) {
    open();
    chooseTool(4);
    chooseColour(12);
    tap(stageOfCanvas(kGrass.x, kGrass.y));
    book()->Create_Premade_Sticker(5, {300, 300}, 1);
    tap(centreOf(book()->More_BTN.get()));
    host.step(40);
    book()->Zoom_Pic();  // zoomed or not, the photo holds the whole page
    host.step(40);
    tap(centreOf(book()->Save_BTN.get()));
    ASSERT_FALSE(book()->cameraRoll().lastPath().empty());
    auto photo = pb::BitmapData::load(book()->cameraRoll().lastPath());
    ASSERT_TRUE(photo);
    EXPECT_EQ(photo->width(), 1024);  // the visible width of this screen, from column 171
    EXPECT_EQ(photo->height(), 768);
    EXPECT_EQ(rgb(photo->getPixel32(int(kGrass.x) - 171, int(kGrass.y))), Coloring_Book::Drawing_Colors[12]);
    EXPECT_NE(rgb(photo->getPixel32(300 - 171, 300)), 0xFFFFFFu) << "the sticker is in the photo";
    EXPECT_TRUE(book()->sndCamera->isRunning() || book()->sndCamera->isLoading());
    EXPECT_TRUE(main->Modal.empty());
    EXPECT_EQ(book()->Page_Phase, Coloring_Book::PHASE_PAINT);

    // The pictures folder cannot be made: no camera sound, a message box says so.
    book()->sndCamera->Reset();
    std::ofstream(storage / "blocked") << "x";
    ScopedEnv blocked("XDG_PICTURES_DIR", (storage / "blocked").string());
    tap(centreOf(book()->Save_BTN.get()));
    EXPECT_FALSE(book()->sndCamera->isRunning() || book()->sndCamera->isLoading());
    ASSERT_EQ(main->Modal.size(), 1u);
    EXPECT_TRUE(main->Paused);
}

TEST_F(ColouringFixture, APageWithoutRegionClipIsLeftOutOrPaintsNothing) {
    // The app folder as shipped, but the scene lacks the clips of pages 1 and 2.
    const fs::path app = storage / "app";
    fs::copy(pb::Files::appFolder(), app, fs::copy_options::recursive);
    const fs::path scene = app / "scenes/pages/Coloring_Book.xml";
    auto text = fileBytes(scene);
    std::string s(text.begin(), text.end());
    for (const char* clip : {"Z_Page_1\"", "Z_Page_2\""}) {
        const size_t at = s.find(std::string("<symbol name=\"") + clip);
        ASSERT_NE(at, std::string::npos);
        s.replace(at, 20, "<symbol name=\"Gone_");
    }
    writeFile(scene, s);
    pb::Files::setAppFolder(app.string());
    open();
    EXPECT_EQ(book()->Page_Numbers, (std::vector<int>{3}));
    EXPECT_FALSE(book()->Page);
    EXPECT_GE(tracedAt("Coloring_Book: there is no region clip 'Z_Page_1'"), 0);
    EXPECT_GE(tracedAt("Coloring_Book: page 2 has no region clip; its thumbnail is left out"), 0);
    chooseTool(4);
    chooseColour(12);
    tap(stageOfCanvas(kGrass.x, kGrass.y));
    EXPECT_TRUE(book()->Undos.empty());
    EXPECT_EQ(rgb(canvas().getPixel32(int(kGrass.x), int(kGrass.y))), 0xFFFFFFu);
    tap(centreOf("Tools_Save"));
    stepUntil([&] { return main->CurrentPage == -1 && !main->cPages->Fading; }, 300);
    pb::Files::setAppFolder("");
}

TEST_F(ColouringFixture, APinchSizesTheDraggedStickerAndDeactivationSavesItWhereItIs) {
    open();
    tap(centreOf("Tools_Recycle"));
    const pb::Point thumb = centreOf(book()->Selectable_Brushes[7].items[0].picture.get());
    host.touchBegin(1, thumb.x, thumb.y);
    host.press(thumb.x, thumb.y);
    host.step();
    host.move(thumb.x, thumb.y - 20);
    host.touchMove(1, thumb.x, thumb.y - 20);
    host.step();
    host.move(400, 300);
    host.touchMove(1, 400, 300);
    host.step();
    ASSERT_EQ(book()->Tools_Mode, "Moving_Sticker");
    struct Case {
        double apart, scale;
    } cases[] = {{132, 0.83}, {40, 0.66}, {300, 1.0}};
    host.touchBegin(2, 400 + 132, 300);
    for (const auto& c : cases) {
        host.touchMove(2, 400 + c.apart, 300);
        host.step();
        EXPECT_NEAR(book()->Stickers[0].scale, c.scale, 1e-9) << c.apart;
        EXPECT_DOUBLE_EQ(book()->Stickers[0].object->x(), 400) << "a pinch does not move it";
    }
    host.touchMove(2, 400 + 132, 300);
    host.step();
    host.deactivate();
    const auto xml = fileBytes(storage / "Sticker_1.xml");
    // The scale as the pinch made it (132 x 0.5 / 200 + 0.5 is 0.8300000000000001 as a double).
    EXPECT_EQ(std::string(xml.begin(), xml.end()), SavedWork::stickerText({{4, 571, 300, 132 * 0.5 / 200 + 0.5}}));
    host.activate();
    // Lifting a finger drops it on the canvas at its base scale.
    host.touchEnd(2, 532, 300);
    EXPECT_FALSE(book()->Stickers[0].active);
    EXPECT_DOUBLE_EQ(book()->Stickers[0].object->scaleX(), 0.83);
    EXPECT_DOUBLE_EQ(book()->Stickers[0].object->x(), 571);
}
