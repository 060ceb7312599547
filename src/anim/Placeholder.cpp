// Scene marker class.
#include "anim/Placeholder.h"

#include "platform/ClipLibrary.h"

// Gives scene symbols a marker clip that drops its "crossHairs" child when built from a timeline,
// and registers the factory that builds it by class name.
Placeholder::Placeholder() = default;

Placeholder::Placeholder(std::shared_ptr<const pb::MovieClip::Timeline> timeline, pb::MovieClip::ChildFactory factory)
    : pb::MovieClip(std::move(timeline), std::move(factory)) {
    removeCrossHairs();
}

void Placeholder::removeCrossHairs() {
    if (auto mark = getChildByName("crossHairs")) removeChild(mark);
}

void Placeholder::registerClass() {
    if (pb::ClipLibrary::hasClass("Placeholder")) return;
    pb::ClipLibrary::registerClass("Placeholder", [](std::shared_ptr<const pb::MovieClip::Timeline> timeline,
                                                     pb::MovieClip::ChildFactory factory) {
        // The cast makes the lambda return the base pointer type, since make_shared yields a
        // Placeholder pointer.
        return std::static_pointer_cast<pb::MovieClip>(
            std::make_shared<Placeholder>(std::move(timeline), std::move(factory)));
    });
}
