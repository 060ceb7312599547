// The options dialog on the sample data: layout from the options, sliders that move their buses
// live, the check box, closing (saving, options-changed list, pause, the closing release kept
// from everything else), a failed background and the hidden label sequences.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>

#include "../shell/ShellFixture.h"
#include "asData/GlobalData.h"
#include "kit/clsOptionsDialog.h"
#include "platform/HeadlessHost.h"
#include "shell/clsMain.h"
#include "sound/SoundEx.h"

using pb::HeadlessHost;

namespace {

// Runs a real clsMain on a headless host, so the tests work through pointer events and frames, not
// through the dialog's internals. Nothing moves on between calls to the host: whatever waits for a
// load or a frame needs host->step() before it can be checked.
class OptionsDialogTest : public ShellFixture {
protected:
    // The host has to come before clsMain, which is created on the host's stage, and GlobalData is
    // reset first so that its Init loads from a clean state.
    void SetUp() override {
        ShellFixture::SetUp();
        GlobalData::Reset();
        host = std::make_unique<HeadlessHost>(1024, 768);  // screen pixels are stage units
        clsMain::Services services;
        services.loadResources = GlobalData::Init;
        main = clsMain::create(host->stage(), services);
        // Start-up is spread over frames and counts as finished once gc is set. The limit of 400
        // frames turns a stalled start into a failed assertion instead of an endless loop.
        for (int i = 0; i < 400 && !main->gc; ++i) host->step();
        ASSERT_TRUE(main->gc) << "start-up did not finish";
    }
    // Goes backwards through SetUp: the dialog goes while its app still exists, the app leaves the
    // stage before its last reference here is dropped, and the host that owns the stage goes after
    // both. googletest also calls this when the assertion in SetUp fails.
    void TearDown() override {
        main->destroyOptions();
        host->stage().removeChild(main);
        main.reset();
        host.reset();
        GlobalData::Reset();
        ShellFixture::TearDown();
    }

    // Opens the dialog and steps until its background is in.
    std::shared_ptr<clsOptionsDialog> open() {
        main->showOptions();
        auto dialog = main->cOptionsDialog;
        for (int i = 0; i < 100 && dialog && !dialog->isShown(); ++i) host->step();
        // An ASSERT macro returns without a value and so can't be used in a function that returns
        // one. Callers therefore check the returned pointer with ASSERT_TRUE themselves.
        EXPECT_TRUE(dialog && dialog->isShown()) << "the dialog was not built";
        return dialog;
    }
    pb::Point centreOf(const pb::DisplayObjectPtr& object) const {
        // Bounds are asked for in stage coordinates, because the host takes its pointer positions
        // there; an object's own x and y are relative to its parent.
        pb::Rect r = object->getBounds(&host->stage());
        return {r.x + r.width / 2, r.y + r.height / 2};
    }
    void tap(const pb::DisplayObjectPtr& object) {
        pb::Point p = centreOf(object);
        host->press(p.x, p.y);
        host->release(p.x, p.y);
        // One frame follows the release so that work left to the next frame is done before the
        // caller checks.
        host->step();
    }

    std::unique_ptr<HeadlessHost> host;
    std::shared_ptr<clsMain> main;
};

}  // namespace

TEST_F(OptionsDialogTest, OpensModalWithTheThumbsAtTheSavedVolumes) {
    clsOptions::musicVolume = 0.125;  // the default
    clsOptions::soundVolume = 0.25;
    clsOptions::voiceVolume = 2;
    // The options must be set before this call, since the thumbs are placed from them while the
    // dialog is built.
    auto dialog = open();
    ASSERT_TRUE(dialog);
    EXPECT_TRUE(main->Paused);
    ASSERT_EQ(main->Modal.size(), 1u);
    EXPECT_EQ(main->Modal[0], dialog);
    EXPECT_EQ(dialog->parent(), main.get());

    const double left = dialog->Background->x();
    EXPECT_EQ(left, 512 - dialog->Background->width() / 2);
    // The stage centre is (512, 384), half of 1024 x 768. The background is centred across but
    // sits 70 units above the middle.
    EXPECT_EQ(dialog->Background->y(), 384 - dialog->Background->height() / 2 - 70);
    EXPECT_DOUBLE_EQ(dialog->MusicSlider->x() - left, 320);  // 203 + 468 * 0.25
    // The track runs from 203 to 671, a length of 468. Sounds go up to 0.5, so 0.25 is half way:
    // 203 + 234 = 437. Voice goes up to 2, so its saved 2 puts the thumb at the right end, 671.
    EXPECT_DOUBLE_EQ(dialog->SoundsSlider->x() - left, 203 + 234);
    EXPECT_DOUBLE_EQ(dialog->VoiceSlider->x() - left, 671);
    EXPECT_EQ(dialog->MusicSlider->y() - dialog->Background->y(), 143);
    EXPECT_EQ(dialog->txtTitle->text(), "Options");
    EXPECT_EQ(dialog->txtSounds->text(), "Sounds");
    EXPECT_EQ(dialog->btnClose->text(), "Close");
    EXPECT_DOUBLE_EQ(dialog->MouseIntercept->width(), clsMain::APP_WIDTH);
    EXPECT_DOUBLE_EQ(dialog->MouseIntercept->alpha(), 0.25);
}

TEST_F(OptionsDialogTest, HeldThumbsSetTheirOptionAndBusEveryFrameAndPlayingSoundsFollow) {
    SoundEx music("music", "_data/sounds/music/IntroTheme.mp3", App::musicVolume, true, {}, true);
    SoundEx click("click", "_data/sounds/interface/Wobble.mp3", App::soundVolume, true, {}, true);
    // A sound gets its channel some frames after it is created, and there is no volume to read
    // before that.
    for (int i = 0; i < 100 && !(music.channel && click.channel); ++i) host->step();
    ASSERT_TRUE(music.channel && click.channel) << "the sounds did not start";
    const double clickVolume = click.channel->volume();

    auto dialog = open();
    ASSERT_TRUE(dialog);
    struct Case {
        const char* name;
        pb::SpritePtr thumb;
        double max;
        double* option;
        std::shared_ptr<clsSoundTransformEX> bus;
    };
    // Each row ties a thumb to the option and the bus it must drive. The voice range ends at 2,
    // four times that of the other two, so the same thumb position stands for different volumes.
    const Case cases[] = {
        {"music", dialog->MusicSlider, 0.5, &clsOptions::musicVolume, App::musicVolume},
        {"sounds", dialog->SoundsSlider, 0.5, &clsOptions::soundVolume, App::soundVolume},
        {"voice", dialog->VoiceSlider, 2, &clsOptions::voiceVolume, App::voiceVolume},
    };
    const double left = dialog->Background->x(), y0 = 0;
    (void)y0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const pb::Point at{c.thumb->x(), c.thumb->y()};
        host->press(at.x, at.y);
        // 117 is a quarter of the 468 unit track, so the music option should become 0.5 / 4 =
        // 0.125 and the voice option 2 / 4 = 0.5.
        host->move(left + 203 + 117, at.y);  // a quarter of the way
        // A held thumb is read once a frame, so each move needs a step before option, bus and
        // thumb agree with the pointer.
        host->step();
        EXPECT_DOUBLE_EQ(c.thumb->x(), left + 320);
        EXPECT_DOUBLE_EQ(*c.option, c.max / 4);
        EXPECT_DOUBLE_EQ(c.bus->volume(), c.max / 4);
        host->move(left + 2000, at.y);  // past the right end
        host->step();
        EXPECT_DOUBLE_EQ(c.thumb->x(), left + 671);
        // At the ends the option is compared exactly: the position is clamped to the track, and
        // the result must be the full maximum or a plain zero, without a rounding remainder.
        EXPECT_EQ(*c.option, c.max);
        host->move(-500, at.y);  // past the left end
        host->step();
        EXPECT_DOUBLE_EQ(c.thumb->x(), left + 203);
        EXPECT_EQ(*c.option, 0);
        EXPECT_EQ(c.bus->volume(), 0);
        // Leaves the thumb at a value between the ends, (400 - 203) / 468 of the maximum or about
        // 0.21 for music, so that a later unwanted change would show.
        host->move(left + 400, at.y);
        host->step();
        // A release anywhere ends the hold; the thumb then stays put.
        host->release(5, 5);
        const double kept = *c.option;
        host->move(left + 600, at.y);
        host->step();
        EXPECT_EQ(*c.option, kept);
        EXPECT_DOUBLE_EQ(c.thumb->x(), left + 400);
    }
    // The playing music followed its bus; the effect sound only its own bus.
    EXPECT_DOUBLE_EQ(music.channel->volume(), App::musicVolume->volume());
    EXPECT_DOUBLE_EQ(click.channel->volume(), App::soundVolume->volume());
    // Rules out that channel and bus agree merely because neither of them ever moved.
    EXPECT_NE(click.channel->volume(), clickVolume);
}

TEST_F(OptionsDialogTest, CloseSavesRunsTheOptionsChangedListAndKeepsTheReleaseFromTheShell) {
    auto dialog = open();
    ASSERT_TRUE(dialog);
    int changed = 0, stageReleases = 0;
    // Both listeners are added after the dialog has opened, so their counts cover the closing tap
    // alone. The address of the counter serves as the key of the entry.
    main->addOptionsChanged(&changed, [&] { ++changed; });
    main->addStageMouseUp(&stageReleases, [&](pb::MouseEvent&) { ++stageReleases; });
    clsOptions::musicVolume = 0.375;  // as a slider would leave it

    tap(dialog->btnClose);
    EXPECT_EQ(changed, 1);
    EXPECT_EQ(stageReleases, 0);
    EXPECT_TRUE(main->Modal.empty());
    EXPECT_FALSE(main->Paused);
    EXPECT_FALSE(main->cOptionsDialog);
    // The local pointer keeps the closed dialog alive after clsMain has dropped its own, which is
    // what allows this check.
    EXPECT_EQ(dialog->parent(), nullptr);
    // Closing also clears the letters collected for the hidden sequences, so none carry over to
    // the next opening.
    EXPECT_EQ(SequenceTracker::count(), 0u);
    // Saved options may still be waiting to be written; flush puts them into the file before it is
    // read back.
    ASSERT_TRUE(clsOptions::flush());
    const std::string saved = *pb::Files::readText(pb::Files::Root::Storage, clsOptions::fileName);
    EXPECT_NE(saved.find("<musicVolume>0.375</musicVolume>"), std::string::npos) << saved;

    // Later releases reach the shell again; a new opening makes a new dialog.
    host->press(5, 5);
    host->release(5, 5);
    EXPECT_EQ(stageReleases, 1);
    auto second = open();
    // The first dialog is still held here, so its address can't be reused and two different
    // pointers do mean two dialogs.
    EXPECT_NE(second, dialog);
}

TEST_F(OptionsDialogTest, ClosingAboveAnotherModalScreenLeavesTheAppPaused) {
    auto below = pb::Sprite::create();
    // With this entry the list holds two screens once the dialog is open. Hide takes out its own,
    // and the pause lasts as long as one remains.
    main->pushModal(below);
    auto dialog = open();
    ASSERT_TRUE(dialog);
    dialog->Hide();
    EXPECT_TRUE(main->Paused);
    ASSERT_EQ(main->Modal.size(), 1u);
    EXPECT_EQ(main->Modal[0], below);
}

TEST_F(OptionsDialogTest, CheckBoxFlipsTheFlagAndSavesAtOnceEvenWhileInvisible) {
    clsOptions::showMoreApps = false;
    auto dialog = open();
    ASSERT_TRUE(dialog);
    EXPECT_EQ(dialog->btnShowMore->alpha(), 0);
    // At alpha 0 the check box draws nothing, yet it must still take the tap, or the option could
    // never be switched on from here.
    tap(dialog->btnShowMore);
    EXPECT_TRUE(clsOptions::showMoreApps);
    EXPECT_EQ(dialog->btnShowMore->alpha(), 1);
    // The dialog is still open at this point, so the new value can't have come from the save on
    // closing.
    ASSERT_TRUE(clsOptions::flush());
    std::string saved = *pb::Files::readText(pb::Files::Root::Storage, clsOptions::fileName);
    EXPECT_NE(saved.find("<showMoreApps>1</showMoreApps>"), std::string::npos) << saved;
    tap(dialog->btnShowMore);
    EXPECT_FALSE(clsOptions::showMoreApps);
    ASSERT_TRUE(clsOptions::flush());
    saved = *pb::Files::readText(pb::Files::Root::Storage, clsOptions::fileName);
    EXPECT_NE(saved.find("<showMoreApps>0</showMoreApps>"), std::string::npos) << saved;
    EXPECT_TRUE(dialog->isShown());
}

TEST_F(OptionsDialogTest, RepeatedShowBuildsOnceAndAFailedBackgroundShowsNothingUntilTheNextTry) {
    main->showOptions();
    main->showOptions();  // while the background loads
    auto dialog = main->cOptionsDialog;
    for (int i = 0; i < 100 && !dialog->isShown(); ++i) host->step();
    main->showOptions();  // while shown
    host->step();
    EXPECT_EQ(main->Modal.size(), 1u);
    dialog->Hide();
    EXPECT_FALSE(main->Paused);

    pugi::xml_node background = GlobalData::appXML.child("Options").child("Background");
    // Copied into a string because pugixml returns a pointer into the node's own text, which the
    // next set() replaces.
    const std::string shipped = background.text().get();
    background.text().set("images/global/no-such-picture.png");
    main->showOptions();
    auto failed = main->cOptionsDialog;
    // Gives the load enough frames to fail. Until a background has arrived the dialog must neither
    // pause the app nor enter the modal list, otherwise the player would be stuck behind nothing.
    host->step(10);
    EXPECT_FALSE(failed->isShown());
    EXPECT_FALSE(main->Paused);
    EXPECT_TRUE(main->Modal.empty());
    EXPECT_GE(tracedAt("Options dialog: background '_data/images/global/no-such-picture.png' could not be loaded"), 0);
    background.text().set(shipped.c_str());
    main->showOptions();  // the same dialog tries again
    // A failed dialog stays in cOptionsDialog and is used again, whereas one that was closed is
    // replaced by a new object.
    EXPECT_EQ(main->cOptionsDialog, failed);
    for (int i = 0; i < 100 && !failed->isShown(); ++i) host->step();
    EXPECT_TRUE(failed->isShown());
    EXPECT_EQ(main->Modal.size(), 1u);
}

TEST_F(OptionsDialogTest, LabelTapsRunTheHiddenSequencesCountingOnlyThisOpening) {
    // The shell's own bar when it has one, else a stand-in under the bar's name.
    pb::DisplayObjectPtr bar = main->getChildByName("cNavBar");
    if (!bar) {
        bar = pb::Sprite::create();
        bar->setName("cNavBar");
        main->addChild(bar);
    }
    bar->setAlpha(1);
    // The last sequence deletes this stored file, so it has to exist first for the final check to
    // mean anything.
    ASSERT_TRUE(pb::Files::writeText("moreapps_en.xml", "<Apps/>"));

    SequenceTracker::CheckSequence("b");  // before the dialog opens: does not count
    auto dialog = open();
    ASSERT_TRUE(dialog);
    auto letter = [&](char l) {
        // Every letter other than a or b taps the voice label, so the strings below should use
        // just a, b and c.
        tap(l == 'a' ? dialog->txtMusic : l == 'b' ? dialog->txtSounds : dialog->txtVoice);
    };
    auto enter = [&](const std::string& letters) {
        for (char l : letters) letter(l);
    };

    const char* report = "Remaining references in the MemoryTracker:";
    enter("cbcb");  // with the earlier "b" this would spell "bcbcb"
    host->step(3);
    EXPECT_LT(tracedAt(report), 0);
    // Together with the four taps before, the letters now read "cbcbbcbcb". The last five count,
    // so a sequence is found even when it doesn't start on a multiple of five.
    enter("bcbcb");  // the memory report, a frame and 40 ms later
    // The taps are cleared as soon as a sequence matches, before its delayed report appears.
    EXPECT_EQ(SequenceTracker::taps(), "");
    host->step(3);
    EXPECT_GE(tracedAt(report), 0);

    enter("cbccb");
    EXPECT_EQ(main->stats->parent(), main.get());
    // This sequence is a toggle: the bar's alpha goes from 1 to 0 here and back to 1 when it is
    // entered again.
    enter("abbcc");
    EXPECT_EQ(bar->alpha(), 0);
    enter("abbcc");
    EXPECT_EQ(bar->alpha(), 1);
    enter("acbcc");
    EXPECT_TRUE(Console::window()->visible());

    enter("ccba");
    EXPECT_EQ(SequenceTracker::taps(), "ccba");
    letter('b');  // "ccbab": nothing but the taps cleared
    EXPECT_EQ(SequenceTracker::taps(), "");
    EXPECT_EQ(bar->alpha(), 1);

    enter("babab");
    EXPECT_GE(tracedAt("Dumping local moreapps xml"), 0);
    EXPECT_FALSE(pb::Files::exists(pb::Files::Root::Storage, "moreapps_en.xml"));
}
