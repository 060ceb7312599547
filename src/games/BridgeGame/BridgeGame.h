// The bridge game: four rounds of dragging shapes from a tray into the dotted gaps of a bridge,
// a vehicle crossing under fireworks after each, then the finale, the dancers and the summary.
#pragma once
#include <array>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "anim/Placeholder.h"
#include "anim/TapSpritesheet.h"
#include "book/ZND_BookPage.h"
#include "games/BridgeGame/BridgeRounds.h"
#include "games/clsGameFinale.h"
#include "games/clsGames_EndOfLevelSummary.h"
#include "kit/clsTitleBar.h"
#include "platform/BitmapData.h"
#include "platform/LifeToken.h"
#include "platform/LoaderQueue.h"
#include "platform/Sprite.h"
#include "sound/SoundEx.h"
#include "sound/clsSound.h"

/// Scene "scenes/pages/BridgeGame.xml" (symbol BridgeGame): its scene_mc lies at the art area's
/// left edge (x -171), so a scene x is the page x plus 171, and holds "Background_MC",
/// "Overlay", the Placeholder holders "Outline_1".."Outline_13" and "shape1".."shape8", the
/// vehicles "Pokkel1".."Pokkel3", "FADE", "INSTRUCTIONS", "FireWorksContainer" and "Dancers_MC"
/// with "Dancer1_MC".."Dancer5_MC". Pictures and the vehicle sheets come from IMAGE_FOLDER, the
/// dancer sheets from REUSABLE_FOLDER, sounds from SOUND_FOLDER.
///
/// The game takes input only after its intro has been heard (or failed to load). A press picks
/// up the first tray shape drawn under the pointer; while held it follows the pointer and is
/// placed as soon as the pointer enters a gap of its target list; released, it glides back.
/// Presses are refused while a modal screen is open, while the page is paused, after the last
/// round and under the summary. Every sound of the game is on the sound-effects bus.
class BridgeGame : public ZND_BookPage {
public:
    static constexpr const char* IMAGE_FOLDER = "_data/images/pages/BridgeGame/";
    static constexpr const char* REUSABLE_FOLDER = "_data/images/games/";
    static constexpr const char* SOUND_FOLDER = "_data/sounds/games/BridgeGame/";
    static constexpr const char* FIREWORKS_SOUND = "_data/sounds/games/Fireworks_1.mp3";
    static constexpr const char* MUSIC = "GlimmetRockTheme";
    static constexpr const char* TITLE = "Pokkel's Crossing";
    static constexpr const char* GAME_KEY = "BridgeGame";
    static constexpr double SCENE_OFFSET = 171;  ///< scene x = page x + SCENE_OFFSET
    static constexpr int BURST_TRAILS = 8, BURST_TRAILS_SLOW = 3;
    /// The dancers' shared sheets, drawn into "Dancer1_MC".."Dancer5_MC" in this order.
    static constexpr std::array<const char*, 5> DANCER_SHEETS = {
        "Reusable/LIRRA_CELEBRATE", "Reusable/ZEV_CELEBRATE", "Reusable/MOSSUP_CELEBRATE",
        "Reusable/JORV_CELEBRATE", "Reusable/FENNICK_CELEBRATE"};

    using TargetList = std::vector<std::shared_ptr<Placeholder>>;
    using TargetListPtr = std::shared_ptr<TargetList>;

    BridgeGame();
    ~BridgeGame() override;

    // --- Life cycle -----------------------------------------------------------------------------
    /// Records the arrival; the page-turn arrows show unless the game was opened from the games menu.
    void PageShown(int from) override;
    /// Once: the base set-up, then Reset.
    void Init() override;
    /// Everything pending cancelled, fireworks cleared, round 1 laid out, input off; then the
    /// base Reset, and the page answers no word taps (STEP_DONE).
    void Reset() override;
    /// The base Start; music named, input off, the stage press and release handlers in, the
    /// intro started (once loaded, if it is still loading).
    void Start() override;
    /// Handlers out, finale stopped and reset, intro stopped without its end step; the base Stop.
    void Stop() override;
    /// The base Destroy; every pending tween and call cancelled, children gone, parts destroyed.
    void Destroy() override;
    /// Opens the game for input: the drag step on the shell's frame list, page input on, canDrag.
    void EnableGame();
    /// The celebration dancers rise and dance (not on slow devices).
    void playDancers();

    // --- Play state -----------------------------------------------------------------------------
    std::vector<std::shared_ptr<Placeholder>> shapesList;  ///< shapes still in the tray, in tray order
    std::vector<int> shapesListWord;                       ///< their name codes
    int currentRound = 1;                                  ///< 1 to 4; 5 once round 4 is done
    int remainingShapes = 2;                               ///< gaps still open in this round
    bool canDrag = false;   ///< a press may pick up a shape
    bool newRound = false;  ///< a round end is under way: the held shape does not follow
    bool moving = false;    ///< a vehicle crosses and its animation repeats
    bool GameOver = false;
    std::shared_ptr<Placeholder> currShape;  ///< the held shape
    int currentElement = -1;                 ///< its tray index
    pb::Point pickUpPoint;
    int FireWorkCount = 0, FireBlingCount = 0, FireWorks_Exploded = 0;
    /// The shared target lists; each used shape's "Hitbox" property holds one of them (or none).
    TargetListPtr HitboxTriUp, HitboxTriDown, HitboxSquare, HitboxRTri1, HitboxRTri2, HitboxRTri3;

    // --- Parts ----------------------------------------------------------------------------------
    std::shared_ptr<clsTitleBar> titleBar;
    std::shared_ptr<clsGameFinale> finale;
    std::shared_ptr<clsGames_EndOfLevelSummary> summary;
    std::map<std::string, TapSpritesheetPtr> vehicles;  ///< by scene name "Pokkel1".."Pokkel3"
    std::vector<TapSpritesheetPtr> dancers;             ///< empty on slow devices
    std::unique_ptr<clsSound> intro;                    ///< the intro narration once loaded
    std::shared_ptr<SoundEx> sndPickUp, sndPlaced, sndVehicle13, sndVehicle2, sndVehicle4, sndFireworks, sndPraise;
    std::map<int, std::shared_ptr<SoundEx>> sndNames;   ///< spoken shape names by code
    std::shared_ptr<pb::Sprite> sparkHolder;            ///< off-screen holder of "FirePart.png"

    /// Every sound of the game (tests and the volume check).
    std::vector<std::shared_ptr<SoundEx>> sounds() const;
    /// The intro narration did not load: the game opens without it.
    bool introFailed() const { return introFailed_; }
    /// A scene child by name (null when the scene lacks it).
    std::shared_ptr<pb::DisplayObject> sceneChild(const std::string& name) const;
    std::shared_ptr<Placeholder> outline(int index) const;
    std::shared_ptr<Placeholder> shape(int index) const;
    /// The target list a shape carries (null for a distractor).
    static TargetListPtr targetsOf(const std::shared_ptr<Placeholder>& shape);
    /// The picture a holder was last given (empty when none).
    std::string pictureOf(const std::shared_ptr<pb::DisplayObjectContainer>& holder) const;

private:
    void onPress(pb::MouseEvent& event);
    void onRelease(pb::MouseEvent& event);
    void dragStep();
    void place(const std::shared_ptr<Placeholder>& gap);
    void roundEnd();
    void crossRound4(int segment);
    void endOfRound();
    void secondFade();
    /// Lays out round n; from Reset (round 1) without the fade-in, with the instructions shown.
    void layoutRound(int n, bool fromReset = false);
    void fadeInDone();
    void gameOverStep();
    void finaleDone();
    void introLoaded(std::shared_ptr<pb::Sound> sound);
    void startIntro();
    void introEnded();
    void speakName(int code);
    /// Replaces the holder's first child by a new holder loading `file` of the image folder
    /// (nothing when the holder already shows that file).
    void replaceImage(const std::shared_ptr<pb::DisplayObjectContainer>& holder, const std::string& file);
    void setPageInput(bool on);
    void addDragStep();
    void removeDragStep();
    void removeHandlers();
    void cancelPending();
    pb::Point pointerInPage() const;
    TargetListPtr& list(BridgeRounds::List which);

    void launchTrail();
    void sparkRing(double x, double y, uint32_t colour);
    void clearFireworks();
    pb::BitmapDataPtr sparkPicture();

    std::shared_ptr<pb::DisplayObjectContainer> container(const std::string& name) const;

    bool isSlow_ = false;
    bool introFailed_ = false, introWanted_ = false, returning_ = false;
    std::shared_ptr<pb::LoaderQueue> introLoader_;
    std::vector<std::shared_ptr<pb::LoaderQueue>> pictureLoads_;  // round pictures still loading
    std::map<const pb::DisplayObjectContainer*, std::string> shown_;
    pb::BitmapDataPtr spark_;
    std::vector<pb::Point> dancerStart_;
    bool handlersIn_ = false, dragStepIn_ = false;
    char dragKey_ = 0, pressKey_ = 0;  // their addresses key the shell's list entries
    pb::LifeToken alive_;
};
