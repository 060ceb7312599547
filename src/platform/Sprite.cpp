// Container with its own vector drawing.
#include "platform/Sprite.h"

namespace pb {

bool Sprite::hitContent(Point local, bool shape) const {
    if (!graphics_.bounds().contains(local.x, local.y)) return false;
    return !shape || graphics_.hitTest(local);
}

void Sprite::collectContent(RenderList& list, const RenderState& state) const { graphics_.collect(list, state); }

}  // namespace pb
