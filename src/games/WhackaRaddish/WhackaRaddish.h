// The whack-a-radish counting game: radishes and decoys come up out of nine holes, each radish
// struck is flung away and counted aloud up to twenty, then the celebration and the summary.
#pragma once
#include <array>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "anim/TapSpritesheet.h"
#include "book/ZND_BookPage.h"
#include "games/clsGameFinale.h"
#include "games/clsGameIntroText.h"
#include "games/clsGames_EndOfLevelSummary.h"
#include "kit/clsTimerEX.h"
#include "kit/clsTitleBar.h"
#include "platform/Event.h"
#include "platform/LifeToken.h"
#include "platform/LoaderQueue.h"
#include "platform/MovieClip.h"
#include "platform/Tween.h"
#include "sound/SoundEx.h"

/// Scene "scenes/pages/WhackaRaddish.xml" at the page origin: in scene_mc the holders "BG",
/// "holeOL1" to "holeOL3", the clips Raddish_<n> and Popper_<n> (n = 1 to 9; each rests on frame 1,
/// the empty hole, has a label "start" and an "actor" child; a radish can be struck from frame 12,
/// and on frame 64 the game sends a clip back to frame 1), "Impact", "Whack_a_Radish_Scale",
/// "Whack_a_Radish_Counter", "Whack_a_Radish_Counter2" and "Dancers_MC" with Dancer1_MC to
/// Dancer5_MC placed 360 px below where they dance. Pictures and sheets under IMAGE_FOLDER (the
/// page atlas frames "BG", "Row_1_OL" to "Row_3_OL", "Radish"; the sheets "Popper", "Impact",
/// "Whack_a_Radish_Scale", "Whack_a_Radish_Counter"), the dancers' sheets under REUSABLE_FOLDER,
/// sounds under SOUND_FOLDER.
///
/// The game starts when the spoken introduction ends (or at once when it cannot be loaded): a
/// radish or a decoy comes up every second from a free hole; presses strike them. The count
/// reaching 20 ends the game a second later: every decoy pops, the dancers rise (not on slow
/// devices), the finale cheers, and its end opens the summary, which leads on to the next page or
/// back to where the games menu opened the game.
///
/// Every game sound plays on the sound-effects bus, so it follows the options and the mute when
/// the app is deactivated; the closing line plays on the voice bus. Presses are ignored while a
/// modal screen is open; the page pauses with the shell (spawns, clips, flights, the introduction)
/// and resumes with it.
class WhackaRaddish : public ZND_BookPage {
public:
    static constexpr const char* IMAGE_FOLDER = "_data/images/pages/WhackaRaddish/";
    static constexpr const char* REUSABLE_FOLDER = "_data/images/games/";
    static constexpr const char* SOUND_FOLDER = "_data/sounds/games/WhackaRaddish/";
    static constexpr const char* MUSIC = "GlimmetRockTheme";
    static constexpr int HOLES = 9;
    static constexpr int TARGET = 20;          ///< the count that ends the game
    static constexpr int STRIKE_FRAME = 12;    ///< first frame on which a radish can be struck
    static constexpr int END_FRAME = 64;       ///< frame on which a clip goes back to its hole
    static constexpr int SPAWN_MS = 1000;
    /// The five dancers' sheets in the shared folder.
    static constexpr std::array<const char*, 5> DANCERS = {"LIRRA_CELEBRATE", "ZEV_CELEBRATE", "MOSSUP_CELEBRATE",
                                                           "JORV_CELEBRATE", "FENNICK_CELEBRATE"};

    WhackaRaddish();
    ~WhackaRaddish() override;

    // --- Life cycle -----------------------------------------------------------------------------
    /// Records the arrival; shows the page-turn arrows unless the games menu opened the game.
    void PageShown(int from) override;
    /// The base Init, then Reset.
    void Init() override;
    /// The base Start; the press and release handlers; the introduction from its beginning.
    void Start() override;
    /// The closing line and the finale stop, the base Stop, the spawn timer stops.
    void Stop() override;
    /// The base Pause, then spawns, clips, flights, dancers and the introduction hold.
    void Pause() override;
    /// Nothing while the shell is paused; otherwise the base Resume and everything held goes on.
    void Resume() override;
    /// Back to before the introduction: every hole empty, count 0, pending calls dropped.
    void Reset() override;
    void Destroy() override;

    /// Starts play: the per-frame step on the shell's list, page input on, the first spawn in 1 s.
    void EnableGame();
    /// The dancers rise one after another and dance.
    void playDancers();

    // --- Game state -----------------------------------------------------------------------------
    std::vector<std::shared_ptr<pb::MovieClip>> radishArray, popperArray;  ///< hole n at n - 1
    std::vector<int> randomNums;     ///< free holes; freed ones are appended
    std::vector<int> radishIndexes;  ///< holes with a radish up, in spawn order
    std::vector<int> popperIndexes;  ///< holes with a decoy up, in spawn order
    int counter = 0;
    bool GameOver = false;
    bool gameStarted = false;
    bool tapped = false;  ///< a radish was struck since the last release
    bool flag = false;    ///< the end celebration's decoys keep popping
    const bool isSlow;
    std::unique_ptr<clsTimerEX> timer;  ///< the spawn timer, once per start
    pb::Rect Background{0, 0, 1024, 768};

    std::shared_ptr<SoundEx> sndIntro, correctSound, wrongSound, sndEnd;
    /// The spoken numbers 1 to 20 (index n - 1), made at their first use.
    std::array<std::shared_ptr<SoundEx>, TARGET> numberSounds;

    std::array<TapSpritesheetPtr, HOLES> popperTaps;
    TapSpritesheetPtr impactTap, scaleTap, counterTap, counterTap2;
    std::array<TapSpritesheetPtr, 5> danceSheets;

    std::shared_ptr<clsTitleBar> TitleBar;
    std::shared_ptr<clsGameFinale> Finale;
    std::shared_ptr<clsGames_EndOfLevelSummary> EndOfLevel;
    std::shared_ptr<clsGameIntroText> IntroText;  ///< a slot no game fills

    /// The press and release handlers, as the shell's stage lists call them.
    void onDown(pb::MouseEvent& event);
    void onUp(pb::MouseEvent& event);
    /// The spawn timer's tick.
    void newPop();
    /// The per-frame step.
    void frameStep();
    /// Whether the intro's file failed to load (the game then starts without it).
    bool introFailed() const { return introFailed_; }

private:
    void IntroComplete();
    void Finale_Complete();
    void endLoaded(std::shared_ptr<pb::Sound> sound);
    void introLoaded(std::shared_ptr<pb::Sound> sound);
    void playIntro();
    void showPoppers();
    void gameOver();
    void strike(int hole, pb::Point stagePoint, pb::Point scenePoint);
    void flyRadish(int hole);
    void moveImpact(pb::Point scenePoint);
    void showCount();
    void speakNumber(int n);
    void freeHole(int hole);
    bool holeBusy(int hole) const;
    void hookFrame(bool on);
    void hookPresses(bool on);
    void dropPending();
    template <class Fn>
    void later(double seconds, const std::string& tag, Fn fn);

    std::shared_ptr<pb::DisplayObjectContainer> dancers_;
    std::array<pb::Point, HOLES> radishHome_{};
    std::array<double, 5> dancerHome_{};
    std::vector<std::function<void()>> deferred_;  ///< calls that fell due during a pause
    pb::LifeToken gameAlive_;  // callbacks of loads, calls and tweens check it
    std::vector<int> returning_;  ///< struck radishes' holes not yet freed
    std::vector<std::shared_ptr<pb::Tween>> tweens_;  ///< flights and dancer rises
    std::vector<std::shared_ptr<pb::MovieClip>> heldClips_;  ///< clips stopped by a pause
    std::unique_ptr<pb::LoaderQueue> introLoader_, endLoader_;
    bool introFailed_ = false;
    bool introWanted_ = false;  ///< Start asked for the introduction before its file arrived
    bool endScheduled_ = false;
    bool gamePaused_ = false, timerHeld_ = false;
    char frameKey_ = 0, pressKey_ = 0, callKey_ = 0;  // identities on the shell's lists and the call queue
};
