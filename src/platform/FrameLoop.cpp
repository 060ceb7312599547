// The per-frame order: queue, web, clock, clips, enter-frame; then the render walk.
#include "platform/FrameLoop.h"

#include "platform/Clock.h"
#include "platform/FrameQueue.h"
#include "platform/MovieClip.h"
#include "platform/WebClient.h"

namespace pb {

void FrameLoop::advance(double dt) {
    ++frames_;
    // Completions from other threads and the network land first, so this frame's timers,
    // tweens and listeners see their results.
    FrameQueue::main().drain();
    WebClient::poll();
    Clock::advance(dt);
    MovieClip::advanceAll();
    Event e(Event::ENTER_FRAME);
    stage_.broadcast(e);
}

void FrameLoop::render(RenderList& list) const {
    list.clear();
    RenderState state;
    state.matrix = stage_.designToScreen();
    // Letterboxed: the bars beside the area stay empty.
    if (auto area = stage_.letterbox()) state.clip = RenderList::quad(*area, state.matrix);
    stage_.collect(list, state);
}

void FrameLoop::renderAhead(RenderList& list) const {
    list.clear();
    for (const auto& [object, parent] : stage_.soonShown()) {
        RenderState state;
        // A parent off the stage has no place on the screen yet: nothing to prepare for it.
        if (!parent->stage()) continue;
        state.matrix = stage_.designToScreen() * parent->concatenatedMatrix();
        object->collect(list, state);
    }
}

}  // namespace pb
