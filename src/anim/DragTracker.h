// Turns the presses, moves and releases of one finger on one display object into taps and drags,
// moves the object while it is dragged (slowed, limited to a radius, held to an axis), and tells
// two fast gestures of the dragged object apart: a swoosh (one fast stroke) and a shake (fast
// strokes back and forth). Each gesture is reported through a callback; taps and drags also as
// events of this object.
#pragma once
#include <cstdint>
#include <functional>
#include <memory>

#include "platform/DisplayObject.h"
#include "platform/Event.h"
#include "platform/EventDispatcher.h"
#include "platform/Geometry.h"
#include "core/HookedListener.h"
#include "core/Hooks.h"
#include "core/IControllable.h"

class DragTracker : public pb::EventDispatcher, public IControllable {
public:
    static constexpr uint32_t CONSTRAIN_NONE = 0;
    static constexpr uint32_t CONSTRAIN_VERTICAL = 1;    ///< pointer x taken as 0
    static constexpr uint32_t CONSTRAIN_HORIZONTAL = 2;  ///< pointer y taken as 0
    static constexpr const char* DRAG_START = "DragTracker.DragStartEvent";
    static constexpr const char* DRAG = "DragTracker.DragEvent";
    static constexpr const char* DRAG_END = "DragTracker.DragEndEvent";
    static constexpr const char* TAP = "DragTracker.TapEvent";
    static constexpr double DRAG_FACTOR_DEFAULT = 1;
    static constexpr double DRAG_THRESHOLD_DEFAULT = 5;
    static constexpr double DRAG_LIMIT_DEFAULT = 0;
    static constexpr double MIN_SHAKE_DEFAULT = 500;
    static constexpr double MIN_SWOOSH_DEFAULT = 200;
    static constexpr double SHAKE_THRESHOLD_DEFAULT = 40;
    static constexpr double SHAKE_TIME_DEFAULT = 500;

    /// Where trackers register their handlers: the page registry points these at the shell's
    /// frame, stage press and stage release lists. While one is unset, the tracker listens to
    /// the runtime itself (frames and presses on the hit object, releases on its stage).
    static AddFrameHook registerFrameHandler;
    static RemoveHook removeFrameHandler;
    static AddMouseHook registerMouseDown;
    static RemoveHook removeMouseDown;
    static AddMouseHook registerMouseUp;
    static RemoveHook removeMouseUp;

    /// Without a hit object the dragged object is its own; a separate one is made fully
    /// transparent (it still takes presses). With `autoStart` the tracker starts at once.
    explicit DragTracker(pb::DisplayObjectPtr dragObject, pb::DisplayObjectPtr hitObject = nullptr,
                         bool autoStart = true);
    ~DragTracker() override;

    // Settings.
    bool bringToTop = true;
    uint32_t constraint = CONSTRAIN_NONE;
    double dragFactor = DRAG_FACTOR_DEFAULT;
    double dragLimit = DRAG_LIMIT_DEFAULT;
    double dragThreshold = DRAG_THRESHOLD_DEFAULT;
    bool tapOnly = false;
    double shakeThreshold = SHAKE_THRESHOLD_DEFAULT;  ///< px per frame
    double shakeTime = SHAKE_TIME_DEFAULT;            ///< ms
    double minShakeTime = MIN_SHAKE_DEFAULT;          ///< ms
    double minSwooshTime = MIN_SWOOSH_DEFAULT;        ///< ms

    // Callbacks, each called before its event.
    std::function<void(DragTracker&)> onTap, onDragStart, onDrag, onDragEnd, onSwoosh, onShake;

    // State (read-only).
    double startX() const { return startX_; }
    double startY() const { return startY_; }
    /// The pointer's distance from the press point times dragFactor.
    double distance() const { return distance_; }
    /// Direction from the press point to the pointer, degrees 0..360 (clockwise on screen from +x).
    double angle() const { return angle_; }
    bool mouseDown() const { return mouseDown_; }
    bool dragging() const { return dragging_; }
    const pb::Point& dragStartPoint() const { return dragStartPoint_; }
    const pb::Point& currentPoint() const { return currentPoint_; }
    /// The dragged object's position before the current frame's move.
    const pb::Point& lastPoint() const { return lastPoint_; }
    // Times (app ms) of the last fast strokes, swoosh and shake; 0 when none.
    double shakeLeft = 0, shakeRight = 0, shakeUp = 0, shakeDown = 0, lastSwoosh = 0, lastShake = 0;

    /// Begins a drag (while running and not paused).
    virtual void startObjectDrag();
    /// Ends a drag, in any state (a user may end one early).
    virtual void endObjectDrag();

    void Init();
    bool isInitialized() const override { return initialized_; }
    bool isPaused() const override { return paused_; }
    bool isRunning() const override { return running_; }
    void Start() override;
    void Stop() override;
    void Pause() override;
    void Resume() override;
    void Reset() override;
    /// Stop if running, then forgets both objects.
    void Destroy() override;

    // The handlers (public so a test can drive them as the shell's lists would).
    void onPress(pb::MouseEvent& event);
    void onFrame();
    void onRelease(pb::MouseEvent& event);

protected:
    /// Reports a tap (while running and not paused).
    void objectTap();
    pb::DisplayObjectPtr dragObject() const { return dragObject_; }
    pb::DisplayObjectPtr hitObject() const { return hitObject_; }

    bool initialized_ = false, paused_ = false, running_ = false;

private:
    // How the release handler is registered now: through the hook, or on the stage, so it is
    // removed the same way whatever the hooks are by then (the press and frame handlers keep
    // theirs in their HookedListener).
    struct Registration {
        bool active = false;
        bool viaHook = false;
        std::weak_ptr<pb::DisplayObject> runtimeTarget;
    };
    void registerPress();
    void registerFrame();
    void registerRelease();
    void unregisterFrame() { frame_.stop(); }
    void unregisterRelease();
    bool pointerInParent(pb::Point stagePoint, pb::Point& out) const;
    void dispatchIfHeard(const char* type);

    pb::DisplayObjectPtr dragObject_, hitObject_;
    HookedListener press_, frame_;
    Registration release_;
    pb::Point dragStartPoint_, currentPoint_, mousePoint_, lastPoint_, objPoint_;
    double startX_ = 0, startY_ = 0, moveLength_ = 0, distance_ = 0, angle_ = 0;
    bool mouseDown_ = false, dragging_ = false;
};

using DragTrackerPtr = std::shared_ptr<DragTracker>;
