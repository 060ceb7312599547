// Events of the display tree and the app: a type, a target and the dispatch phase.
#pragma once
#include <string>

namespace pb {

class EventDispatcher;

class Event {
public:
    enum class Phase { None, Capturing, AtTarget, Bubbling };

    // Types the runtime dispatches.
    static constexpr const char* ENTER_FRAME = "enterFrame";
    static constexpr const char* ADDED_TO_STAGE = "addedToStage";
    static constexpr const char* REMOVED_FROM_STAGE = "removedFromStage";
    static constexpr const char* ACTIVATE = "activate";
    static constexpr const char* DEACTIVATE = "deactivate";
    static constexpr const char* COMPLETE = "complete";
    static constexpr const char* RESIZE = "resize";

    explicit Event(std::string type, bool bubbles = false) : type_(std::move(type)), bubbles_(bubbles) {}
    virtual ~Event() = default;

    const std::string& type() const { return type_; }
    bool bubbles() const { return bubbles_; }
    /// The object the event was dispatched to.
    EventDispatcher* target() const { return target_; }
    /// The object whose listeners are running now.
    EventDispatcher* currentTarget() const { return currentTarget_; }
    Phase phase() const { return phase_; }

    /// Lets the listeners of the current object finish, then stops the event.
    void stopPropagation() { stopped_ = true; }
    /// Stops the event at once, skipping the current object's remaining listeners.
    void stopImmediatePropagation() { stopped_ = stoppedNow_ = true; }
    /// Asks the runtime to skip its default action (e.g. the back key leaving the app).
    void preventDefault() { defaultPrevented_ = true; }
    bool isDefaultPrevented() const { return defaultPrevented_; }
    bool propagationStopped() const { return stopped_; }
    bool immediatePropagationStopped() const { return stoppedNow_; }

private:
    friend class EventDispatcher;
    friend class DisplayObject;
    std::string type_;
    bool bubbles_;
    EventDispatcher* target_ = nullptr;
    EventDispatcher* currentTarget_ = nullptr;
    Phase phase_ = Phase::None;
    bool stopped_ = false, stoppedNow_ = false, defaultPrevented_ = false;
};

/// Pointer events: a mouse or one touch point, in stage and target-local coordinates.
class MouseEvent : public Event {
public:
    static constexpr const char* MOUSE_DOWN = "mouseDown";
    static constexpr const char* MOUSE_UP = "mouseUp";
    static constexpr const char* MOUSE_MOVE = "mouseMove";
    static constexpr const char* CLICK = "click";
    static constexpr const char* MOUSE_OVER = "mouseOver";
    static constexpr const char* MOUSE_OUT = "mouseOut";
    // Touch points, each with its own id (multi-touch).
    static constexpr const char* TOUCH_BEGIN = "touchBegin";
    static constexpr const char* TOUCH_MOVE = "touchMove";
    static constexpr const char* TOUCH_END = "touchEnd";

    MouseEvent(std::string type, double stageX, double stageY, int touchPointId = 0, bool bubbles = true)
        : Event(std::move(type), bubbles), stageX(stageX), stageY(stageY), touchPointId(touchPointId) {}

    double stageX, stageY;
    /// Position in the current target's coordinates, updated as the event travels.
    double localX = 0, localY = 0;
    int touchPointId;
    bool isPrimaryTouchPoint = true;
};

/// Key presses; codes follow the runtime's key table below.
class KeyboardEvent : public Event {
public:
    static constexpr const char* KEY_DOWN = "keyDown";
    static constexpr const char* KEY_UP = "keyUp";

    static constexpr int BACK = 0x01000016;  // the device back key (Escape on desktop)
    static constexpr int ENTER = 13;
    static constexpr int SPACE = 32;
    static constexpr int TAB = 9;
    static constexpr int ESCAPE = 27;

    KeyboardEvent(std::string type, int keyCode, bool bubbles = true)
        : Event(std::move(type), bubbles), keyCode(keyCode) {}
    int keyCode;
};

}  // namespace pb
