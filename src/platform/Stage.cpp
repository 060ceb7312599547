// Stage fit, settings and input dispatch.
#include "platform/Stage.h"

#include <algorithm>
#include <cctype>
#include <cmath>

#include "platform/Event.h"
#include "platform/Log.h"
#include "platform/TextField.h"

namespace pb {

namespace {
// Turns host input in screen pixels into events on display objects and keeps the scale that fits
// the design area to the screen. A pointer or touch point is mapped through fitInverse_, matched
// to a target by hit test and sent as a MouseEvent; keys and text go to the focus instead. The
// press target, the hovered object and the focus are weak references looked up again at use, since
// listeners may remove objects in between. A new screen size takes effect through refit(), which
// must run before further points are mapped.
constexpr int kBackspace = 8;
}

Stage::Stage(int screenWidth, int screenHeight) : screenWidth_(kDesignWidth), screenHeight_(kDesignHeight) {
    // The stage is the one root that counts as on stage, so stage() finds it from any descendant.
    onStage_ = true;
    setName("stage");
    // The members already hold the design size, so a rejected size leaves a usable screen. A size
    // of zero would give a fit scale of 0, which has no inverse for screenToStage().
    if (screenWidth >= 1 && screenHeight >= 1) {
        screenWidth_ = screenWidth;
        screenHeight_ = screenHeight;
    } else {
        trace("Stage: screen size " + std::to_string(screenWidth) + "x" + std::to_string(screenHeight) +
              " is not usable, using 1024x768");
    }
    refit();
}

std::shared_ptr<Stage> Stage::create(int screenWidth, int screenHeight) {
    return std::make_shared<Stage>(screenWidth, screenHeight);
}

void Stage::setLetterboxArea(std::optional<Rect> area) {
    // An area without width or height is dropped because refit() divides by both.
    if (area && (area->width <= 0 || area->height <= 0)) area.reset();
    letterboxArea_ = area;
    // fit_ is left as it is, so the new area waits for the next setScreenSize() that changes the
    // size.
    letterboxActive_ = false;
}

void Stage::refit() {
    // The area's origin is moved to the edge of the centred picture. An 800x600 area at (100, 50)
    // on a 1600x1200 screen gives s = 2, tx = -200 and ty = -100, so its corner lands on pixel (0,
    // 0).
    if (letterboxActive_ && letterboxArea_) {
        const Rect& a = *letterboxArea_;
        const double s = std::min(screenWidth_ / a.width, screenHeight_ / a.height);
        const double tx = (screenWidth_ - a.width * s) / 2 - a.x * s;
        const double ty = (screenHeight_ - a.height * s) / 2 - a.y * s;
        fit_ = {s, 0, 0, s, tx, ty};
        fitInverse_ = fit_.inverted();
        return;
    }
    // The smaller ratio wins, so the whole design area fits. For 1920x1080 that is min(1.875,
    // 1.40625) = 1.40625; the area is 1440 pixels wide and tx = 240 centres it.
    double s = std::min(double(screenWidth_) / kDesignWidth, double(screenHeight_) / kDesignHeight);
    double tx = (screenWidth_ - kDesignWidth * s) / 2;
    double ty = (screenHeight_ - kDesignHeight * s) / 2;
    fit_ = {s, 0, 0, s, tx, ty};
    fitInverse_ = fit_.inverted();
}

void Stage::setScreenSize(int width, int height) {
    if (width < 1 || height < 1) {
        trace("Stage: ignoring screen size " + std::to_string(width) + "x" + std::to_string(height));
        return;
    }
    if (width == screenWidth_ && height == screenHeight_) return;
    screenWidth_ = width;
    screenHeight_ = height;
    // A pending letterbox area starts to govern here, and the fit is rebuilt before RESIZE goes
    // out, so listeners read the new one.
    letterboxActive_ = letterboxArea_.has_value();
    refit();
    Event e(Event::RESIZE);
    dispatchEvent(e);
}

void Stage::setFrameRate(double fps) {
    // NaN compares false with both bounds, so the isfinite test is what keeps it out.
    if (!std::isfinite(fps) || fps <= 0 || fps > 1000) {
        trace("Stage: ignoring frame rate " + std::to_string(fps));
        return;
    }
    frameRate_ = fps;
}

void Stage::setQuality(const std::string& q) {
    static const char* known[] = {"low", "medium", "high", "best", "8x8", "8x8linear", "16x16", "16x16linear"};
    std::string lower = q;
    std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return std::tolower(c); });
    for (const char* k : known)
        if (lower == k) {
            quality_ = lower;
            return;
        }
    trace("Stage: unknown render quality \"" + q + "\", keeping \"" + quality_ + "\"");
}

// Being on the stage is checked at each read and focus_ is not cleared, so an object put back on
// the stage has the focus again unless another was set meanwhile.
DisplayObjectPtr Stage::focus() const {
    auto f = focus_.lock();
    // An object taken off the stage no longer holds the focus.
    if (f && f->stage() != this) return nullptr;
    return f;
}

void Stage::setFocus(const DisplayObjectPtr& object) {
    auto old = focus();
    if (old == object) return;
    // Stored before the fields are told, because their FOCUS_OUT and FOCUS_IN listeners may read
    // focus().
    focus_ = object;
    if (auto* tf = dynamic_cast<TextField*>(old.get())) tf->setFocus(false);
    if (auto* tf = dynamic_cast<TextField*>(object.get())) tf->setFocus(true);
}

DisplayObjectPtr Stage::targetAt(Point sp) {
    bool blocked = false;
    auto t = hitTarget(sp, blocked);
    // Presses on nothing go to the stage, so stage listeners always hear them.
    return t ? t : shared_from_this();
}

void Stage::dispatchPointer(const char* type, const DisplayObjectPtr& target, Point sp, int touchId, bool primary) {
    MouseEvent e(type, sp.x, sp.y, touchId);
    e.isPrimaryTouchPoint = primary;
    Point l = target->globalToLocal(sp);
    e.localX = l.x;
    e.localY = l.y;
    target->dispatchEvent(e);
}

void Stage::updateOver(const DisplayObjectPtr& target, Point sp) {
    // The stage counts as nothing here: moving from an object to an empty area sends MOUSE_OUT
    // alone.
    DisplayObjectPtr now = target.get() == this ? nullptr : target;
    DisplayObjectPtr before = over_.lock();
    if (now == before) return;
    // Updated before the events, so a listener that causes another pointer call compares against
    // the new object. An object already off the stage gets no MOUSE_OUT.
    over_ = now;
    if (before && before->stage() == this) dispatchPointer(MouseEvent::MOUSE_OUT, before, sp, 0, true);
    if (now) dispatchPointer(MouseEvent::MOUSE_OVER, now, sp, 0, true);
}

void Stage::pointerDown(double x, double y) {
    Point sp = screenToStage({x, y});
    mouse_ = sp;
    auto target = targetAt(sp);
    updateOver(target, sp);
    pressTarget_ = target;
    pressed_ = true;
    // Pressing an input field gives it the keyboard; pressing anywhere else takes it from a field.
    auto* field = dynamic_cast<TextField*>(target.get());
    if (field && field->type() == TextField::Type::Input)
        setFocus(target);
    else if (dynamic_cast<TextField*>(focus().get()))
        setFocus(nullptr);
    // Sent last, so a listener finds the focus already moved and can still change it.
    dispatchPointer(MouseEvent::MOUSE_DOWN, target, sp, 0, true);
}

void Stage::pointerMove(double x, double y) {
    Point sp = screenToStage({x, y});
    mouse_ = sp;
    auto target = targetAt(sp);
    updateOver(target, sp);
    dispatchPointer(MouseEvent::MOUSE_MOVE, target, sp, 0, true);
}

void Stage::pointerUp(double x, double y) {
    Point sp = screenToStage({x, y});
    mouse_ = sp;
    auto target = targetAt(sp);
    // The press is taken and cleared before any event goes out. A release without a press, or
    // after the pressed object was destroyed, yields no CLICK.
    auto pressed = pressed_ ? pressTarget_.lock() : nullptr;
    pressed_ = false;
    pressTarget_.reset();
    updateOver(target, sp);
    dispatchPointer(MouseEvent::MOUSE_UP, target, sp, 0, true);
    // A click needs press and release on the same object, still on the stage after the release.
    if (pressed && pressed == target && target->stage() == this)
        dispatchPointer(MouseEvent::CLICK, target, sp, 0, true);
}

void Stage::setMultitouchInputMode(MultitouchMode mode) {
    if (mode == multitouch_) return;
    multitouch_ = mode;
    touches_.clear();
}

void Stage::touchBegin(int id, double x, double y) {
    if (multitouch_ != MultitouchMode::TouchPoint) return;
    Point sp = screenToStage({x, y});
    // A finger is primary only if no other is down when it begins. With fingers 1 and 2 down,
    // lifting 1 does not promote 2, and a finger 3 that then lands is not primary either.
    bool primary = touches_.empty();
    touches_[id] = primary;
    dispatchPointer(MouseEvent::TOUCH_BEGIN, targetAt(sp), sp, id, primary);
}

void Stage::touchMove(int id, double x, double y) {
    // The mode needs no test here: a mode switch empties the map, so an id from before it is not
    // found.
    auto it = touches_.find(id);
    if (it == touches_.end()) return;  // a finger that never began here
    Point sp = screenToStage({x, y});
    dispatchPointer(MouseEvent::TOUCH_MOVE, targetAt(sp), sp, id, it->second);
}

void Stage::touchEnd(int id, double x, double y) {
    auto it = touches_.find(id);
    if (it == touches_.end()) return;
    bool primary = it->second;
    // Erased before the dispatch, so a listener that switches the mode or starts a touch sees this
    // finger as gone.
    touches_.erase(it);
    Point sp = screenToStage({x, y});
    dispatchPointer(MouseEvent::TOUCH_END, targetAt(sp), sp, id, primary);
}

bool Stage::keyDown(int keyCode) {
    // The target is fixed before listeners run, so a backspace edits the field that received the
    // key even if a listener moved the focus.
    DisplayObjectPtr target = focus();
    if (!target) target = shared_from_this();
    KeyboardEvent e(KeyboardEvent::KEY_DOWN, keyCode);
    bool proceed = target->dispatchEvent(e);
    if (!proceed) return false;
    if (keyCode == KeyboardEvent::BACK) requestExit();
    if (keyCode == kBackspace)
        if (auto* tf = dynamic_cast<TextField*>(target.get())) tf->backspace();
    return true;
}

void Stage::keyUp(int keyCode) {
    DisplayObjectPtr target = focus();
    if (!target) target = shared_from_this();
    KeyboardEvent e(KeyboardEvent::KEY_UP, keyCode);
    target->dispatchEvent(e);
}

void Stage::textInput(const std::string& utf8) {
    if (auto* tf = dynamic_cast<TextField*>(focus().get())) tf->insertText(utf8);
}

void Stage::setActive(bool active) {
    if (active == active_) return;
    active_ = active;
    Event e(active ? Event::ACTIVATE : Event::DEACTIVATE);
    dispatchEvent(e);
}

void Stage::showSoon(const DisplayObjectPtr& object, const DisplayObjectPtr& parent) {
    if (!object || !parent) return;
    // Removing first keeps one entry per object; the object moves to the end of the queue with its
    // new parent.
    notShowingSoon(object.get());
    soon_.emplace_back(object, parent);
}

void Stage::notShowingSoon(const DisplayObject* object) {
    std::erase_if(soon_, [object](const auto& entry) {
        auto o = entry.first.lock();
        return !o || o.get() == object;
    });
}

std::vector<std::pair<DisplayObjectPtr, DisplayObjectPtr>> Stage::soonShown() {
    std::vector<std::pair<DisplayObjectPtr, DisplayObjectPtr>> out;
    std::erase_if(soon_, [&](const auto& entry) {
        auto object = entry.first.lock();
        auto parent = entry.second.lock();
        if (!object || !parent || object->stage()) return true;
        // The strong references keep both objects alive while the caller walks the list. The entry
        // itself stays queued, so the pair is returned again on the next call until the object is
        // shown or gone.
        out.emplace_back(std::move(object), std::move(parent));
        return false;
    });
    return out;
}

}  // namespace pb
