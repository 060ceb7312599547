// Display object transform, bounds, hit tests, event travel and the walk into draw commands.
#include "platform/DisplayObject.h"

#include <atomic>
#include <cmath>

#include "platform/CairoRenderer.h"
#include "platform/DisplayObjectContainer.h"
#include "platform/Filter.h"
#include "platform/Graphics.h"
#include "platform/Log.h"

namespace pb {

namespace {
// Balanced by the constructor and destructor; copying is deleted, so no object is created
// uncounted. Atomic, so counting holds across threads.
std::atomic<long> g_live{0};
}

long DisplayObject::liveCount() { return g_live.load(); }

DisplayObject::DisplayObject() { ++g_live; }
DisplayObject::~DisplayObject() { --g_live; }

void DisplayObject::setRotation(double deg) {
    // Kept in -180..180 as the runtime reports it.
    deg = std::fmod(deg, 360.0);
    // fmod leaves a value between -360 and 360 with the sign of the input, so one correction is
    // enough: 270 becomes -90, -190 becomes 170. -180 turns into 180, giving each direction a
    // single value.
    if (deg > 180) deg -= 360;
    if (deg <= -180) deg += 360;
    rotation_ = deg;
}

void DisplayObject::setFilters(std::vector<std::shared_ptr<Filter>> f) {
    filters_ = std::move(f);
    // collectFiltered compares content and scale but not the filters, so a new list has to discard
    // the old picture here.
    filterCache_.reset();
}

void DisplayObject::setMask(std::shared_ptr<DisplayObject> m) {
    // The old mask's flag is cleared before the new one is set, so setting the same mask again
    // leaves it flagged.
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
    // Multiplied on the right, so the shift acts on content coordinates before scale and rotation.
    // With a scroll rectangle at (10, 20), content point (10, 20) lands on the object's origin.
    if (scrollRect_) m = m * Matrix::translation(-scrollRect_->x, -scrollRect_->y);
    return m;
}

Matrix DisplayObject::concatenatedMatrix() const {
    Matrix m = localMatrix();
    // Each ancestor goes on the left because its transform acts after those below it. The root's
    // own matrix is included.
    for (const DisplayObject* p = parent_; p; p = p->parent_) m = p->localMatrix() * m;
    return m;
}

Point DisplayObject::localToGlobal(Point p) const { return concatenatedMatrix().apply(p); }
Point DisplayObject::globalToLocal(Point p) const { return concatenatedMatrix().inverted().apply(p); }

Rect DisplayObject::localBoundsWithChildren(const Matrix& toSpace) const {
    Rect c = contentBounds();
    // Without content, the result is a zero-size rectangle where the local origin lands, so an
    // empty object still has a position.
    return c.isEmpty() ? Rect{toSpace.tx, toSpace.ty, 0, 0} : toSpace.mapRect(c);
}

Rect DisplayObject::boundsIn(const Matrix& toSpace) const {
    // A scroll rectangle bounds the object by its window.
    if (scrollRect_) return toSpace.mapRect(*scrollRect_);
    return localBoundsWithChildren(toSpace);
}

Rect DisplayObject::getBounds(const DisplayObject* space) const {
    Matrix toSpace;
    // Goes up from this object to the root, then back down into `space`, so both need the same
    // root. Null or the object itself leaves the identity matrix.
    if (space && space != this) toSpace = space->concatenatedMatrix().inverted() * concatenatedMatrix();
    return boundsIn(toSpace);
}

double DisplayObject::width() const { return boundsIn(localMatrix()).width; }
double DisplayObject::height() const { return boundsIn(localMatrix()).height; }

void DisplayObject::setWidth(double w) {
    double cur = getBounds(this).width;
    // The scale is computed afresh from the unscaled width, and the sign keeps a mirrored object
    // mirrored: 50 wide at scaleX -2, set to 150, gives -3. An object without width is left alone,
    // as there is nothing to divide by.
    if (cur > 0) setScaleX(w / cur * (scaleX_ < 0 ? -1 : 1));
}

void DisplayObject::setHeight(double h) {
    double cur = getBounds(this).height;
    if (cur > 0) setScaleY(h / cur * (scaleY_ < 0 ? -1 : 1));
}

bool DisplayObject::hitContent(Point local, bool) const { return contentBounds().contains(local.x, local.y); }

bool DisplayObject::passesClip(Point stagePoint) const {
    if (scrollRect_) {
        // The local matrix already holds the scroll offset, so the point arrives in the same
        // content coordinates as the rectangle. Only this object's own clips are tested, not those
        // of its ancestors.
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
    // Clips are tested first, then own content, then children, so a point outside the mask or
    // scroll rectangle never reaches a descendant.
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
    // A null result has two meanings, told apart by `blocked`: false when the point misses the
    // object, true when the object covers it but takes no input.
    blocked = false;
    if (!visible_ || isMask_ || !passesClip(stagePoint)) return nullptr;
    if (!hitContent(globalToLocal(stagePoint), true)) return nullptr;
    blocked = true;  // covered by this object even when it takes no input itself
    return mouseEnabled_ ? shared_from_this() : nullptr;
}

bool DisplayObject::dispatchEvent(Event& event) {
    // The route is fixed before any listener runs. Listeners may move or remove objects without
    // changing it, and the shared pointers keep every ancestor alive. The object itself must be
    // owned by a shared_ptr too, or shared_from_this() throws.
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
                // Local coordinates are rewritten for each ancestor in turn, so a listener reads
                // them relative to the object it is attached to.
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
    // Changed before the listeners run, so they see the new state and a nested call with the same
    // value returns at once.
    onStage_ = on;
    Event e(on ? Event::ADDED_TO_STAGE : Event::REMOVED_FROM_STAGE);
    setPhase(e, Event::Phase::AtTarget, this, this);
    runListeners(e, false);
}

bool DisplayObject::childState(const RenderState& ps, RenderState& out, bool drawRoot) const {
    if (ps.clipEmpty) return false;
    if (drawRoot) {
        // Drawn into a picture in its content coordinates; only the scroll offset applies.
        out.matrix = scrollRect_ ? ps.matrix * Matrix::translation(-scrollRect_->x, -scrollRect_->y) : ps.matrix;
        out.alpha = ps.alpha;
        out.color = ps.color;
    } else {
        out.matrix = ps.matrix * localMatrix();
        // Concatenated whole, so the parent's alpha also scales this object's alpha offset.
        ColorTransform own = color_;
        // The object's alpha joins its colour transform before the parent's is applied: alpha 0.5,
        // multiplier 0.8 and parent alpha 0.5 give 0.2.
        own.alphaMultiplier *= alpha_;
        ColorTransform parent = ps.color;
        parent.alphaMultiplier = ps.alpha;
        out.color = own.concat(parent);
        out.alpha = out.color.alphaMultiplier;
    }
    // The multiplier now lives in `out.alpha`; leaving it in the colour as well would apply it
    // twice.
    out.color.alphaMultiplier = 1;
    out.clip = ps.clip;
    out.clipEmpty = false;
    if (out.invisible()) return false;
    if (scrollRect_) {
        auto q = RenderList::quad(*scrollRect_, out.matrix);
        out.clip = RenderList::intersect(out.clip, q);
        // Nothing can show through an empty intersection, so the object and its descendants are
        // skipped.
        if (out.clip.empty()) return false;
    }
    if (mask_) {
        // Read from the right: mask coordinates to the root, root to this object's content,
        // content to the drawing target. Going through the content makes it work for a drawing
        // into a picture as well. The mask and this object need the same root.
        Matrix mm = out.matrix * concatenatedMatrix().inverted() * mask_->concatenatedMatrix();
        Rect mb = mask_->getBounds(mask_.get());
        // The four mapped corners keep the mask's rotation, which an upright bounding rectangle
        // would lose.
        auto q = RenderList::quad(mb, mm);
        out.clip = RenderList::intersect(out.clip, q);
        if (out.clip.empty()) return false;
    }
    return true;
}

// A filtered object's content rasterised at its shown scale with the filters applied; remade only
// when the content's draw commands change.
struct FilterCache {
    RenderList inner;     // content at the raster scale, before filters
    // Scale per axis used for the picture; 0 in a fresh cache. collectFiltered leaves early at
    // scales of 0 or less, so a fresh cache never matches.
    double qx = 0, qy = 0;
    BitmapDataPtr picture;
    Point origin;         // the picture's top-left pixel in raster-scale content space
    bool tooLarge = false;  // content too big for a filter picture: drawn without filters
};

// True means the object is dealt with, even when nothing was drawn; false tells collect() to draw
// the content plainly.
bool DisplayObject::collectFiltered(RenderList& list, const RenderState& state) const {
    if (filters_.empty()) return false;
    if (!filterCache_) filterCache_ = std::make_shared<FilterCache>();
    FilterCache& fc = *filterCache_;
    const Matrix& m = state.matrix;
    // The length of a transformed unit vector gives the scale without the rotation: scale 2 turned
    // by 90 degrees has a = 0, b = 2 and still yields 2.
    double qx = Graphics::rasterScale(std::hypot(m.a, m.b), fc.qx);
    double qy = Graphics::rasterScale(std::hypot(m.c, m.d), fc.qy);
    if (qx <= 0 || qy <= 0) return true;
    // Content without filters, alpha or colour (those apply to the result), scaled but not turned.
    RenderState inner;
    inner.matrix = Matrix{qx, 0, 0, qy, 0, 0};
    if (scrollRect_) inner.clip = RenderList::quad(*scrollRect_, inner.matrix);
    RenderList cur;
    if (isContainer())
        static_cast<const DisplayObjectContainer*>(this)->collectChildren(cur, inner);
    else
        collectContent(cur, inner);
    if (cur.commands.empty()) {
        // Frees the picture of content that is gone.
        fc = FilterCache{};
        return true;
    }
    bool same = qx == fc.qx && qy == fc.qy && cur == fc.inner;
    if (same && fc.tooLarge) return false;
    if (!same || !fc.picture) {
        // Starts from the visible part of each command, then lets each filter widen the area in
        // list order, so that effects reaching past the content are not cut off.
        Rect box;
        for (auto& c : cur.commands)
            box = box.united(RenderList::boundsOf(RenderList::intersect(RenderList::quad(c.source, c.matrix), c.clip)));
        for (auto& f : filters_)
            if (f) box = f->coverRect(box, qx, qy);
        // Rounds outwards to whole pixels: a box from -3.2 to 10.5 gives x0 = -4 and a width of 11
        // + 4 = 15.
        double x0 = std::floor(box.x), y0 = std::floor(box.y);
        int w = int(std::ceil(box.right()) - x0), h = int(std::ceil(box.bottom()) - y0);
        if (w <= 0 || h <= 0) return true;
        if (w > 4096 || h > 4096) {
            trace("Filtered object too large for its filter picture (" + std::to_string(w) + "x" + std::to_string(h) +
                  "); drawn without filters");
            fc = FilterCache{};
            // Content and scale are remembered, so the next call with the same ones returns
            // without measuring or logging again.
            fc.inner = std::move(cur);
            fc.qx = qx;
            fc.qy = qy;
            fc.tooLarge = true;
            return false;
        }
        if (fc.picture && fc.picture->width() == w && fc.picture->height() == h)
            fc.picture->fillRect(fc.picture->rect(), 0);
        else
            fc.picture = BitmapData::create(w, h, true, 0);
        // A copy is shifted to the picture's corner, because `cur` must stay unshifted to be
        // compared with the next call's commands. Clip points move along with the matrices, or the
        // clips would cut the wrong area.
        RenderList shifted = cur;
        Matrix shift = Matrix::translation(-x0, -y0);
        for (auto& c : shifted.commands) {
            c.matrix = shift * c.matrix;
            for (auto& p : c.clip) p = shift.apply(p);
        }
        CairoRenderer().render(shifted, *fc.picture);
        for (auto& f : filters_)
            if (f) f->apply(*fc.picture, qx, qy);
        fc.inner = std::move(cur);
        fc.qx = qx;
        fc.qy = qy;
        fc.origin = {x0, y0};
    }
    // Maps picture pixels back to content coordinates: with scale 2 and origin -4, pixel 0 lands
    // at -2 and pixel 4 at 0. `state` then adds the position, rotation, alpha, colour and clip
    // left out of the picture.
    list.add(state, fc.picture, fc.picture->rect(), Matrix{1 / qx, 0, 0, 1 / qy, fc.origin.x / qx, fc.origin.y / qy},
             true);
    return true;
}

void DisplayObject::collect(RenderList& list, const RenderState& parentState, bool force) const {
    // `force` overrides hiding, but an object serving as a mask is still not drawn.
    if ((!visible_ && !force) || isMask_) return;
    RenderState st;
    if (!childState(parentState, st, force)) return;
    if (!filters_.empty() && collectFiltered(list, st)) return;
    collectContent(list, st);
}

}  // namespace pb
