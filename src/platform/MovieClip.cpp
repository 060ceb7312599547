// Timeline playback: frame changes create, keep and remove span children and write their keyframed
// state; a registry of live clips lets the stage advance the playing ones once per frame.
#include "platform/MovieClip.h"

#include <algorithm>

#include "platform/Log.h"

namespace pb {

namespace {

// Raw pointers: a clip takes itself out in its destructor. While advanceAll runs, slots are only
// cleared, never moved, so the loop's indices stay valid.
std::vector<MovieClip*>& registry() {
    static std::vector<MovieClip*> clips;
    return clips;
}
bool g_advancing = false;
size_t g_live = 0;

std::shared_ptr<const MovieClip::Timeline> emptyTimeline() {
    static auto tl = std::make_shared<const MovieClip::Timeline>();
    return tl;
}

// Index of the keyframe in force on `frame`: the last one at or before it, else the first.
int governingKey(const MovieClip::Span& span, int frame) {
    if (span.keys.empty()) return -1;
    int k = 0;
    for (int i = 0; i < int(span.keys.size()); ++i)
        if (span.keys[i].frame <= frame) k = i;
    return k;
}

bool inTween(const MovieClip::Span& span, int key, int frame) {
    return key >= 0 && key + 1 < int(span.keys.size()) && span.keys[key].tween &&
           frame > span.keys[key].frame;
}

double lerp(double a, double b, double t) { return t == 0 ? a : a + (b - a) * t; }

}  // namespace

MovieClip::MovieClip() : MovieClip(emptyTimeline(), nullptr) {}

MovieClip::MovieClip(std::shared_ptr<const Timeline> timeline, ChildFactory factory)
    : timeline_(timeline ? std::move(timeline) : emptyTimeline()), factory_(std::move(factory)) {
    auto& reg = registry();
    slot_ = reg.size();
    reg.push_back(this);
    ++g_live;
    applyFrame();
    playing_ = totalFrames() > 1 &&
               std::find(timeline_->stopFrames.begin(), timeline_->stopFrames.end(), 1) ==
                   timeline_->stopFrames.end();
}

MovieClip::~MovieClip() {
    auto& reg = registry();
    if (g_advancing) {
        reg[slot_] = nullptr;
    } else {
        reg[slot_] = reg.back();
        reg[slot_]->slot_ = slot_;
        reg.pop_back();
    }
    --g_live;
}

size_t MovieClip::liveClips() { return g_live; }

std::string MovieClip::currentLabel() const {
    std::string out;
    for (auto& l : timeline_->labels)
        if (l.frame <= frame_) out = l.name;
    return out;
}

std::string MovieClip::currentFrameLabel() const {
    std::string out;
    for (auto& l : timeline_->labels)
        if (l.frame == frame_) out = l.name;
    return out;
}

int MovieClip::frameOfLabel(const std::string& label) const {
    for (auto& l : timeline_->labels)
        if (l.name == label) return l.frame;
    return 0;
}

int MovieClip::clampFrame(int frame) const {
    if (frame >= 1 && frame <= totalFrames()) return frame;
    trace("MovieClip '" + name() + "': frame " + std::to_string(frame) + " is outside 1.." +
          std::to_string(totalFrames()));
    return std::clamp(frame, 1, totalFrames());
}

void MovieClip::play() { playing_ = totalFrames() > 1; }

void MovieClip::gotoAndStop(int frame) {
    playing_ = false;
    enterFrame(clampFrame(frame), false);
}

void MovieClip::gotoAndStop(const std::string& label) {
    int f = frameOfLabel(label);
    if (f == 0) {
        trace("MovieClip '" + name() + "': no frame label '" + label + "'");
        return;
    }
    gotoAndStop(f);
}

void MovieClip::gotoAndPlay(int frame) {
    play();
    enterFrame(clampFrame(frame), true);
}

void MovieClip::gotoAndPlay(const std::string& label) {
    int f = frameOfLabel(label);
    if (f == 0) {
        trace("MovieClip '" + name() + "': no frame label '" + label + "'");
        return;
    }
    gotoAndPlay(f);
}

void MovieClip::nextFrame() {
    playing_ = false;
    if (frame_ < totalFrames()) enterFrame(frame_ + 1, false);
}

void MovieClip::prevFrame() {
    playing_ = false;
    if (frame_ > 1) enterFrame(frame_ - 1, false);
}

void MovieClip::enterFrame(int frame, bool byPlaying) {
    if (frame == frame_) return;
    frame_ = frame;
    applyFrame();
    if (byPlaying && std::find(timeline_->stopFrames.begin(), timeline_->stopFrames.end(), frame) !=
                         timeline_->stopFrames.end())
        playing_ = false;
}

MovieClip::ChildState MovieClip::stateAt(const Span& span, int frame) {
    int k = governingKey(span, frame);
    if (k < 0) return {};
    const Keyframe& a = span.keys[k];
    if (!inTween(span, k, frame)) return a.state;
    const Keyframe& b = span.keys[k + 1];
    double t = double(frame - a.frame) / double(b.frame - a.frame);
    // The ease bends the progress quadratically: 1 gives t(2 - t), -1 gives t*t.
    t += a.ease * t * (1 - t);
    ChildState s = a.state;
    s.x = lerp(a.state.x, b.state.x, t);
    s.y = lerp(a.state.y, b.state.y, t);
    s.scaleX = lerp(a.state.scaleX, b.state.scaleX, t);
    s.scaleY = lerp(a.state.scaleY, b.state.scaleY, t);
    s.rotation = lerp(a.state.rotation, b.state.rotation, t);
    s.alpha = lerp(a.state.alpha, b.state.alpha, t);
    return s;
}

int MovieClip::insertIndexFor(int span) const {
    // Timeline children keep their span order; children added by code stay where they are.
    int below = -1;
    for (auto& a : active_) {
        if (!a.object || a.object->parent() != this) continue;
        int idx = getChildIndex(a.object);
        if (a.span > span) return idx;
        below = std::max(below, idx);
    }
    return below + 1;
}

void MovieClip::applyFrame() {
    const auto& spans = timeline_->spans;
    // Spans the playhead left lose their child.
    for (auto it = active_.begin(); it != active_.end();) {
        const Span& s = spans[it->span];
        if (frame_ < s.firstFrame || frame_ > s.lastFrame) {
            if (it->object && it->object->parent() == this) removeChild(it->object);
            it = active_.erase(it);
        } else {
            ++it;
        }
    }
    for (int i = 0; i < int(spans.size()); ++i) {
        const Span& s = spans[i];
        if (frame_ < s.firstFrame || frame_ > s.lastFrame) continue;
        auto it = std::lower_bound(active_.begin(), active_.end(), i,
                                   [](const Active& a, int span) { return a.span < span; });
        if (it == active_.end() || it->span != i) {
            Active a;
            a.span = i;
            if (factory_) a.object = factory_(s);
            if (a.object) {
                a.object->setName(s.name);
                addChildAt(a.object, insertIndexFor(i));
            }
            it = active_.insert(it, std::move(a));
        }
        // Held keyframes are written once, so code may move a child between keyframes.
        int k = governingKey(s, frame_);
        if (!it->object || (k == it->key && !inTween(s, k, frame_))) continue;
        it->key = k;
        ChildState st = stateAt(s, frame_);
        DisplayObject& o = *it->object;
        o.setX(st.x);
        o.setY(st.y);
        o.setScaleX(st.scaleX);
        o.setScaleY(st.scaleY);
        o.setRotation(st.rotation);
        o.setAlpha(st.alpha);
        o.setVisible(st.visible);
    }
}

void MovieClip::advanceAll() {
    if (g_advancing) return;
    g_advancing = true;
    auto& reg = registry();
    const size_t n = reg.size();
    for (size_t i = 0; i < n; ++i) {
        MovieClip* c = reg[i];
        if (!c || !c->playing_ || c->totalFrames() < 2 || !c->stage()) continue;
        // Hold the clip while it changes frame; one not owned by a shared_ptr is left alone.
        auto keep = c->weak_from_this().lock();
        if (!keep) continue;
        c->enterFrame(c->frame_ < c->totalFrames() ? c->frame_ + 1 : 1, true);
    }
    g_advancing = false;
    // Close the gaps left by clips destroyed during the pass.
    size_t w = 0;
    for (size_t i = 0; i < reg.size(); ++i) {
        if (!reg[i]) continue;
        reg[w] = reg[i];
        reg[w]->slot_ = w;
        ++w;
    }
    reg.resize(w);
}

}  // namespace pb
