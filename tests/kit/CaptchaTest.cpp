// The parental age gate on a started app: the year-of-birth rule, answers through the Ok
// button, Enter and the close button, the digits-only field, one gate at a time, the reused
// entry clip and the Android lift for the soft keyboard.
#include <ctime>
#include <string>
#include <vector>

#include "KitAppFixture.h"
#include "kit/Captcha.h"
#include "kit/DeviceInfo.h"
#include "platform/Clock.h"

namespace {

// tm_year counts from 1900, so 126 gives 2026. The gate judges an entry against the current year,
// so tests that go through Show() build their entries from this instead of fixed years.
int thisYear() {
    std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    return local.tm_year + 1900;
}

// One answer as the callback received it: {true, false} is passed, {false, false} is refused,
// {false, true} is closed without an answer. The defaulted comparison lets a single EXPECT_EQ
// check both flags.
struct Reply {
    bool passed, cancelled;
    bool operator==(const Reply&) const = default;
};

class CaptchaTest : public KitAppFixture {
protected:
    // The three limits are static, so a value changed by one test would reach the next. They go
    // back to 1900, 18 and 100, which the tests on submitted entries count on.
    void TearDown() override {
        Captcha::EarliestBirthYear = 1900;
        Captcha::MinimumAge = 18;
        Captcha::RefusalAge = 100;
        KitAppFixture::TearDown();
    }
    // The callback keeps a reference to the vector, not a copy, so the vector must outlive the
    // gate that holds the callback.
    Captcha::Callback recorder(std::vector<Reply>& into) {
        return [&into](bool passed, bool cancelled) { into.push_back({passed, cancelled}); };
    }
    // Focuses the field by pressing it and types.
    void type(const std::string& text) {
        auto field = Captcha::entryClip()->txtInput;
        // The middle of the field's own box, so the press lands on the field wherever the box
        // stands on the stage.
        const pb::Point p = at(*field, {field->boxWidth() / 2, field->boxHeight() / 2});
        tap(p);
        // A failed assertion here leaves only type(), before any text is sent. The calling test
        // then goes on and fails on its own checks.
        ASSERT_TRUE(field->hasFocus());
        host->text(text);
    }
    std::vector<Reply> replies;
};

}  // namespace

TEST_F(CaptchaTest, TheRuleTakesAYearLaterThanTheEarliestWithAnAgeFromTheMinimumUpToTheRefusal) {
    Captcha::EarliestBirthYear = 1930;
    Captcha::MinimumAge = 18;
    Captcha::RefusalAge = 90;
    // The year is passed in, so these cases do not depend on the clock. With the limits above, an
    // entry passes when 2026 minus it is at least 18 and below 90.
    const int year = 2026;
    const std::pair<const char*, bool> cases[] = {
        {"2008", true},   // exactly the minimum age
        {"2009", false},  // a year too young
        {"1937", true},   // one year below the refusal age
        {"1936", false},  // exactly the refusal age
        {"1931", false},  // refused by age before the earliest year matters
        {"2027", false},  // in the future
        {"", false},      // empty reads as 0
        {"0", false},     {"abc", false}, {"19x8", false}, {"1980.5x", false},
    };
    for (auto [entry, passes] : cases) EXPECT_EQ(Captcha::accepts(entry, year), passes) << entry;
    // The earliest year on its own: with a wide age range only years after it pass.
    Captcha::RefusalAge = 1000;
    // 1930 gives an age of 96, well inside 18 to 1000, so only the earliest year can refuse it.
    // The comparison is strict: 1930 itself fails and 1931 passes.
    EXPECT_FALSE(Captcha::accepts("1930", year));
    EXPECT_TRUE(Captcha::accepts("1931", year));
}

TEST_F(CaptchaTest, SubmittedEntriesAnswerWhetherTheyShowAnAdult) {
    struct Case {
        std::string entry;
        bool byEnter;
        Reply reply;
    };
    const int y = thisYear();
    // The ages 18 and 99 are the outermost that pass under the default limits, 17 and 100 the
    // first refused on either side. Both refusals and passes are submitted by Ok and by Enter.
    const Case cases[] = {
        {std::to_string(y - 18), false, {true, false}},  {std::to_string(y - 17), false, {false, false}},
        {std::to_string(y - 99), true, {true, false}},   {std::to_string(y - 100), true, {false, false}},
        {"", false, {false, false}},                     {std::to_string(y + 1), true, {false, false}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.entry + (c.byEnter ? " by Enter" : " by Ok"));
        // Emptied for each case, so the size check below counts the answers of this gate alone.
        replies.clear();
        Captcha::Show(recorder(replies));
        auto box = Captcha::box();
        ASSERT_TRUE(box);
        EXPECT_TRUE(main->Paused);
        EXPECT_EQ(box->Msgbox_Id, "Captcha");
        // An empty entry is not typed at all: the field stays as the gate opened it and Ok submits
        // that.
        if (!c.entry.empty()) type(c.entry);
        if (c.byEnter) host->key(pb::KeyboardEvent::ENTER);  // typed into the field, heard on the stage
        else tap(*box->button1());
        // Exactly one answer: a submit that also reported the closing of the box as a cancel would
        // give two.
        ASSERT_EQ(replies.size(), 1u);
        EXPECT_EQ(replies[0], c.reply);
        EXPECT_FALSE(Captcha::isOpen());
        EXPECT_TRUE(box->destroyed());
        EXPECT_FALSE(main->Paused);
    }
}

TEST_F(CaptchaTest, TheYearFieldHasTheKeysAsSoonAsTheGateOpens) {
    Captcha::Show(recorder(replies));
    ASSERT_TRUE(Captcha::entryClip());
    EXPECT_TRUE(Captcha::entryClip()->txtInput->hasFocus()) << "no press on the field first";
    // Text goes to whatever holds the focus, so this passes only if opening the gate focused the
    // field.
    host->text(std::to_string(thisYear() - 30));
    host->key(pb::KeyboardEvent::ENTER);
    ASSERT_EQ(replies.size(), 1u);
    EXPECT_EQ(replies[0], (Reply{true, false}));
}

TEST_F(CaptchaTest, TheCloseButtonCancelsWhateverTheFieldHolds) {
    Captcha::Show(recorder(replies));
    // An age of 30 would pass if submitted, so the reply {false, true} shows that closing never
    // judges the entry.
    type(std::to_string(thisYear() - 30));
    tap(*Captcha::box()->cancelButton());
    ASSERT_EQ(replies.size(), 1u);
    EXPECT_EQ(replies[0], (Reply{false, true}));
    EXPECT_FALSE(main->Paused);
}

TEST_F(CaptchaTest, TheGateShowsItsTextsAndTheFieldTakesOnlyFourDigits) {
    Captcha::Show(recorder(replies));
    auto box = Captcha::box();
    ASSERT_TRUE(box && box->title() && box->prompt());
    // Read from the app's strings, so a reworded title does not break the test.
    EXPECT_EQ(box->title()->text(), main->gStrings["Messages"]["Msgbox_Captcha"]["Title"].get<std::string>());
    EXPECT_FALSE(box->prompt()->text().empty());
    EXPECT_EQ(box->button1()->text(), "Ok");
    ASSERT_TRUE(box->cancelButton());
    // The entry clip sits on the look's anchor picture, above everything else in the box.
    const auto& clip = Captcha::entryClip();
    EXPECT_EQ(clip->parent(), box->Msgbox.get());
    // The last child index is the topmost one, so nothing in the box can cover the field.
    EXPECT_EQ(box->Msgbox->getChildIndex(clip), box->Msgbox->numChildren() - 1);
    EXPECT_EQ(clip->x(), box->Image->x());
    // The clip shares the picture's x but sits half its own height lower than the picture's y.
    EXPECT_EQ(clip->y(), box->Image->y() + clip->height() / 2);

    // Letters, the space, the minus and the point are dropped, leaving 1, 9, 8, 5, 7. The limit of
    // four then cuts the 7.
    type("1a9 -8.5x7");
    EXPECT_EQ(clip->txtInput->text(), "1985");
}

TEST_F(CaptchaTest, ANextGateReusesTheClipWithAnEmptyField) {
    Captcha::Show(recorder(replies));
    const auto clip = Captcha::entryClip();
    type("1984");
    tap(*Captcha::box()->cancelButton());
    EXPECT_EQ(clip->parent(), nullptr);  // detached with the box, not destroyed
    // Closing leaves the old text in place, so it is the next Show() that has to empty the field.
    EXPECT_EQ(clip->txtInput->text(), "1984");

    Captcha::Show(recorder(replies));
    EXPECT_EQ(Captcha::entryClip(), clip);
    EXPECT_EQ(clip->txtInput->text(), "");
    EXPECT_EQ(clip->parent(), Captcha::box()->Msgbox.get());
}

TEST_F(CaptchaTest, ASecondShowWhileAGateIsOpenDoesNotTakeTheFirstCallersAnswer) {
    std::vector<Reply> first, second;
    Captcha::Show(recorder(first));
    auto box = Captcha::box();
    // The second caller is answered at once, inside Show(), so it is not left waiting for a gate
    // that will not open.
    Captcha::Show(recorder(second));
    EXPECT_TRUE(traced("Captcha.Show() while a gate is open: answered as cancelled"));
    ASSERT_EQ(second.size(), 1u);
    EXPECT_EQ(second[0], (Reply{false, true}));
    EXPECT_EQ(Captcha::box(), box);  // the open gate stays as it was
    EXPECT_EQ(main->Modal.size(), 1u);

    type(std::to_string(thisYear() - 40));
    tap(*box->button1());
    ASSERT_EQ(first.size(), 1u);
    EXPECT_EQ(first[0], (Reply{true, false}));
    // Still one: finishing the open gate answers its own caller and does not reach the second one
    // again.
    EXPECT_EQ(second.size(), 1u);
    EXPECT_FALSE(main->Paused);
}

// Without a callback nobody could receive the answer, so the app must be neither paused nor given
// a modal box.
TEST_F(CaptchaTest, ANullCallbackIsLoggedAndOpensNothing) {
    Captcha::Show(nullptr);
    EXPECT_TRUE(traced("Null callback in Captcha.Show()"));
    EXPECT_FALSE(Captcha::isOpen());
    EXPECT_FALSE(main->Paused);
    EXPECT_TRUE(main->Modal.empty());
}

TEST_F(CaptchaTest, ACallerMayOpenTheNextGateFromItsAnswer) {
    std::vector<Reply> later;
    Captcha::Show([&](bool passed, bool cancelled) {
        replies.push_back({passed, cancelled});
        // Show() runs here inside the first gate's answer. The first gate must already count as
        // closed by then, or this call would be answered as cancelled like any second Show().
        Captcha::Show(recorder(later));
    });
    auto firstBox = Captcha::box();
    tap(*firstBox->cancelButton());
    ASSERT_EQ(replies.size(), 1u);
    auto secondBox = Captcha::box();
    ASSERT_TRUE(secondBox);
    EXPECT_NE(secondBox, firstBox);
    EXPECT_TRUE(main->Paused);  // never unpaused between the two
    // Both gates share the one entry clip. Closing the first box must not detach it after the
    // second has taken it.
    EXPECT_EQ(Captcha::entryClip()->parent(), secondBox->Msgbox.get());
    type(std::to_string(thisYear() - 50));
    host->key(pb::KeyboardEvent::ENTER);
    ASSERT_EQ(later.size(), 1u);
    EXPECT_EQ(later[0], (Reply{true, false}));
}

TEST_F(CaptchaTest, OnAndroidTheBoxRisesWhileTheSoftKeyboardIsUp) {
    for (uint32_t platform : {DeviceInfo::PLATFORM_ANDROID, DeviceInfo::PLATFORM_IOS, DeviceInfo::PLATFORM_DESKTOP}) {
        SCOPED_TRACE(platform);
        DeviceInfo::platform = platform;
        Captcha::Show(recorder(replies));
        auto box = Captcha::box();
        // The resting height, read before any keyboard event; the later checks compare with it.
        const double y = box->Msgbox->y();
        auto field = Captcha::entryClip()->txtInput;
        pb::Event up(Captcha::SOFT_KEYBOARD_ACTIVATE);
        field->dispatchEvent(up);
        // Smaller y is higher on the stage: Android lifts the box by 200, the other two platforms
        // leave it where it was.
        EXPECT_EQ(box->Msgbox->y(), platform == DeviceInfo::PLATFORM_ANDROID ? y - 200 : y);
        pb::Event down(Captcha::SOFT_KEYBOARD_DEACTIVATE);
        field->dispatchEvent(down);
        EXPECT_EQ(box->Msgbox->y(), y);
        // The field is focused before the lift, so that setFocus(false) below is a real loss of
        // focus.
        field->setFocus(true);
        field->dispatchEvent(up);
        field->setFocus(false);  // focus out brings it back too
        EXPECT_EQ(box->Msgbox->y(), y);
        box->Hide();
        // The field belongs to the reused clip and outlives the box, so a keyboard event can still
        // arrive after Hide().
        field->dispatchEvent(up);  // no gate open: nothing to move
        EXPECT_FALSE(Captcha::isOpen());
    }
}

TEST_F(CaptchaTest, TakingTheFocusSelectsTheWholeEntryAMomentLater) {
    Captcha::Show(recorder(replies));
    type("1984");
    auto field = Captcha::entryClip()->txtInput;
    field->setFocus(false);
    // Puts the caret behind the last digit with nothing selected, so a later selection from 0 to 4
    // can only come from taking the focus.
    field->setSelection(4, 4);
    field->setFocus(true);
    // Unchanged right after the focus: the selection is delayed, and is due by the time the clock
    // has moved 0.11 s.
    EXPECT_EQ(field->selectionBeginIndex(), 4);
    pb::Clock::advance(0.11);
    EXPECT_EQ(field->selectionBeginIndex(), 0);
    EXPECT_EQ(field->selectionEndIndex(), 4);
}
