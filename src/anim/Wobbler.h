// A character on a spring: a tap makes it jump in a random direction and wobble back elastically;
// a drag pulls it at half the finger's speed up to a radius, breaking loose when pulled too far;
// a short pull slides it back quietly. Sounds: one of its own at a tap, "Wobble" at a wobble.
#pragma once
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "anim/DragTracker.h"
#include "core/EntryObject.h"
#include "core/IControllable.h"
#include "platform/DisplayObject.h"
#include "platform/Tween.h"
#include "sound/SoundCollection.h"

class ZND_BookPage;

class Wobbler : public IControllable {
public:
    /// The shell (its mouse-down flag is cleared at each drag end); set by the page registry.
    static EntryObject* cMain;
    /// The newest page (the page base's constructor sets it); Add works on it.
    static ZND_BookPage* page;
    /// The global sound of a wobble; the page registry sets it to "Wobble".
    static std::string wobbleSound;
    static constexpr double DEFAULT_TUG_DISTANCE = 75;
    static constexpr double DEFAULT_WOBBLE_DISTANCE = 75;
    static constexpr double DRAG_FACTOR_DEFAULT = 0.5;
    static constexpr double WOBBLE_THRESHOLD_DEFAULT = 40;

    /// Hit only: it is also the character. Hit and target: the hit object turns fully transparent
    /// and takes the finger; the character takes no pointer input. Target only: its own hit object.
    Wobbler(pb::DisplayObjectPtr hit = nullptr, pb::DisplayObjectPtr target = nullptr,
            std::shared_ptr<SoundCollection> sounds = nullptr, std::optional<std::vector<int>> soundRange = {},
            bool tapOnly = false, bool silent = false);
    ~Wobbler() override;

    double tugDistance = DEFAULT_TUG_DISTANCE;        ///< jump length, and (init) the drag limit
    double wobbleDistance = DEFAULT_WOBBLE_DISTANCE;  ///< a scaled pull beyond this breaks loose
    double wobbleThreshold = WOBBLE_THRESHOLD_DEFAULT;  ///< a release from this far wobbles
    double dragFactor = DRAG_FACTOR_DEFAULT;          ///< (init)
    bool bringToTop = false;                          ///< (init)
    bool tapOnly = false;                             ///< (init)
    bool tapEnabled = true;
    bool silent = false;
    std::shared_ptr<SoundCollection> wobbleSounds;
    std::optional<std::vector<int>> soundRange;
    int firstWobbleSound = -1;    ///< index of the collection sound the first tap plays
    std::string thisWobbleSound;  ///< a sound file played for a wobble instead of "Wobble"
    std::function<void(Wobbler&)> onTap, onWobble;

    pb::DisplayObjectPtr hit_mc, target_mc;
    pb::Point pTarget;         ///< the rest point
    double targetAngle = 0;    ///< direction of the last jump, radians
    std::shared_ptr<DragTracker> tracker;
    std::shared_ptr<pb::Tween> tween;

    bool jumpOut() const { return jumpOut_; }
    bool wobbling() const { return wobbling_; }

    // The tracker's handlers and the tween's completion.
    void clickTarget(DragTracker& t);
    void dragStart(DragTracker& t);
    void dragEnd(DragTracker& t);
    void tweenEnd();
    /// Starts a jump in `angle` (radians) or, with -1, a random direction; returns the direction.
    double makeWobble(double angle = -1);
    void killWobble();
    /// The rest point becomes `point`, or the character's current position.
    void setStart(std::optional<pb::Point> point = {});

    void Init();
    bool isInitialized() const override { return initialized_; }
    bool isPaused() const override { return paused_; }
    bool isRunning() const override { return running_; }
    void Start() override;
    void Stop() override;
    void Pause() override;
    void Resume() override;
    void Reset() override;
    void Destroy() override;

    /// The options of the static Add; unset ones take their defaults.
    struct Vars {
        std::variant<std::monostate, pb::DisplayObjectPtr, std::string> actorClip, button;
        int align = 0;
        std::optional<std::shared_ptr<SoundCollection>> sounds;
        SoundCollection::Vars soundVars;
        bool fromFile = false;
        std::string imageName;
        bool runSilent = false, smooth = false, tapOnly = false, reusable = false;
        std::optional<std::vector<int>> soundRange;
    };
    Vars vars;
    /// A wobbler for the character `name` of the newest page's scene (hit object `name` + "_btn"),
    /// made a page control at once, its picture placed from the page atlas or a file; null, logged,
    /// without a character.
    static std::shared_ptr<Wobbler> Add(const std::string& name, const Vars& vars);

private:
    void doWobble();
    void pull(DragTracker& t);
    void tweenTo(pb::Point end, double seconds, pb::Ease ease);

    bool initialized_ = false, paused_ = false, running_ = false;
    bool jumpOut_ = false, wobbling_ = false, tapped_ = false, tappedOnce_ = false;
};

using WobblerPtr = std::shared_ptr<Wobbler>;
