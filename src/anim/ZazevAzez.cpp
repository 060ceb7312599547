// Thrown object.
#include "anim/ZazevAzez.h"

#include <algorithm>
#include <cmath>

#include "core/App.h"
#include "kit/Utils.h"
#include "kit/clsSupport.h"

// Turns the end of a drag into a flight that advances one step per frame event. endObjectDrag
// calls startFlight, which sets the speeds and hooks fly to the object's frames; fly moves, turns
// and bounces the object until endFlight unhooks it. The rectangle and the physics values are
// shared by all objects, and bounds must be set before a flight can start.
std::optional<pb::Rect> ZazevAzez::bounds;
double ZazevAzez::gravity = DEFAULT_GRAVITY;
double ZazevAzez::friction = FRICTION;
double ZazevAzez::terminalVelocity = TERMINAL_VELOCITY;
double ZazevAzez::restVelocity = REST_VELOCITY;
double ZazevAzez::thudThreshold = 10;
EntryObject* ZazevAzez::cMain = nullptr;

ZazevAzez::ZazevAzez(pb::DisplayObjectPtr object) : DragTracker(object, nullptr, true) {
    if (object) {
        originX = object->x();
        originY = object->y();
    }
    bringToTop = true;
}

// The frame callback holds a bare pointer to this object, so it must be unhooked before
// destruction.
ZazevAzez::~ZazevAzez() { flight_.stop(); }

bool ZazevAzez::visible() const { return dragObject() && dragObject()->visible(); }
void ZazevAzez::setVisible(bool v) {
    if (dragObject()) dragObject()->setVisible(v);
}

void ZazevAzez::setPos(double x, double y) {
    if (!dragObject()) return;
    dragObject()->setX(x);
    dragObject()->setY(y);
}

void ZazevAzez::startFlight(double speed) {
    auto obj = dragObject();
    if (!obj) return;
    if (!bounds) {
        App::Log("ZazevAzez.startFlight(): no bounds to fly in; the object stays where it is.");
        return;
    }
    flight_.start(registerFrameHandler, removeFrameHandler, obj.get(), this, [this](pb::Event&) { fly(); });
    if (speed != 0) {
        // The angle lies between 240 and 300 degrees, where the sine is negative, which is upwards
        // as y grows downwards. A random value of 0.5 gives 270 degrees, straight up.
        double d = (240 + clsSupport::random() * 60) * M_PI / 180.0;
        speedX = std::cos(d) * speed;
        speedY = std::sin(d) * speed;
    } else {
        speedX = obj->x() - lastPoint().x;
        speedY = obj->y() - lastPoint().y;
    }
    // The spin follows the sideways speed: 20 units per frame turn the object 2 degrees per frame.
    speedRotate = speedX * 0.1;
    flying = true;
}

void ZazevAzez::endFlight() {
    flying = false;
    speedX = speedY = speedRotate = 0;
    flight_.stop();
}

void ZazevAzez::startObjectDrag() { DragTracker::startObjectDrag(); }

void ZazevAzez::endObjectDrag() {
    DragTracker::endObjectDrag();
    startFlight();
}

void ZazevAzez::thud() { Utils::playSound(THUD_SOUND, 0.4); }

void ZazevAzez::fly() {
    auto obj = dragObject();
    // A paused flight keeps its speeds and its hook, so it goes on from the same state.
    if (!running_ || paused_ || !obj || !bounds) return;
    obj->setX(obj->x() + speedX);
    obj->setY(obj->y() + speedY);
    obj->setRotation(obj->rotation() + speedRotate);
    // Gravity acts after the move, so it shows in the next frame. From rest with the defaults, the
    // fall speed grows 5, 10, 15 and is held at 60.
    speedY += gravity;
    speedY = std::clamp(speedY, -terminalVelocity, terminalVelocity);
    speedX = std::clamp(speedX, -terminalVelocity, terminalVelocity);
    const pb::Rect& b = *bounds;
    const double halfW = obj->width() / 2, halfH = obj->height() / 2;
    // Each bounce also asks for movement towards that edge, so an object still overlapping it is
    // not turned round twice. Walls and ceiling allow for half the object's size.
    if (obj->y() - halfH < b.top() && speedY < 0) {
        if (speedY < -thudThreshold) thud();
        obj->setY(b.top() + halfH + 1);
        speedY = -speedY;
    }
    if (obj->x() + halfW > b.right() && speedX > 0) {
        if (speedX > thudThreshold) thud();
        obj->setX(b.right() - halfW - 1);
        speedX = -speedX;
        speedRotate = -speedRotate;
    }
    if (obj->x() - halfW < b.left() && speedX < 0) {
        if (speedX < -thudThreshold) thud();
        obj->setX(b.left() + halfW + 1);
        speedX = -speedX;
        speedRotate = -speedRotate;
    }
    // The floor is tested against y itself, without half the height. A landing at 60 leaves at 30
    // upwards, with the sideways speed and spin halved too.
    if (obj->y() > b.bottom() && speedY > 0) {
        if (speedY > thudThreshold) thud();
        speedY = -speedY * friction;
        speedX *= friction;
        speedRotate *= friction;
        // Both speeds must be below the limit after the loss: with the defaults, a landing at 18
        // leaves 9 and can rest, while one at 20 leaves 10 and bounces on.
        if (std::abs(speedX) < restVelocity && std::abs(speedY) < restVelocity) endFlight();
    }
}

void ZazevAzez::Stop() {
    if (!running_) return;
    DragTracker::Stop();
    // The object stays where the flight was cut off; Reset is what takes it back to its origin.
    if (flying) endFlight();
}

void ZazevAzez::Reset() {
    DragTracker::Reset();
    if (auto obj = dragObject()) {
        obj->setX(originX);
        obj->setY(originY);
        obj->setRotation(0);
    }
    endFlight();
}
