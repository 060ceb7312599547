// Vector shape display object.
#include "platform/Shape.h"

namespace pb {

// Leaves bounds checks, hit tests and render collection to its Graphics, and turns its own mouse
// input off when constructed.
Shape::Shape() { setMouseEnabled(false); }

bool Shape::hitContent(Point local, bool shape) const {
    if (!graphics_.bounds().contains(local.x, local.y)) return false;
    return !shape || graphics_.hitTest(local);
}

void Shape::collectContent(RenderList& list, const RenderState& state) const { graphics_.collect(list, state); }

}  // namespace pb
