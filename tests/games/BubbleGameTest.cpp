// The bubble game on the second sample data folder, opened the way the games menu opens it: whole
// games scripted to the summary with wrong answers, the pause under a modal screen, and the
// mended faults (presses under a modal screen, an intro that fails to load, a short word list,
// sounds on the sound-effects bus).
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "core/App.h"
#include "core/EntryObject.h"
#include "games/BubbleGame/BubbleGame.h"
#include "kit/clsSupport.h"
#include "platform/AudioDevice.h"
#include "platform/Files.h"
#include "platform/FrameQueue.h"
#include "shell/BookApp.h"
#include "shell/clsMain.h"
#include "shell/clsPages.h"
#include "support/HeadlessAppFixture.h"

namespace {

// The game with an intro file that does not exist.
struct NoIntroGame : BubbleGame {
    NoIntroGame() { sndIntro = std::make_shared<SoundEx>("Intro", "_data/sounds/games/Dressup/none.mp3", App::soundVolume); }
};
// The game with a list of two words, shorter than the game.
struct ShortListGame : BubbleGame {
    ShortListGame() { sightWords = {"Go", "Sun"}; }
};

class BubbleGameTest : public HeadlessAppFixture {
protected:
    void SetUp() override {
        HeadlessAppFixture::SetUp();
        useDataFolder("_data_extra");
        // No device: sounds play silently on app time, so every step lands on a known frame.
        audioEnv.emplace("SDL_AUDIODRIVER", "nonexistent");
        pb::AudioDevice::shutdown();
    }
    void TearDown() override {
        if (HasFailure())
            for (const auto& line : trace) std::printf("log: %s\n", line.c_str());
        clsSupport::setRandomSource({});
        HeadlessAppFixture::TearDown();
    }

    /// The app as it ships on the second folder, on to its main menu, then the game as the games
    /// menu opens it (the test's own classes by the same way).
    template <class Game = BubbleGame>
    void open(int from = int(ZND_BookPage::FROM_ARCADE_MENU), bool slow = false) {
        main = BookApp::start(host.stage());
        ASSERT_TRUE(runToMainMenu());
        EntryObject::isSlow = slow;  // the start-up's device check set it; the game reads it when made
        main->FadeToPage(clsPages::classOf<Game>(), from);
        ASSERT_TRUE(stepUntil([&] { return game() && game()->isRunning() && !main->cPages->Fading; }, 300));
    }
    BubbleGame* game() const {
        return main && main->cPages ? dynamic_cast<BubbleGame*>(main->cPages->CurrentPage.get()) : nullptr;
    }
    BubbleGame::SelectionBubble* bubble(bool right) {
        for (auto& b : game()->Selection_Bubbles)
            if (b.isRight == right) return &b;
        return nullptr;
    }
    /// Waits for the next word and for its bubbles to stand at the top of their rise.
    void untilBubblesUp() {
        ASSERT_TRUE(stepUntil([&] { return game()->Game_Phase == "Select_Letter"; }, 400)) << game()->Game_Phase;
        ASSERT_EQ(game()->Selection_Bubbles.size(), 3u);
        ASSERT_TRUE(stepUntil([&] { return game()->Selection_Bubbles[0].container->y() == 500; }, 60));
    }
    size_t count(const std::string& sound) const {
        return size_t(std::count(game()->playedSounds.begin(), game()->playedSounds.end(), sound));
    }

};

}  // namespace

TEST_F(BubbleGameTest, FifteenWordsWithWrongAnswersPlayToTheSummaryWhichLeadsBack) {
    open();
    const int words = BubbleGame::WORDS_PER_GAME;
    std::set<std::string> seen;
    for (int round = 0; round < words; ++round) {
        untilBubblesUp();
        auto& w = game()->AwnserWord;
        const std::string word = w.word;
        seen.insert(word);
        ASSERT_GE(w.blankIndex, 0);
        ASSERT_EQ(w.holders.size(), word.size() + 1) << "a holder per letter and the underscore";
        EXPECT_FALSE(w.holders[size_t(w.blankIndex)]->visible()) << "the blank's letter waits hidden";
        EXPECT_EQ(w.holders.back()->x(), w.blankPosition.x) << "the underscore stands in the gap";
        EXPECT_EQ(w.missing, std::string(1, char(std::tolower(word[size_t(w.blankIndex)]))));
        // The clue shows the whole word; one bubble carries the missing letter, two others do not
        // (never "a", never the missing letter itself).
        EXPECT_GT(game()->Clue_Word->numChildren(), 0);
        int right = 0;
        for (auto& b : game()->Selection_Bubbles) {
            right += b.isRight;
            if (b.isRight) EXPECT_EQ(b.letterText, w.missing);
            else EXPECT_TRUE(b.letterText != w.missing && b.letterText != "a") << b.letterText;
        }
        ASSERT_EQ(right, 1);
        EXPECT_EQ(count("Dressup/Words/" + [&] { std::string u = word; for (auto& c : u) c = char(std::toupper(c)); return u; }() + ".mp3"), 1u);

        auto* wrong = bubble(false);
        if (round < 3) {
            // A wrong bubble: its sound, a shrink and the way back; the word waits, and the same
            // bubble can be tried again once its letter is back at full size.
            const size_t misses = count("Dressup/wrong bubble.mp3");
            tap(*wrong->container);
            EXPECT_EQ(wrong->state, 4);
            EXPECT_EQ(count("Dressup/wrong bubble.mp3"), misses + 1);
            ASSERT_TRUE(stepUntil([&] { return wrong->state == 6; }, 30));
            EXPECT_FALSE(game()->Bubble_Particles.empty()) << "small bubbles trail the shrinking letter";
            EXPECT_NEAR(wrong->letter->scaleX(), 0.8, 1e-9);
            ASSERT_TRUE(stepUntil([&] { return wrong->state == 1; }, 30)) << "the wrong bubble is stuck";
            EXPECT_EQ(wrong->letter->scaleX(), 1);
            EXPECT_EQ(game()->Game_Phase, "Select_Letter");
            tap(*wrong->container);
            EXPECT_EQ(count("Dressup/wrong bubble.mp3"), misses + 2);
            ASSERT_TRUE(stepUntil([&] { return wrong->state == 1; }, 60));
        }
        auto* hit = bubble(true);
        tap(*hit->container);
        ASSERT_EQ(hit->state, 3);
        host.step(4);
        EXPECT_EQ(hit->state, 7) << "three pop frames, then the letter flies";
        EXPECT_FALSE(w.holders.back()->visible()) << "the underscore goes as the letter flies";
        host.step();
        EXPECT_EQ(wrong->state, 8) << "the other bubbles pop";
        ASSERT_TRUE(stepUntil([&] { return game()->Game_Phase == "Letters_Unique"; }, 40));
        for (size_t i = 0; i < word.size(); ++i) EXPECT_TRUE(w.holders[i]->visible());
        // Spelled in steps of 24 frames, then the word once more.
        const size_t lettersBefore = game()->playedSounds.size();
        for (size_t i = 0; i < word.size(); ++i) {
            host.step(24);
            ASSERT_EQ(game()->playedSounds.size(), lettersBefore + i + 1) << "letter " << i << " of " << word;
            EXPECT_EQ(game()->playedSounds.back(), "Dressup/Letters/" + std::string(1, char(std::toupper(word[i]))) + ".mp3");
        }
        host.step(24);
        EXPECT_EQ(game()->Game_Phase, "Idle");
        ASSERT_TRUE(stepUntil([&] { return game()->currentRound == round + 1; }, 120)) << "the word was not cleared";
        ASSERT_TRUE(game()->prog);
        EXPECT_NEAR(game()->prog->scale(), double(round + 1) / words, 1e-12);
    }
    EXPECT_EQ(seen.size(), size_t(words)) << "no word twice";
    for (const auto& word : seen)
        EXPECT_NE(std::find(BubbleGame::sightWordList().begin(), BubbleGame::sightWordList().end(), word),
                  BubbleGame::sightWordList().end());

    EXPECT_EQ(game()->Game_Phase, "Game_Over");
    EXPECT_TRUE(game()->finale->visible());
    EXPECT_EQ(game()->dancers.size(), 5u);
    ASSERT_TRUE(stepInRealTimeUntil([&] { return game()->summary && game()->summary->messageButton; }, 10))
        << "no summary after the finale";
    EXPECT_EQ(game()->getChildIndex(game()->summary), game()->numChildren() - 1) << "the summary on top";
    // Opened from the games menu with the main menu behind it: the line leads back there.
    tap(*game()->summary->messageButton);
    EXPECT_TRUE(game()->summary->left());
    ASSERT_TRUE(stepUntil([&] { return main->CurrentPage == -1 && !game(); }, 200)) << "did not return to the menu";
}

TEST_F(BubbleGameTest, AModalScreenHoldsTheGameAndItsPressesAreRefused) {
    open();
    untilBubblesUp();
    auto* hit = bubble(true);
    auto* wrong = bubble(false);
    tap(*hit->container);
    ASSERT_EQ(hit->state, 3);
    auto screen = pb::Sprite::create();
    main->pushModal(screen);
    host.step();
    EXPECT_TRUE(game()->isPaused());
    const int pops = hit->popCounter;
    const size_t sounds = game()->playedSounds.size();
    // Under the modal screen the bubbles wait, and a press on a bubble reaches nothing.
    tap(*wrong->container);
    host.step(20);
    EXPECT_EQ(wrong->state, 1);
    EXPECT_EQ(hit->state, 3);
    EXPECT_EQ(hit->popCounter, pops);
    EXPECT_EQ(game()->playedSounds.size(), sounds) << "no sound for a refused press";
    main->popModal(screen.get());
    ASSERT_TRUE(stepUntil([&] { return hit->state == 9; }, 10)) << "the game did not go on after the pause";
    EXPECT_FALSE(game()->isPaused());
    ASSERT_TRUE(stepUntil([&] { return game()->Game_Phase == "Letters_Unique"; }, 40));
}

TEST_F(BubbleGameTest, SoundsFollowTheSoundEffectsVolumeAndGoQuietOnDeactivation) {
    open();
    untilBubblesUp();
    tap(*bubble(false)->container);
    const SoundEx* wrong = game()->soundOf("Dressup/wrong bubble.mp3");
    ASSERT_TRUE(wrong);
    EXPECT_EQ(wrong->bus(), App::soundVolume);
    ASSERT_TRUE(stepUntil([&] { return wrong->channel != nullptr; }, 30));
    EXPECT_NEAR(wrong->channel->volume(), App::soundVolume->volume(), 1e-9);
    host.deactivate();
    EXPECT_EQ(wrong->channel->volume(), 0) << "the game's sound goes quiet with the app";
    EXPECT_EQ(game()->sndIntro->bus(), App::soundVolume);
    EXPECT_EQ(game()->sndPraise->bus(), App::soundVolume);
}

TEST_F(BubbleGameTest, AnIntroThatFailsToLoadStillStartsTheGame) {
    open<NoIntroGame>();
    ASSERT_TRUE(stepUntil([&] { return game()->Game_Phase == "Select_Letter"; }, 120)) << game()->Game_Phase;
    EXPECT_GE(tracedAt("SoundEx: sound 'Intro' could not be loaded"), 0);
}

TEST_F(BubbleGameTest, AWordListShorterThanTheGameEndsItWhenItRunsOut) {
    open<ShortListGame>();
    for (int round = 0; round < 2; ++round) {
        untilBubblesUp();
        tap(*bubble(true)->container);
        ASSERT_TRUE(stepUntil([&] { return game()->currentRound == round + 1; }, 400));
    }
    host.step(2);
    EXPECT_EQ(game()->Game_Phase, "Game_Over");
    EXPECT_TRUE(game()->finale->visible());
    EXPECT_GE(tracedAt("BubbleGame: no words left after 2"), 0);
}

TEST_F(BubbleGameTest, OnASlowDeviceTheBackgroundIsStillsAndNothingTrailsOrDances) {
    open(int(ZND_BookPage::FROM_ARCADE_MENU), true);
    EntryObject::isSlow = false;  // the game took it at its construction
    auto holder = [&](const char* name) {
        return std::dynamic_pointer_cast<pb::DisplayObjectContainer>(game()->scene_mc->getChildByName(name));
    };
    untilBubblesUp();
    EXPECT_EQ(holder("Sheet_Water")->numChildren(), 0);
    for (const char* name : {"Sheet_Mossup", "Sheet_Pounder", "Sheet_Zev"})
        EXPECT_GT(holder(name)->numChildren(), 0) << name << " shows its still";
    EXPECT_TRUE(game()->dancers.empty());
    tap(*bubble(false)->container);
    host.step(5);
    EXPECT_TRUE(game()->Bubble_Particles.empty()) << "no small bubbles on a slow device";
}
