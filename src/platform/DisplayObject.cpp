// Display object transform, bounds, hit tests, event travel and the walk into draw commands.
#include "platform/DisplayObject.h"

#include <atomic>
#include <cmath>

#include "platform/DisplayObjectContainer.h"

namespace pb {

namespace {
std::atomic<long> g_live{0};
}

long DisplayObject::liveCount() { return g_live.load(); }

DisplayObject::DisplayObject() { ++g_live; }
DisplayObject::~DisplayObject() { --g_live; }

void DisplayObject::setRotation(double deg) {
    // Kept in -180..180 as the runtime reports it.
    deg = std::fmod(deg, 360.0);
    if (deg > 180) deg -= 360;
    if (deg <= -180) deg += 360;
    rotation_ = deg;
}

void DisplayObject::setFilters(std::vector<std::shared_ptr<Filter>> f) {
    filters_ = std::move(f);
    filterCache_.reset();
}

void DisplayObject::setMask(std::shared_ptr<DisplayObject> m) {
    if (mask_) mask_->isMask_ = false;
    mask_ = std::move(m);
    if (mask_) mask_->isMask_ = true;
}

Stage* DisplayObject::stage() const {
    // Only the stage is a root that reports itself on stage.
    const DisplayObject* r = root();
    return r->onStage_ ? reinterpret_cast<Stage*>(const_cast<DisplayObject*>(r)) : nullptr;
}

const DisplayObject* DisplayObject::root() const {
    const DisplayObject* o = this;
    while (o->parent_) o = o->parent_;
    return o;
}

void DisplayObject::removeFromParent() {
    if (parent_) parent_->removeChild(this);
}

Matrix DisplayObject::localMatrix() const {
    Matrix m = Matrix::compose(x_, y_, scaleX_, scaleY_, rotation_);
    if (scrollRect_) m = m * Matrix::translation(-scrollRect_->x, -scrollRect_->y);
    return m;
}

Matrix DisplayObject::concatenatedMatrix() const {
    Matrix m = localMatrix();
    for (const DisplayObject* p = parent_; p; p = p->parent_) m = p->localMatrix() * m;
    return m;
}

Point DisplayObject::localToGlobal(Point p) const { return concatenatedMatrix().apply(p); }
Point DisplayObject::globalToLocal(Point p) const { return concatenatedMatrix().inverted().apply(p); }

Rect DisplayObject::localBoundsWithChildren(const Matrix& toSpace) const {
    Rect c = contentBounds();
    return c.isEmpty() ? Rect{toSpace.tx, toSpace.ty, 0, 0} : toSpace.mapRect(c);
}

Rect DisplayObject::boundsIn(const Matrix& toSpace) const {
    // A scroll rectangle bounds the object by its window.
    if (scrollRect_) return toSpace.mapRect(*scrollRect_);
    return localBoundsWithChildren(toSpace);
}

Rect DisplayObject::getBounds(const DisplayObject* space) const {
    Matrix toSpace;
    if (space && space != this) toSpace = space->concatenatedMatrix().inverted() * concatenatedMatrix();
    return boundsIn(toSpace);
}

double DisplayObject::width() const { return boundsIn(localMatrix()).width; }
double DisplayObject::height() const { return boundsIn(localMatrix()).height; }

void DisplayObject::setWidth(double w) {
    double cur = getBounds(this).width;
    if (cur > 0) setScaleX(w / cur * (scaleX_ < 0 ? -1 : 1));
}

void DisplayObject::setHeight(double h) {
    double cur = getBounds(this).height;
    if (cur > 0) setScaleY(h / cur * (scaleY_ < 0 ? -1 : 1));
}

bool DisplayObject::hitContent(Point local, bool) const { return contentBounds().contains(local.x, local.y); }

bool DisplayObject::passesClip(Point stagePoint) const {
    if (scrollRect_) {
        Point p = globalToLocal(stagePoint);
        if (!scrollRect_->contains(p.x, p.y)) return false;
    }
    if (mask_ && !mask_->hitTestPoint(stagePoint.x, stagePoint.y, false)) return false;
    return true;
}

bool DisplayObject::hitTestPoint(double sx, double sy, bool shapeFlag) const {
    Point sp{sx, sy};
    if (!shapeFlag) {
        Rect b = getBounds(root());
        return b.contains(sx, sy);
    }
    if (!passesClip(sp)) return false;
    if (hitContent(globalToLocal(sp), true)) return true;
    if (isContainer()) return static_cast<const DisplayObjectContainer*>(this)->hitChildren(sp, true);
    return false;
}

bool DisplayObject::hitTestObject(const DisplayObject& other) const {
    Rect a = getBounds(root()), b = other.getBounds(other.root());
    return !a.intersected(b).isEmpty();
}

std::shared_ptr<DisplayObject> DisplayObject::hitTarget(Point stagePoint, bool& blocked) {
    blocked = false;
    if (!visible_ || isMask_ || !passesClip(stagePoint)) return nullptr;
    if (!hitContent(globalToLocal(stagePoint), true)) return nullptr;
    blocked = true;  // covered by this object even when it takes no input itself
    return mouseEnabled_ ? shared_from_this() : nullptr;
}

bool DisplayObject::dispatchEvent(Event& event) {
    std::vector<std::shared_ptr<DisplayObject>> path;  // ancestors, nearest first; held for the dispatch
    for (DisplayObjectContainer* p = parent_; p; p = p->parent_) path.push_back(p->shared_from_this());
    auto self = shared_from_this();
    for (auto it = path.rbegin(); it != path.rend() && !event.propagationStopped(); ++it) {
        setPhase(event, Event::Phase::Capturing, this, it->get());
        (*it)->runListeners(event, true);
    }
    if (!event.propagationStopped()) {
        setPhase(event, Event::Phase::AtTarget, this, this);
        runListeners(event, false);
    }
    if (event.bubbles())
        for (auto& p : path) {
            if (event.propagationStopped()) break;
            setPhase(event, Event::Phase::Bubbling, this, p.get());
            if (auto* me = dynamic_cast<MouseEvent*>(&event)) {
                Point l = p->globalToLocal({me->stageX, me->stageY});
                me->localX = l.x;
                me->localY = l.y;
            }
            p->runListeners(event, false);
        }
    setPhase(event, Event::Phase::None, this, nullptr);
    return !event.isDefaultPrevented();
}

void DisplayObject::broadcast(Event& event) {
    setPhase(event, Event::Phase::AtTarget, this, this);
    runListeners(event, false);
}

void DisplayObject::setOnStage(bool on) {
    if (onStage_ == on) return;
    onStage_ = on;
    Event e(on ? Event::ADDED_TO_STAGE : Event::REMOVED_FROM_STAGE);
    setPhase(e, Event::Phase::AtTarget, this, this);
    runListeners(e, false);
}

bool DisplayObject::childState(const RenderState& ps, RenderState& out) const {
    if (ps.clipEmpty) return false;
    out.matrix = ps.matrix * localMatrix();
    out.alpha = ps.alpha * alpha_;
    out.color = color_.isIdentity() ? ps.color : color_.concat(ps.color);
    out.color.alphaMultiplier = 1;
    out.alpha *= color_.alphaMultiplier;
    out.clip = ps.clip;
    out.clipEmpty = false;
    if (out.alpha <= 0) return false;
    if (scrollRect_) {
        auto q = RenderList::quad(*scrollRect_, out.matrix);
        out.clip = RenderList::intersect(out.clip, q);
        if (out.clip.empty()) return false;
    }
    if (mask_) {
        Matrix mm = (ps.matrix * localMatrix()) * concatenatedMatrix().inverted() * mask_->concatenatedMatrix();
        Rect mb = mask_->getBounds(mask_.get());
        auto q = RenderList::quad(mb, mm);
        out.clip = RenderList::intersect(out.clip, q);
        if (out.clip.empty()) return false;
    }
    return true;
}

bool DisplayObject::collectFiltered(RenderList&, const RenderState&) const {
    return false;  // filters draw through their cached picture once the filter back end is in
}

void DisplayObject::collect(RenderList& list, const RenderState& parentState, bool force) const {
    if ((!visible_ && !force) || isMask_) return;
    RenderState st;
    if (!childState(parentState, st)) return;
    if (!filters_.empty() && collectFiltered(list, st)) return;
    collectContent(list, st);
}

}  // namespace pb
