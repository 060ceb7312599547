// The message box on a started app: replies of every button set, the modal stack and pause,
// Enter for the topmost box only, unknown sets, layout from the look, caller content, pop-in.
#include <string>
#include <vector>

#include "KitAppFixture.h"
#include "kit/clsMsgBox.h"
#include "platform/Clock.h"

namespace {

// Opens message boxes on a running app and answers them by taps and Enter, checking the reply, the
// app's pause flag and its stack of modal boxes. open() creates a box whose callback, made by
// recorder(), appends an Answer holding the reply together with the app's state at that moment.
// That snapshot matters because the box closes right after the callback, so the same state read
// later would differ. The later tests compare layout numbers with the look's settings, check who
// owns the content, and step the clock through the pop-in.
struct Answer {
    std::string id, reply;
    nlohmann::json params;
    bool pausedDuring = false, onStageDuring = false, onModalDuring = false;
};

class clsMsgBoxTest : public KitAppFixture {
protected:
    // The lambda captures the fixture and copies what it needs from the box, so an Answer stays
    // valid after the box is destroyed. Clear answers before reusing it within a test.
    clsMsgBox::Callback recorder() {
        return [this](clsMsgBox& box, const std::string& reply, const nlohmann::json& params) {
            Answer a;
            a.id = box.Msgbox_Id;
            a.reply = reply;
            a.params = params;
            a.pausedDuring = main->Paused;
            a.onStageDuring = box.stage() != nullptr;
            a.onModalDuring = !main->Modal.empty() && main->Modal.back().get() == &box;
            answers.push_back(a);
        };
    }
    // Without a parent the box goes on the stage, joins the modal stack and pauses the app; with
    // one it does neither of the last two. A null look means the app's default look.
    clsMsgBoxPtr open(const std::string& set, const std::string& id = "Test", bool close = false,
                      clsMsgboxDefaultsPtr look = nullptr, pb::DisplayObjectContainer* parent = nullptr,
                      nlohmann::json texts = {{"Title", "Question"}, {"Prompt", "Do you want to go on?"}}) {
        return clsMsgBox::create(main.get(), texts, look ? look : main->gc->msgboxDefaults, set, id, recorder(),
                                 {.callBackParameters = {{"n", 7}}, .parent = parent, .showClose = close});
    }
    void enter() { host->key(pb::KeyboardEvent::ENTER); }

    std::vector<Answer> answers;
};

// The edges of a box's background in its inner sprite's coordinates.
struct Edges {
    double left, top, right, bottom;
};
// The inner sprite's origin is the middle of the box, so a background 400 wide gives left -200 and
// right 200.
Edges edgesOf(const clsMsgBox& box) {
    const auto& bg = *box.background();
    return {bg.x(), bg.y(), bg.x() + bg.width(), bg.y() + bg.height()};
}

}  // namespace

TEST_F(clsMsgBoxTest, EveryButtonAnswersWithItsReplyAndTheBoxLeavesTheModalStack) {
    struct Case {
        const char* set;
        int button;  // 1, 2, or 0 for the close button
        const char* label;
        const char* reply;
    };
    // The label and the reply are separate things: "Continue" is answered with "Ok", and the close
    // button has no label and answers "Cancel" in either set tried.
    const Case cases[] = {
        {"OkOnly", 1, "Ok", "Ok"},          {"Continue", 1, "Continue", "Ok"}, {"YesNo", 1, "Yes", "Yes"},
        {"YesNo", 2, "No", "No"},           {"OkOnly", 0, "", "Cancel"},       {"YesNo", 0, "", "Cancel"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.set) + " " + c.reply);
        answers.clear();
        auto box = open(c.set, "Box", true);
        // Watches for a leftover reference: once the test drops its own pointer, nothing such as a
        // listener or the modal stack may keep the closed box alive.
        std::weak_ptr<clsMsgBox> weak = box;
        EXPECT_TRUE(main->Paused);
        ASSERT_EQ(main->Modal.size(), 1u);
        EXPECT_EQ(main->Modal.back(), box);
        EXPECT_EQ(box->parent(), &host->stage());
        // The box must be the last child of the stage, so that it is drawn above everything else
        // there.
        EXPECT_EQ(host->stage().getChildIndex(box), host->stage().numChildren() - 1);
        // 100000 below the largest 32-bit int, which leaves room for something to be ordered above
        // a message box.
        EXPECT_EQ(box->zOrder, 2147483647 - 100000);
        EXPECT_EQ(box->name(), "clsMsgbox");
        EXPECT_EQ(bool(box->button2()), std::string(c.set) == "YesNo");
        auto& button = c.button == 1 ? box->button1() : c.button == 2 ? box->button2() : box->cancelButton();
        ASSERT_TRUE(button);
        EXPECT_TRUE(button->bMobileMode);
        if (c.button) { EXPECT_EQ(button->text(), c.label); }
        else EXPECT_FALSE(button->Textbox);
        tap(*button);

        ASSERT_EQ(answers.size(), 1u);
        EXPECT_EQ(answers[0].id, "Box");
        EXPECT_EQ(answers[0].reply, c.reply);
        EXPECT_EQ(answers[0].params["n"], 7);
        // The callback runs while the box is still open.
        EXPECT_TRUE(answers[0].pausedDuring);
        EXPECT_TRUE(answers[0].onStageDuring);
        EXPECT_TRUE(answers[0].onModalDuring);
        // The box was the only one on the stack, so closing it must also end the pause.
        EXPECT_FALSE(main->Paused);
        EXPECT_TRUE(main->Modal.empty());
        EXPECT_EQ(box->parent(), nullptr);
        EXPECT_TRUE(box->destroyed());
        box.reset();
        EXPECT_TRUE(weak.expired());
    }
}

TEST_F(clsMsgBoxTest, EnterAnswersWithTheDefaultButton) {
    const std::pair<const char*, const char*> cases[] = {{"YesNo", "Yes"}, {"Continue", "Ok"}, {"OkOnly", "Ok"}};
    for (auto [set, reply] : cases) {
        SCOPED_TRACE(set);
        answers.clear();
        // The returned pointer is dropped at once, so the app's own references must keep the box
        // alive until Enter arrives.
        open(set);
        enter();
        ASSERT_EQ(answers.size(), 1u);
        EXPECT_EQ(answers[0].reply, reply);
        EXPECT_FALSE(main->Paused);
    }
    // "None": no buttons, Enter does nothing, and taps reach what lies below.
    answers.clear();
    int below = 0;
    auto under = clsStandardButton::create(main.get(), "", main->gc->msgboxDefaults->ok_Settings,
                                           pb::BitmapData::create(100, 100), nullptr,
                                           [&](pb::MouseEvent*) { ++below; }, {.bMobileMode = true});
    under->setX(512);
    under->setY(384);
    main->addChild(under);
    // Opened with the same options as the other boxes, yet this set lets taps through, whereas an
    // "OkOnly" box blocks them. The app is paused all the same.
    auto none = open("None");
    EXPECT_FALSE(none->button1());
    enter();
    EXPECT_TRUE(answers.empty());
    tap({512, 384});
    EXPECT_EQ(below, 1);
    EXPECT_TRUE(main->Paused);
    // With no button to press, only Hide can close this box and end the pause.
    none->Hide();
    EXPECT_FALSE(main->Paused);
}

TEST_F(clsMsgBoxTest, OneEnterAnswersOnlyTheTopmostBox) {
    auto lower = open("OkOnly", "lower");
    auto upper = open("YesNo", "upper");
    // Both boxes are open when the key arrives. If the lower one also heard it, or became topmost
    // in time to take the same key, there would be two answers here.
    enter();
    ASSERT_EQ(answers.size(), 1u);
    EXPECT_EQ(answers[0].id, "upper");
    EXPECT_TRUE(main->Paused);  // the lower box is still open
    enter();
    ASSERT_EQ(answers.size(), 2u);
    EXPECT_EQ(answers[1].id, "lower");
    EXPECT_FALSE(main->Paused);

    // A box with a parent under a modal one: Enter is the modal box's.
    answers.clear();
    auto inPage = open("OkOnly", "inPage", false, nullptr, main->PageObjects.get());
    EXPECT_EQ(inPage->parent(), main->PageObjects.get());
    EXPECT_FALSE(main->Paused);  // a box with a parent does not pause
    // The modal box is opened second and takes the first Enter; the box in the page gets its turn
    // only once the modal stack is empty.
    auto modal = open("OkOnly", "modal");
    enter();
    ASSERT_EQ(answers.size(), 1u);
    EXPECT_EQ(answers[0].id, "modal");
    enter();
    ASSERT_EQ(answers.size(), 2u);
    EXPECT_EQ(answers[1].id, "inPage");
}

TEST_F(clsMsgBoxTest, ABoxOpenedFromACallbackKeepsTheAppPausedAndWaitsForTheNextEnter) {
    clsMsgBoxPtr next;
    auto first = clsMsgBox::create(main.get(), {{"Prompt", "First"}}, main->gc->msgboxDefaults, "OkOnly", "first",
                                   [&](clsMsgBox&, const std::string&, const nlohmann::json&) {
                                       // The new box joins the stack while the first is still on
                                       // it. When the first then leaves, the stack is not empty,
                                       // so the pause must carry on without a gap.
                                       next = open("YesNo", "second");
                                   });
    enter();
    ASSERT_TRUE(next);
    EXPECT_FALSE(next->destroyed());
    // The first box has its own callback and records nothing, so an entry here would mean that the
    // same Enter had also answered the second box.
    EXPECT_TRUE(answers.empty());
    EXPECT_TRUE(main->Paused);
    ASSERT_EQ(main->Modal.size(), 1u);
    EXPECT_EQ(main->Modal[0], next);
    enter();
    ASSERT_EQ(answers.size(), 1u);
    EXPECT_EQ(answers[0].reply, "Yes");
    EXPECT_FALSE(main->Paused);
}

TEST_F(clsMsgBoxTest, AnUnknownButtonSetStillGivesAWayOut) {
    auto box = open("OkCancel", "odd");
    EXPECT_TRUE(traced("clsMsgBox 'odd': unknown button set 'OkCancel', shown as OkOnly"));
    // The box keeps the name it was asked for, although it is built as "OkOnly".
    EXPECT_EQ(box->Msgbox_Buttons, "OkCancel");
    ASSERT_TRUE(box->button1());
    EXPECT_EQ(box->button1()->text(), "Ok");
    EXPECT_TRUE(main->Paused);
    tap(*box->button1());
    ASSERT_EQ(answers.size(), 1u);
    EXPECT_EQ(answers[0].reply, "Ok");
    EXPECT_FALSE(main->Paused);
    EXPECT_TRUE(main->Modal.empty());
}

TEST_F(clsMsgBoxTest, HidingClosesWithoutAnAnswerAndThePauseFollowsTheStack) {
    auto lower = open("OkOnly", "lower");
    auto upper = open("OkOnly", "upper");
    // Closing a box that is not on top must remove that very box, not simply the last entry, and
    // must leave the pause on for the one that remains.
    lower->Hide();  // from the middle of the stack
    EXPECT_TRUE(main->Paused);
    ASSERT_EQ(main->Modal.size(), 1u);
    EXPECT_EQ(main->Modal[0], upper);
    upper->Hide();
    // A second Hide has to do nothing, as the box is already off the stack.
    upper->Hide();
    EXPECT_FALSE(main->Paused);
    EXPECT_TRUE(answers.empty());
    EXPECT_FALSE(upper->visible());

    // Hide from inside the callback: one answer, no error.
    int calls = 0;
    auto box = clsMsgBox::create(main.get(), {{"Prompt", "x"}}, main->gc->msgboxDefaults, "OkOnly", "inner",
                                 [&](clsMsgBox& b, const std::string&, const nlohmann::json&) {
                                     ++calls;
                                     // The button's own closing step still follows this callback
                                     // and finds the box already hidden, so closing has to
                                     // tolerate being done three times.
                                     b.Hide();
                                     b.Hide();
                                 });
    tap(*box->button1());
    // One more tap, at the place of the first box, must not bring a second answer.
    tap(at(*lower->Msgbox));
    EXPECT_EQ(calls, 1);
    EXPECT_FALSE(main->Paused);

    // A null callback: the button only closes the box.
    auto quiet = clsMsgBox::create(main.get(), {{"Prompt", "x"}}, main->gc->msgboxDefaults, "OkOnly", "quiet");
    enter();
    EXPECT_TRUE(quiet->destroyed());
    EXPECT_FALSE(main->Paused);
}

TEST_F(clsMsgBoxTest, TheBoxIsSizedByItsContentTheMinimumWidthAndTheDialogPicture) {
    // A short prompt: the set's minimum content width plus the margins.
    const nlohmann::json shortTexts = {{"Title", "Question"}, {"Prompt", "Hi"}};
    auto one = open("OkOnly", "one", false, nullptr, nullptr, shortTexts);
    // 250 of minimum content and a margin of 25 on each side give 300; the two-button set below
    // needs 350 and comes to 400.
    EXPECT_EQ(one->background()->width(), 250 + 2 * 25);
    auto two = open("YesNo", "two", false, nullptr, nullptr, shortTexts);
    EXPECT_EQ(two->background()->width(), 350 + 2 * 25);

    // Low content and small margins: exactly as high as the dialog picture.
    auto look = main->gc->msgboxDefaults->CloneMessageBoxDefaults();
    look->margins = {10, 10};
    // An empty text object gives neither title nor prompt, so the content is low enough for the
    // dialog picture to set the height.
    auto low = clsMsgBox::create(main.get(), nlohmann::json::object(), look, "OkOnly", "low");
    auto dialog = GlobalData::getSheetBitmap("Dialog_Main");
    ASSERT_TRUE(dialog);
    EXPECT_EQ(low->background()->height(), dialog->height());
    EXPECT_FALSE(low->title());
    EXPECT_FALSE(low->prompt());

    // Centred on the art area; title at the top edge plus its offset, buttons from the bottom.
    const Edges e = edgesOf(*two);
    // The integer sum is 683 - 171 = 512, the box's middle on the stage.
    EXPECT_EQ(two->Msgbox->x(), 1366 / 2 - 171);
    EXPECT_EQ(two->Msgbox->y(), 384);
    EXPECT_EQ(e.left, -200);
    EXPECT_EQ(e.right, 200);
    const pb::Rect t = two->title()->getBounds(two->Msgbox.get());
    // Offsets are measured from the background's edges, not the box's middle, so the title keeps
    // its distance from the top and the buttons theirs from the bottom whatever the height.
    EXPECT_NEAR(t.y + t.height / 2, e.top + 43, 0.5);
    EXPECT_NEAR(t.x + t.width / 2, 0, 0.5);
    EXPECT_EQ(two->button1()->x(), -110);
    EXPECT_EQ(two->button2()->x(), 110);
    EXPECT_EQ(two->button1()->y(), e.bottom - 20);
    // The prompt is centred in the content block below the title.
    const pb::Rect p = two->prompt()->getBounds(two->Msgbox.get());
    EXPECT_NEAR(p.x + p.width / 2, 0, 0.5);
    EXPECT_GT(p.y, t.y + t.height);
    EXPECT_LT(p.y + p.height, e.bottom);
}

TEST_F(clsMsgBoxTest, ContentInDisplayOrderAndTheCloseButtonAtTheTopRight) {
    // The age-gate look: the prompt, then the 1 x 40 picture below it.
    auto box = open("OkOnly", "gate", true, main->gc->messages_captcha);
    ASSERT_TRUE(box->Image);
    EXPECT_EQ(box->Image->bitmapData(), main->gc->messages_captcha->image_data);  // the look's very data
    const pb::Rect p = box->prompt()->getBounds(box->Msgbox.get());
    // The expected top of the picture is the prompt's bottom edge plus 4, give or take one pixel.
    EXPECT_NEAR(box->Image->y(), p.y + p.height + 2 + 2, 1);  // the prompt's padding, then the picture's
    const Edges e = edgesOf(*box);
    const auto& close = *box->cancelButton();
    // The close button is placed by its left edge, so its full width is taken off to make it end
    // flush with the background.
    EXPECT_EQ(close.x(), e.right - close.width());
    EXPECT_EQ(close.y(), e.top + 42);
}

TEST_F(clsMsgBoxTest, CallersContentIsDetachedNotDestroyed) {
    auto box = open("OkOnly");
    auto mine = pb::Sprite::create();
    mine->graphics().beginFill(0xFF0000);
    mine->graphics().drawRect(0, 0, 10, 10);
    // Put into the box by the caller, so closing the box may take this sprite off but must leave
    // its drawing intact.
    box->Msgbox->addChild(mine);
    auto look = main->gc->messages_captcha;
    auto gate = open("OkOnly", "gate", false, look);
    // The gate box was opened last and lies on top, so it has to be closed before the other box's
    // button can be tapped.
    tap(*gate->button1());
    tap(*box->button1());
    EXPECT_EQ(mine->parent(), nullptr);
    EXPECT_EQ(mine->graphics().bounds().width, 10);
    // The picture and the button bitmap belong to the looks, which later boxes use again; a box
    // that disposed of them on closing would leave those boxes without pictures.
    EXPECT_FALSE(look->image_data->disposed());
    EXPECT_EQ(look->image_data->height(), 40);
    EXPECT_FALSE(main->gc->msgboxDefaults->ok_bitmapData_s->disposed());
    auto again = open("OkOnly");
    // Adding the same sprite to a new box shows that it is still usable after the first one
    // closed.
    again->Msgbox->addChild(mine);
    EXPECT_EQ(mine->stage(), &host->stage());
}

TEST_F(clsMsgBoxTest, WithoutABackdropTapsOutsideTheBoxReachWhatIsBelow) {
    int below = 0;
    auto under = clsStandardButton::create(main.get(), "", main->gc->msgboxDefaults->ok_Settings,
                                           pb::BitmapData::create(60, 60), nullptr,
                                           [&](pb::MouseEvent*) { ++below; }, {.bMobileMode = true});
    under->setX(60);
    under->setY(60);
    main->addChild(under);
    // Here the backdrop takes the tap although the button lies outside the box itself. Hiding the
    // box must give the taps back, or the next check would not test the option.
    auto dimmed = open("OkOnly");
    tap({60, 60});
    EXPECT_EQ(below, 0);
    dimmed->Hide();
    auto clear = clsMsgBox::create(main.get(), {{"Prompt", "x"}}, main->gc->msgboxDefaults, "OkOnly", "clear",
                                   nullptr, {.showBackdrop = false});
    EXPECT_FALSE(clear->backdrop()->visible());
    tap({60, 60});
    EXPECT_EQ(below, 1);
}

TEST_F(clsMsgBoxTest, PopsInAlongItsCurveAndSettlesAtFullSize) {
    auto box = open("OkOnly");
    EXPECT_EQ(box->Msgbox->scaleX(), 1);  // full size at once
    // The scale at tick i is 1 + i * (6 - i) / 240: tick 1 gives 1 + 5/240 = 1.0208333, tick 3 the
    // peak of 1 + 9/240 = 1.0375, and tick 6 is back at 1. The seventh value checks that it stays
    // there.
    const double expected[] = {1.0208333, 1.0333333, 1.0375, 1.0333333, 1.0208333, 1, 1};
    for (double scale : expected) {
        // Each advance is meant to bring exactly one tick, so another step here would shift the
        // whole list.
        pb::Clock::advance(0.033);
        EXPECT_NEAR(box->Msgbox->scaleX(), scale, 1e-6);
        EXPECT_NEAR(box->Msgbox->scaleY(), scale, 1e-6);
    }
    EXPECT_EQ(box->backdrop()->scaleX(), 1);  // the backdrop is not scaled

    // Without pop-in steps the first tick only sets scale 1 and ends the timer.
    auto look = main->gc->msgboxDefaults->CloneMessageBoxDefaults();
    look->ScaleOnAppear_Steps = 0;
    auto flat = clsMsgBox::create(main.get(), {{"Prompt", "x"}}, look, "OkOnly", "flat");
    // Several ticks are run so that a timer still going after the first one would show up as a
    // changed scale.
    for (int i = 0; i < 3; ++i) {
        pb::Clock::advance(0.033);
        EXPECT_EQ(flat->Msgbox->scaleX(), 1);
    }
}
