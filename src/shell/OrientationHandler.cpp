// Orientation lock to the start orientation and its reverse.
#include "shell/OrientationHandler.h"

#include "core/App.h"

// Start records the orientation pair and installs a listener that cancels what Allows rejects.
// Until then the pair is default and upside down.
OrientationHandler::Orientation OrientationHandler::base = OrientationHandler::DEFAULT;
OrientationHandler::Orientation OrientationHandler::reverse = OrientationHandler::UPSIDE_DOWN;

OrientationHandler::Orientation OrientationHandler::ReverseOf(Orientation o) {
    switch (o) {
        case DEFAULT: return UPSIDE_DOWN;
        case UPSIDE_DOWN: return DEFAULT;
        case ROTATED_LEFT: return ROTATED_RIGHT;
        default: return ROTATED_LEFT;
    }
}

bool OrientationHandler::Allows(Orientation after) { return after == base || after == reverse; }

void OrientationHandler::Start(const StageOrientation& stage) {
    try {
        if (stage.setAutoOrients) stage.setAutoOrients();
    } catch (const std::exception& e) {
        App::Log(std::string("Switching automatic orientation on failed: ") + e.what());
    }
    // The pair is set before the listener goes in, since Allows compares against it. With an empty
    // StageOrientation the pair is DEFAULT and UPSIDE_DOWN and no listener is installed.
    base = stage.orientation ? stage.orientation() : DEFAULT;
    reverse = ReverseOf(base);
    if (stage.onOrientationChanging)
        stage.onOrientationChanging([](Orientation after) { return !Allows(after); });
}
