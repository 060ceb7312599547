// A drag tracker whose object can be thrown: let go, it flies on with its last frame's movement,
// falls, spins, bounces off the walls and ceiling of a shared rectangle with a thud, and bounces
// on the floor, losing half its speed each time, until it rests. It can also be launched upwards.
#pragma once
#include <optional>

#include "anim/DragTracker.h"
#include "core/EntryObject.h"
#include "core/HookedListener.h"
#include "platform/Geometry.h"

class ZazevAzez : public DragTracker {
public:
    static constexpr double DEFAULT_GRAVITY = 5;
    static constexpr double FRICTION = 0.5;
    static constexpr double TERMINAL_VELOCITY = 60;
    static constexpr double REST_VELOCITY = 10;
    static constexpr const char* THUD_SOUND = "_data/sounds/AppShell/P01_MeatballImpact.mp3";

    // Shared by every thrown object.
    /// Where objects fly, in their parent's coordinates. No default: a flight without it is refused.
    static std::optional<pb::Rect> bounds;
    static double gravity, friction, terminalVelocity, restVelocity, thudThreshold;
    /// The shell; set by the app's post-load step.
    static EntryObject* cMain;

    /// A tracker on `object` as its own hit object, started at once; its position is the origin.
    explicit ZazevAzez(pb::DisplayObjectPtr object);
    ~ZazevAzez() override;

    bool flying = false;
    double speedX = 0, speedY = 0, speedRotate = 0;
    double originX = 0, originY = 0;
    bool visible() const;
    void setVisible(bool v);

    void setPos(double x, double y);
    /// With a speed, a launch upwards within 30 degrees of vertical; with 0, the last drag frame's movement.
    void startFlight(double speed = 0);
    void endFlight();
    void startObjectDrag() override;
    /// The tracker's drag end, then a flight with the last frame's movement.
    void endObjectDrag() override;
    /// One frame of flight (while running and not paused).
    void fly();

    void Reset() override;
    void Stop() override;

private:
    void thud();
    HookedListener flight_;
};
