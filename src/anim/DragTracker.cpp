// Tap and drag recogniser.
#include "anim/DragTracker.h"

#include <cmath>

#include "platform/Clock.h"
#include "platform/DisplayObjectContainer.h"
#include "platform/Stage.h"

// Follows one press at a time, from the mouse down on the hit object to the release, and decides
// on the way whether it is a tap or a drag. The press records the start points and registers a
// frame and a release handler. Each frame then reads the stage pointer, turns the press into a
// drag once the scaled distance passes dragThreshold, and from the next frame on moves the dragged
// object. The release ends the drag or reports a tap.
AddFrameHook DragTracker::registerFrameHandler;
RemoveHook DragTracker::removeFrameHandler;
AddMouseHook DragTracker::registerMouseDown;
RemoveHook DragTracker::removeMouseDown;
AddMouseHook DragTracker::registerMouseUp;
RemoveHook DragTracker::removeMouseUp;

namespace {
// Combined with the tracker's address these give each handler its own key, so one can be removed
// without the others.
enum Tag { kPress = 1, kFrame = 2, kRelease = 3 };
}

DragTracker::DragTracker(pb::DisplayObjectPtr dragObject, pb::DisplayObjectPtr hitObject, bool autoStart)
    : dragObject_(std::move(dragObject)), hitObject_(hitObject ? std::move(hitObject) : dragObject_) {
    // Only a separate hit object is made transparent; otherwise the dragged object itself would
    // vanish.
    if (hitObject_ && hitObject_ != dragObject_) hitObject_->setAlpha(0);
    if (autoStart) Start();
}

// The release handler captures this tracker, so it must not outlive it.
DragTracker::~DragTracker() { unregisterRelease(); }

void DragTracker::registerPress() {
    press_.start(registerMouseDown, removeMouseDown, hitObject_.get(), pb::listenerKey(this, kPress),
                 [this](pb::MouseEvent& e) { onPress(e); });
}

void DragTracker::registerFrame() {
    frame_.start(registerFrameHandler, removeFrameHandler, hitObject_.get(), pb::listenerKey(this, kFrame),
                 [this](pb::Event&) { onFrame(); });
}

void DragTracker::registerRelease() {
    // A second press before the release must not register the handler twice.
    if (release_.active) return;
    const void* key = pb::listenerKey(this, kRelease);
    if (registerMouseUp) {
        release_ = {true, true, {}};
        registerMouseUp(key, [this](pb::MouseEvent& e) { onRelease(e); });
    } else if (hitObject_ && hitObject_->stage()) {
        auto stage = std::static_pointer_cast<pb::DisplayObject>(hitObject_->stage()->shared_from_this());
        release_ = {true, false, stage};
        stage->addEventListener(pb::MouseEvent::MOUSE_UP, [this](pb::Event& e) {
            if (auto* m = dynamic_cast<pb::MouseEvent*>(&e)) onRelease(*m);
        }, key);
    }
}

// Clears mouseDown_ even when no handler is registered, so that a late release is ignored.
void DragTracker::unregisterRelease() {
    mouseDown_ = false;
    if (!release_.active) return;
    const void* key = pb::listenerKey(this, kRelease);
    if (release_.viaHook) {
        if (removeMouseUp) removeMouseUp(key);
    } else if (auto stage = release_.runtimeTarget.lock()) {
        stage->removeEventListener(pb::MouseEvent::MOUSE_UP, key);
    }
    release_ = {};
}

bool DragTracker::pointerInParent(pb::Point stagePoint, pb::Point& out) const {
    if (!hitObject_) return false;
    pb::Point p = stagePoint;
    if (auto* parent = hitObject_->parent()) p = parent->globalToLocal(stagePoint);
    // The axis is zeroed for the press point and for each frame's point alike, so its difference
    // is 0 and the object keeps its start coordinate there. With CONSTRAIN_VERTICAL, a press at
    // 30, 50 and a pointer at 80, 90 give dx 0 and dy 40.
    if (constraint == CONSTRAIN_VERTICAL) p.x = 0;
    else if (constraint == CONSTRAIN_HORIZONTAL) p.y = 0;
    out = p;
    return true;
}

void DragTracker::dispatchIfHeard(const char* type) {
    if (!hasEventListener(type)) return;
    pb::Event e(type);
    dispatchEvent(e);
}

void DragTracker::onPress(pb::MouseEvent& event) {
    if (!running_ || paused_ || !hitObject_) return;
    auto* target = dynamic_cast<pb::DisplayObject*>(event.target());
    // Accepts the hit object and its direct children; a press on anything nested deeper is
    // ignored.
    if (!target || (target != hitObject_.get() && target->parent() != hitObject_.get())) return;
    if (tapOnly) {
        objectTap();
    } else {
        mousePoint_ = {event.stageX, event.stageY};
        pointerInParent(mousePoint_, dragStartPoint_);
        currentPoint_ = lastPoint_ = dragStartPoint_;
        startX_ = dragObject_ ? dragObject_->x() : 0;
        startY_ = dragObject_ ? dragObject_->y() : 0;
        mouseDown_ = true;
        registerFrame();
        registerRelease();
    }
    event.stopPropagation();
}

void DragTracker::onFrame() {
    if (!running_ || paused_) return;
    if (tapOnly) {
        unregisterFrame();
        return;
    }
    pb::Stage* stage = hitObject_ ? hitObject_->stage() : nullptr;
    if (!stage) {
        // The hit object left the stage during the press: there is no pointer to follow.
        if (dragging_) endObjectDrag();
        else {
            unregisterFrame();
            unregisterRelease();
        }
        return;
    }
    mousePoint_ = {stage->mouseX(), stage->mouseY()};
    pointerInParent(mousePoint_, currentPoint_);
    double dx = currentPoint_.x - dragStartPoint_.x, dy = currentPoint_.y - dragStartPoint_.y;
    // The threshold and the limit both apply to the scaled distance: with dragFactor 0.5 and
    // dragThreshold 5 the pointer must travel more than 10.
    distance_ = std::hypot(dx, dy) * dragFactor;
    angle_ = std::atan2(dy, dx) * 180.0 / M_PI;
    // atan2 gives -180 to 180; -90 becomes 270.
    if (angle_ < 0) angle_ += 360;
    if (!dragging_) {
        if (distance_ > dragThreshold) startObjectDrag();
        return;
    }
    if (!dragObject_) return;
    lastPoint_ = {dragObject_->x(), dragObject_->y()};
    // Computed from the press start rather than the last frame, so rounding does not add up.
    objPoint_ = {startX_ + dx * dragFactor, startY_ + dy * dragFactor};
    // Beyond the limit the object stays on the circle around its start. From 100, 100 with
    // dragLimit 50 and factor 1, a pointer offset of 300, 400 puts it at 130, 140.
    if (dragLimit > 0 && distance_ > dragLimit) {
        double rad = angle_ * M_PI / 180.0;
        objPoint_ = {startX_ + std::cos(rad) * dragLimit, startY_ + std::sin(rad) * dragLimit};
    }
    dragObject_->setX(objPoint_.x);
    dragObject_->setY(objPoint_.y);
    double mx = objPoint_.x - lastPoint_.x, my = objPoint_.y - lastPoint_.y;
    moveLength_ = std::hypot(mx, my);
    if (moveLength_ >= 1) {
        if (onDrag) onDrag(*this);
        dispatchIfHeard(DRAG);
        if (!running_ || !dragging_) return;  // the drag handler ended the drag
    }
    double now = pb::Clock::nowMs();
    bool swoosh = false;
    // A diagonal stroke can count for both axes in one frame.
    if (mx > shakeThreshold) shakeRight = now, swoosh = true;
    if (-mx > shakeThreshold) shakeLeft = now, swoosh = true;
    if (my > shakeThreshold) shakeDown = now, swoosh = true;
    if (-my > shakeThreshold) shakeUp = now, swoosh = true;
    if (swoosh && onSwoosh && now - lastSwoosh > minSwooshTime) {
        lastSwoosh = now;
        onSwoosh(*this);
    }
    if (onShake) {
        // Opposite strokes less than shakeTime apart make a shake: left at 1000 and right at 1300
        // pass the default 500. Clearing both means the next shake needs two new strokes.
        auto pair = [&](double& a, double& b) {
            if (a > 0 && b > 0 && std::abs(a - b) < shakeTime && now - lastShake > minShakeTime) {
                lastShake = now;
                a = b = 0;
                onShake(*this);
                return true;
            }
            return false;
        };
        if (!pair(shakeLeft, shakeRight)) pair(shakeUp, shakeDown);
    }
}

void DragTracker::onRelease(pb::MouseEvent& event) {
    if (!running_ || !mouseDown_) return;
    // Handlers are removed before the callbacks run, so these see the press as finished.
    unregisterFrame();
    unregisterRelease();
    if (dragging_) endObjectDrag();
    else objectTap();
    event.stopPropagation();
}

void DragTracker::startObjectDrag() {
    if (!running_ || paused_) return;
    dragging_ = true;
    if (bringToTop) {
        // When both share a parent, the hit object ends above the dragged one and keeps receiving
        // presses.
        for (auto& obj : {dragObject_, hitObject_}) {
            if (!obj || !obj->parent()) continue;
            auto* parent = obj->parent();
            parent->setChildIndex(obj, parent->numChildren() - 1);
        }
    }
    if (onDragStart) onDragStart(*this);
    dispatchIfHeard(DRAG_START);
}

void DragTracker::endObjectDrag() {
    dragging_ = false;
    unregisterRelease();
    unregisterFrame();
    if (onDragEnd) onDragEnd(*this);
    dispatchIfHeard(DRAG_END);
}

void DragTracker::objectTap() {
    if (!running_ || paused_) return;
    if (onTap) onTap(*this);
    dispatchIfHeard(TAP);
}

void DragTracker::Init() { initialized_ = true; }

void DragTracker::Start() {
    if (!initialized_) Init();
    // Reset stops the tracker first, which removes the old press handler before a new one is
    // registered.
    if (running_) Reset();
    registerPress();
    running_ = true;
    paused_ = false;
}

void DragTracker::Stop() {
    if (!running_) return;
    running_ = false;
    press_.stop();
    unregisterFrame();
    unregisterRelease();
}

void DragTracker::Pause() {
    if (running_ && !paused_) paused_ = true;
}

void DragTracker::Resume() {
    if (running_ && paused_) paused_ = false;
}

// Leaves the tracker stopped; Start has to be called to take presses again.
void DragTracker::Reset() {
    if (!initialized_) Init();
    if (running_) Stop();
    distance_ = 0;
    dragging_ = false;
    dragStartPoint_ = lastPoint_ = {};
    moveLength_ = 0;
    mouseDown_ = false;
    paused_ = false;
    startX_ = startY_ = 0;
}

void DragTracker::Destroy() {
    if (running_) Stop();
    dragObject_.reset();
    hitObject_.reset();
}
