// The standard button on a started app: which callbacks each mode fires, held buttons, the
// enlarged hit area, the disabled look, label placement, new pictures and teardown.
#include <functional>
#include <string>
#include <vector>

#include "KitAppFixture.h"
#include "kit/clsStandardButton.h"

namespace {

// The leading FF is the alpha byte, so both fills are opaque. Red goes into the normal picture and
// green into the highlighted one.
constexpr uint32_t kRed = 0xFFCC2222, kGreen = 0xFF22CC22;

// Builds a new settings object with its own text style on each call, so one button's style can't
// leak into another. The defaults leave the hit area's usual enlargement, the label box and the
// label position unchanged.
clsStandardButtonSettingsPtr settingsWith(std::string alignment = "center", pb::Rect hit = {},
                                          clsSize inset = {}, pb::Point offset = {}) {
    auto s = std::make_shared<clsStandardButtonSettings>();
    s->textInfo = std::make_shared<clsTextData>(std::make_shared<clsGradient>(), EmbeddedFont::create("fontKLWComic"),
                                                20, inset, 2, 0x000000, 1, offset, std::move(alignment), 5, 2);
    s->hitAreaRect = hit;
    return s;
}

// Keeps one log of callback names in the order they fire, so a test can compare a whole gesture
// with a string such as "down up". It also keeps the event pointer passed to each call.
class clsStandardButtonTest : public KitAppFixture {
protected:
    // A 100 x 40 button centred at (300, 300) on the app, recording its callbacks.
    clsStandardButtonPtr make(bool mobile, bool keep = false, std::string text = "Go",
                              clsStandardButtonSettingsPtr settings = settingsWith(), int w = 100, int h = 40) {
        // A width of 0 passes null for both pictures, which gives a button without picture data.
        // The default settings argument is evaluated anew for each call, so buttons don't share
        // it.
        auto b = clsStandardButton::create(
            main.get(), text, settings, w ? pb::BitmapData::create(w, h, false, kRed) : nullptr,
            w ? pb::BitmapData::create(w, h, false, kGreen) : nullptr, record("up"),
            {.CallBack_MOUSEDOWN = record("down"),
             .CallBack_MOUSEOVER = record("over"),
             .CallBack_MOUSEOUT = record("out"),
             .bMobileMode = mobile,
             .keepMouseDown = keep});
        b->setX(300);
        b->setY(300);
        main->addChild(b);
        return b;
    }
    // Puts a space between names but none in front of the first. The event may be null, as it is
    // after ReleaseMouse, and just its pointer is stored, so compare it and don't read through it
    // later.
    clsStandardButton::Callback record(std::string what) {
        return [this, what](pb::MouseEvent* e) {
            log += (log.empty() ? "" : " ") + what;
            events.push_back(e);
        };
    }
    // Moves the pointer onto the button (over) or off it (out); the stage sends the events.
    void pointer(clsStandardButton& b, const char* type) {
        // Compared as a std::string because == on two const char pointers would compare addresses.
        // Every type other than MOUSE_OVER moves the pointer off the button.
        if (std::string(type) == pb::MouseEvent::MOUSE_OVER)
            host->move(b.x() + 1, b.y() + 1);
        else
            host->move(600, 600);
    }
    // Both flags are tested, so a button that shows both pictures, or neither, doesn't count as
    // highlighted.
    static bool highlighted(const clsStandardButton& b) { return b.Image_h->visible() && !b.Image_s->visible(); }

    std::string log;
    std::vector<pb::MouseEvent*> events;
};

// kOn is the centre of a button from make(). kOff lies well outside even its enlarged hit area,
// which spans x 240..360 and y 270..330.
const pb::Point kOn{300, 300}, kOff{600, 600};

}  // namespace

// Mobile mode reports down and up but no pointer movement; desktop mode reports over, out and up
// but no down. In both, up needs a press that began on the same button.
TEST_F(clsStandardButtonTest, EachModeFiresTheCallbacksOfItsTable) {
    struct Case {
        const char* name;
        std::function<void(pb::HeadlessHost&, clsStandardButton&)> script;
        const char* mobile;
        const char* desktop;
    };
    // A touch arrives where it presses, so in desktop mode the press itself brings the pointer over.
    const Case cases[] = {
        {"tap", [](auto& h, auto&) { h.press(300, 300); h.release(300, 300); }, "down up", "over up"},
        {"press on, release elsewhere", [](auto& h, auto&) { h.press(300, 300); h.release(600, 600); }, "down",
         "over out"},
        {"press elsewhere, release on", [](auto& h, auto&) { h.press(600, 600); h.release(300, 300); }, "", "over"},
        {"pointer passes over without a press",
         [](auto& h, auto&) { h.move(300, 300); h.move(600, 600); }, "", "over out"},
        {"press, leave and come back, release on",
         [](auto& h, auto&) {
             h.move(300, 300);
             h.press(300, 300);
             // Leaving with the pointer held doesn't cancel the press, so coming back and
             // releasing still gives an up in both modes. Desktop mode adds "out over" for the
             // trip.
             h.move(600, 600);
             h.move(300, 300);
             h.release(300, 300);
         },
         "down up", "over out over up"},
    };
    for (const Case& c : cases)
        for (bool mobile : {true, false}) {
            SCOPED_TRACE(std::string(c.name) + (mobile ? " (mobile)" : " (desktop)"));
            log.clear();
            auto b = make(mobile);
            c.script(*host, *b);
            EXPECT_EQ(log, mobile ? c.mobile : c.desktop);
            // Holds for all five scripts, including a release elsewhere: the button hears that one
            // through the stage and drops its pressed state without calling back.
            EXPECT_FALSE(b->bMouseDown);
            // The next button is placed on the same spot, so this one has to go first or the two
            // would compete for the same presses.
            b->destroy();
        }
}

TEST_F(clsStandardButtonTest, PicturesFollowThePressInMobileModeAndThePointerInDesktopMode) {
    auto m = make(true);
    press(kOn);
    EXPECT_TRUE(highlighted(*m));
    EXPECT_TRUE(m->bMouseDown);
    release(kOff);
    EXPECT_FALSE(highlighted(*m));
    m->destroy();
    log.clear();

    auto d = make(false);
    pointer(*d, pb::MouseEvent::MOUSE_OVER);
    EXPECT_TRUE(highlighted(*d));
    press(kOn);
    EXPECT_TRUE(d->bMouseDown);
    release(kOn);
    // The press set bMouseDown but left no "down" in the log, as desktop mode doesn't call that
    // callback. The highlight follows the pointer and ends when it leaves, not on release.
    EXPECT_EQ(log, "over up");
    pointer(*d, pb::MouseEvent::MOUSE_OUT);
    EXPECT_FALSE(highlighted(*d));
}

TEST_F(clsStandardButtonTest, PressOnOneButtonAndReleaseOnAnotherCallsNeither) {
    auto a = make(true);
    auto b = make(true);
    // Moves the second button's hit area to x 440..560, clear of the first one's 240..360, so each
    // point belongs to one button.
    b->setX(500);
    press(kOn);
    // The second button gets the release but was never pressed, so it stays silent. The first was
    // pressed but gets the release from elsewhere, so it just resets.
    release({500, 300});
    EXPECT_EQ(log, "down");
    EXPECT_FALSE(a->bMouseDown);
    EXPECT_FALSE(b->bMouseDown);
    EXPECT_FALSE(highlighted(*a));
}

TEST_F(clsStandardButtonTest, AHeldButtonStaysPressedUntilItIsPressedAgain) {
    // The second argument sets keepMouseDown, which makes a tap latch the button.
    auto b = make(true, true);
    tap(kOn);
    EXPECT_EQ(log, "down up");
    EXPECT_TRUE(b->bMouseDown);
    EXPECT_TRUE(highlighted(*b));
    tap(kOff);  // releases elsewhere leave the hold alone
    EXPECT_TRUE(b->bMouseDown);

    // The next press ends the hold and counts as the release; it starts no new press.
    log.clear();
    press(kOn);
    EXPECT_EQ(log, "up");
    EXPECT_FALSE(b->bMouseDown);
    EXPECT_FALSE(highlighted(*b));
    // The press before has already used up the hold, so this release must add nothing. The tap
    // after it is an ordinary one again and logs both names.
    release(kOn);
    EXPECT_EQ(log, "up");
    tap(kOn);
    EXPECT_EQ(log, "up down up");
}

TEST_F(clsStandardButtonTest, TheEnlargedHitAreaTakesPresses) {
    struct Case {
        const char* name;
        pb::Rect rect;      // the settings' change to the hit area
        pb::Point inside;   // answers
        pb::Point outside;  // does not
        int width, height;  // of the hit area
    };
    // The picture spans x 250..350 and y 280..320; the app adds 10 px on each side.
    const Case cases[] = {
        {"10 px beyond the picture", {}, {357, 300}, {363, 300}, 120, 60},
        {"10 px below it", {}, {300, 328}, {300, 333}, 120, 60},
        {"enlargement cancelled", {0, 0, -20, -20}, {348, 300}, {353, 300}, 100, 40},
        {"moved right by 30", {30, 0, 0, 0}, {388, 300}, {393, 300}, 120, 60},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        log.clear();
        // Empty text means no label, so a tap can be answered by the hit area or the pictures
        // alone.
        auto b = make(true, false, "", settingsWith("center", c.rect));
        // The size is picture + 2 * 10 + the rectangle's own size. For the cancelled case that is
        // 100 + 20 - 20 = 100 wide and 40 + 20 - 20 = 40 high.
        EXPECT_EQ(b->hitArea()->bitmapData()->width(), c.width);
        EXPECT_EQ(b->hitArea()->bitmapData()->height(), c.height);
        EXPECT_EQ(b->hitArea()->alpha(), 0);  // invisible, yet it answers
        // The hit area is the lowest child, behind both pictures.
        EXPECT_EQ(b->getChildIndex(b->hitArea()), 0);
        tap(c.outside);
        EXPECT_EQ(log, "");
        tap(c.inside);
        EXPECT_EQ(log, "down up");
        b->destroy();
    }
    // Without picture data only the enlargement and the settings' rectangle remain.
    log.clear();
    auto bare = make(true, false, "", settingsWith("center", {0, 0, 6, 4}), 0);
    EXPECT_EQ(bare->Image_s->width(), 0);
    // 0 for the missing picture, 20 for the enlargement and 6 from the settings make 26; the
    // height is 0 + 20 + 4 = 24. The tap 10 px right of the centre is still within the half width
    // of 13.
    EXPECT_EQ(bare->hitArea()->bitmapData()->width(), 26);
    EXPECT_EQ(bare->hitArea()->bitmapData()->height(), 24);
    tap({310, 300});
    EXPECT_EQ(log, "down up");
}

TEST_F(clsStandardButtonTest, ADisabledButtonCallsNothingAndShowsTheDisabledLabel) {
    auto b = make(true);
    ASSERT_TRUE(b->Textbox && b->Textbox_d);
    press(kOn);
    // Disabled in the middle of a press: the highlight goes at once, and the release that follows
    // must not report an up.
    b->setEnabled(false);
    EXPECT_FALSE(highlighted(*b));
    release(kOn);
    tap(kOn);
    pointer(*b, pb::MouseEvent::MOUSE_OVER);
    EXPECT_EQ(log, "down");
    EXPECT_FALSE(b->Textbox->visible());
    EXPECT_TRUE(b->Textbox_d->visible());
    EXPECT_DOUBLE_EQ(b->Textbox_d->alpha(), 0.35);
    // The disabled label has a style of its own. It takes font and size from the normal one,
    // colour and stroke colour from the app's gc, and sets both spacings to zero.
    const auto& d = *b->Textbox_d->textData;
    EXPECT_EQ(d.color, main->gc->gradient_Disabled);
    EXPECT_EQ(d.strokeColor, main->gc->disabled_Text_StrokeColor);
    EXPECT_EQ(d.leading, 0);  // the normal style has 5 and 2
    EXPECT_EQ(d.letterSpacing, 0);
    EXPECT_EQ(d.font, b->Textbox->textData->font);
    EXPECT_EQ(d.fontSize, 20);

    b->setEnabled(true);
    log.clear();
    tap(kOn);
    EXPECT_EQ(log, "down up");
    EXPECT_TRUE(b->Textbox->visible());
    EXPECT_FALSE(b->Textbox_d->visible());
}

TEST_F(clsStandardButtonTest, LabelsArePlacedByTheirExactAlignment) {
    struct Case {
        const char* alignment;
        bool mirrored;
        // The expected x is a function of the label's width, which is known only after rendering.
        // With a width of 40, "left" gives ceil(-50 + 20 + 3) = -27 and, mirrored, ceil(50 - 20 +
        // 3) = 33.
        std::function<double(double labelWidth)> x;
    };
    // Picture 100 x 40 (x -50 unmirrored, +50 mirrored), style offset (3, 4).
    const Case cases[] = {
        {"center", false, [](double) { return 3.0; }},
        {"center", true, [](double) { return 3.0; }},  // the same place as unmirrored
        {"left", false, [](double L) { return std::ceil(-50 + L / 2 + 3); }},
        {"left", true, [](double L) { return std::ceil(50 - L / 2 + 3); }},
        {"right", false, [](double L) { return std::ceil(-50 + 100 - L / 2 + 3); }},
        {"right", true, [](double L) { return std::ceil(50 - 100 + L / 2 + 3); }},
        {"Center", false, [](double) { return 0.0; }},  // not an exact match: x stays
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.alignment) + (c.mirrored ? " mirrored" : ""));
        auto b = clsStandardButton::create(main.get(), "Go", settingsWith(c.alignment, {}, {}, {3, 4}),
                                           pb::BitmapData::create(100, 40), pb::BitmapData::create(100, 40), nullptr,
                                           {.bMobileMode = true, .Mirrored = c.mirrored});
        EXPECT_EQ(b->Image_s->x(), c.mirrored ? 50 : -50);
        // A mirrored picture is flipped with scaleX -1 and so is drawn leftwards from its x.
        // Starting at +50 it covers the same -50..50 as an unmirrored one.
        EXPECT_EQ(b->Image_s->scaleX(), c.mirrored ? -1 : 1);
        EXPECT_EQ(b->Textbox->x(), c.x(b->Textbox->width()));
        // The vertical offset applies whatever the alignment, even for the "Center" case, whose x
        // is left at 0.
        EXPECT_EQ(b->Textbox->y(), 4);
        EXPECT_EQ(b->Textbox_d->x(), b->Textbox->x());
        EXPECT_EQ(b->Textbox_d->y(), b->Textbox->y());
    }
}

TEST_F(clsStandardButtonTest, TheLabelFitsThePictureLessTheStyleBounds) {
    for (clsSize inset : {clsSize{0, 0}, clsSize{20, 10}}) {
        SCOPED_TRACE(inset.width);
        auto b = clsStandardButton::create(main.get(), "Shrinking label", settingsWith("center", {}, inset),
                                           pb::BitmapData::create(100, 40), nullptr);
        // An inset of 20 x 10 leaves a box of 80 x 30 for the 100 x 40 picture. The disabled label
        // gets the same box, so both labels shrink alike.
        EXPECT_EQ(b->Textbox->altBounds.width, 100 - inset.width);
        EXPECT_EQ(b->Textbox->altBounds.height, 40 - inset.height);
        EXPECT_EQ(b->Textbox_d->altBounds.width, 100 - inset.width);
        // Shrunk into that box (the rendered picture keeps a 2 px margin on each side).
        EXPECT_LE(b->Textbox->width(), 100 - inset.width + 8);
    }
}

TEST_F(clsStandardButtonTest, TextOfButtonsWithAndWithoutALabel) {
    auto b = make(true);
    EXPECT_EQ(b->text(), "Go");
    b->setText("Stop");
    EXPECT_EQ(b->text(), "Stop");
    EXPECT_EQ(b->Textbox_d->text(), "Stop");

    auto bare = make(true, false, "");
    EXPECT_FALSE(bare->Textbox);
    EXPECT_FALSE(bare->Textbox_d);
    EXPECT_EQ(bare->text(), "");
    bare->setText("Ignored");
    EXPECT_EQ(bare->text(), "");
    EXPECT_EQ(bare->numChildren(), 3);  // hit area and the two pictures
}

TEST_F(clsStandardButtonTest, NewPicturesAreCentredAgainButTheHitAreaStays) {
    auto b = make(true);
    const double hitX = b->hitArea()->x();
    b->UpdateImages(pb::BitmapData::create(60, 30), pb::BitmapData::create(60, 30), true, false, pb::Point{5, 6});
    EXPECT_EQ(b->Image_s->x(), -25);  // floor(-30 + 5)
    EXPECT_EQ(b->Image_s->y(), -9);   // floor(-15 + 6)
    EXPECT_EQ(b->Image_h->x(), -25);
    EXPECT_EQ(b->ImageOffset.x, 5);
    EXPECT_EQ(b->Textbox->x(), 0);  // the label does not follow the offset
    EXPECT_EQ(b->Textbox->altBounds.width, 60);
    // Still 100 + 20 from the first picture; the new 60 px picture would have given 80. Replacing
    // pictures therefore doesn't change where the button can be pressed.
    EXPECT_EQ(b->hitArea()->bitmapData()->width(), 120);
    EXPECT_EQ(b->hitArea()->x(), hitX);

    b->UpdateImages(pb::BitmapData::create(80, 20), nullptr);
    // An offset left out of the call means zero, not the one from the call before, so the 80 px
    // picture is centred at -40.
    EXPECT_EQ(b->ImageOffset.x, 0);
    EXPECT_EQ(b->Image_s->x(), -40);
    EXPECT_EQ(b->Image_h->x(), 0);  // no data: zero size
}

TEST_F(clsStandardButtonTest, ReleaseMouseCallsTheMouseUpCallbackWithoutAnEvent) {
    auto b = make(true);
    b->ReleaseMouse();
    EXPECT_EQ(log, "");  // not pressed
    press(kOn);
    b->ReleaseMouse();
    EXPECT_EQ(log, "down up");
    EXPECT_EQ(events.back(), nullptr);
    EXPECT_TRUE(b->bMouseDown);  // until the next stage release
    // The stage release clears the pressed state. As it falls outside the button it adds no second
    // "up" to the one already reported.
    release(kOff);
    EXPECT_FALSE(b->bMouseDown);
    EXPECT_EQ(log, "down up");
}

TEST_F(clsStandardButtonTest, ACallbackMayDestroyItsButton) {
    auto b = make(true);
    // Captures b by reference. A copy of the pointer inside the button's own callback would make
    // the button own itself, and the weak pointer below could never expire.
    b->CallBack_MOUSEUP = [&](pb::MouseEvent*) {
        log += "up";
        b->destroy();
    };
    std::weak_ptr<clsStandardButton> weak = b;
    tap(kOn);
    // This callback writes to the log directly, without the space that record() adds, hence
    // "downup".
    EXPECT_EQ(log, "downup");
    EXPECT_EQ(b->parent(), nullptr);
    EXPECT_FALSE(b->Enabled());
    b.reset();
    EXPECT_TRUE(weak.expired());  // nothing (the stage release list included) keeps it
    tap(kOn);
    EXPECT_EQ(log, "downup");
}

TEST_F(clsStandardButtonTest, OffTheStageTheReleaseStepIsNotHeard) {
    auto b = make(true);
    press(kOn);
    main->removeChild(b);
    release(kOff);
    EXPECT_TRUE(b->bMouseDown);  // the stage release never reached it
    main->addChild(b);
    // A press that lost its release while the button was off the stage is cleared by the next
    // release on the stage, wherever that happens.
    tap(kOff);
    EXPECT_FALSE(b->bMouseDown);
}
