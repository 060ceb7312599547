// Lets the screen rotate only between the orientation the app started in and its upside-down
// reverse (iOS and "amazon" builds).
#pragma once
#include <functional>
#include <stdexcept>

class OrientationHandler {
public:
    enum Orientation { DEFAULT, UPSIDE_DOWN, ROTATED_LEFT, ROTATED_RIGHT, UNKNOWN };

    /// What Start needs of the stage's orientation control. The runtime's desktop stage has none
    /// of its own, so the caller supplies it.
    struct StageOrientation {
        /// Switches automatic orientation on; throws std::exception when the platform refuses.
        std::function<void()> setAutoOrients;
        /// The stage's current orientation.
        std::function<Orientation()> orientation;
        /// Installs the listener of the orientation-changing event: it receives the orientation
        /// about to be taken and returns true to cancel the change.
        std::function<void(std::function<bool(Orientation)>)> onOrientationChanging;
    };

    /// The two allowed orientations, set by Start.
    static Orientation base;
    static Orientation reverse;

    /// Switches automatic orientation on (a refusal is logged and the rest still runs), takes
    /// the current orientation as `base` with its reverse, and cancels every change to another one.
    static void Start(const StageOrientation& stage);
    /// Whether a change to `after` is allowed.
    static bool Allows(Orientation after);
    /// The orientation allowed beside `o`: upside down for default and back, rotated right for
    /// rotated left, rotated left for anything else.
    static Orientation ReverseOf(Orientation o);
};
