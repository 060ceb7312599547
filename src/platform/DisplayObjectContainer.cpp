// Child list management, child hit tests and the ordered walk into draw commands.
#include "platform/DisplayObjectContainer.h"

#include <algorithm>

namespace pb {

// Keeps an ordered child list and walks it for stage changes, bounds, hits, broadcasts and
// drawing. A listed child's parent_ points back at its container, so adding and removing change
// both. The list shares ownership while parent_ is a plain pointer, which the destructor clears
// because a child may outlive its container. Drawing goes from index 0 up and target search from
// the end down, so the child drawn last is tried first.
DisplayObjectContainer::~DisplayObjectContainer() {
    for (auto& c : children_) c->parent_ = nullptr;
}

DisplayObjectPtr DisplayObjectContainer::addChild(DisplayObjectPtr child) {
    // A child already here is taken out before it goes back in, so its top index is one less: with
    // 3 children it lands at 2.
    return addChildAt(std::move(child), numChildren() + (child && child->parent_ == this ? -1 : 0));
}

DisplayObjectPtr DisplayObjectContainer::addChildAt(DisplayObjectPtr child, int index) {
    if (!child || child.get() == this) return child;
    // A container may not be added inside itself.
    if (child->isContainer() && static_cast<DisplayObjectContainer*>(child.get())->contains(this)) return child;
    bool wasHere = child->parent_ == this;
    if (child->parent_) {
        auto& sib = child->parent_->children_;
        sib.erase(std::find(sib.begin(), sib.end(), child));
        if (!wasHere) {
            // A move between two containers on stage leaves the child's stage state alone;
            // otherwise it goes off stage before it gets its new parent.
            bool keep = child->onStage_ && onStage_;
            if (!keep) child->setOnStage(false);
        }
    }
    index = std::clamp(index, 0, numChildren());
    children_.insert(children_.begin() + index, child);
    child->parent_ = this;
    // Comes last, so whatever the stage change runs finds the child already in its new list and
    // with its new parent.
    if (onStage_ && !child->onStage_) child->setOnStage(true);
    return child;
}

DisplayObjectPtr DisplayObjectContainer::removeChild(DisplayObject* child) {
    auto it = std::find_if(children_.begin(), children_.end(), [&](auto& c) { return c.get() == child; });
    if (it == children_.end()) return nullptr;
    // Holds the object while its list entry goes, since that entry may be its last owner.
    DisplayObjectPtr keep = *it;
    children_.erase(it);
    keep->parent_ = nullptr;
    if (keep->onStage_) keep->setOnStage(false);
    return keep;
}

DisplayObjectPtr DisplayObjectContainer::removeChild(const DisplayObjectPtr& child) { return removeChild(child.get()); }

DisplayObjectPtr DisplayObjectContainer::removeChildAt(int index) {
    if (index < 0 || index >= numChildren()) return nullptr;
    return removeChild(children_[index].get());
}

void DisplayObjectContainer::removeChildren() {
    while (!children_.empty()) removeChild(children_.back().get());
}

DisplayObjectPtr DisplayObjectContainer::getChildAt(int index) const {
    if (index < 0 || index >= numChildren()) return nullptr;
    return children_[index];
}

DisplayObjectPtr DisplayObjectContainer::getChildByName(const std::string& name) const {
    for (auto& c : children_)
        if (c->name() == name) return c;
    return nullptr;
}

int DisplayObjectContainer::getChildIndex(const DisplayObject* child) const {
    for (int i = 0; i < numChildren(); ++i)
        if (children_[i].get() == child) return i;
    return -1;
}

// The index counts places after the child is taken out: in [p, q, r], moving p to 1 gives [q, p,
// r].
void DisplayObjectContainer::setChildIndex(const DisplayObjectPtr& child, int index) {
    int cur = getChildIndex(child);
    if (cur < 0) return;
    children_.erase(children_.begin() + cur);
    index = std::clamp(index, 0, numChildren());
    children_.insert(children_.begin() + index, child);
}

void DisplayObjectContainer::swapChildren(const DisplayObjectPtr& a, const DisplayObjectPtr& b) {
    swapChildrenAt(getChildIndex(a), getChildIndex(b));
}

void DisplayObjectContainer::swapChildrenAt(int a, int b) {
    if (a < 0 || b < 0 || a >= numChildren() || b >= numChildren()) return;
    std::swap(children_[a], children_[b]);
}

// Climbs the parent links from d, so a container contains itself and null gives false.
bool DisplayObjectContainer::contains(const DisplayObject* d) const {
    for (const DisplayObject* o = d; o; o = o->parent_)
        if (o == this) return true;
    return false;
}

void DisplayObjectContainer::setOnStage(bool on) {
    if (onStage_ == on) return;
    DisplayObject::setOnStage(on);
    auto copy = children_;  // a listener may change the list
    for (auto& c : copy)
        if (c->parent_ == this) c->setOnStage(on);
}

Rect DisplayObjectContainer::localBoundsWithChildren(const Matrix& toSpace) const {
    Rect c = contentBounds();
    Rect r = c.isEmpty() ? Rect{} : toSpace.mapRect(c);
    // Children with nothing drawn do not widen the bounds.
    for (auto& ch : children_)
        if (!ch->isMask_) r = r.united(ch->boundsIn(toSpace * ch->localMatrix()));
    // With nothing to enclose, the result is a zero-size rectangle at this object's origin in the
    // target space.
    if (r.isEmpty()) return {toSpace.tx, toSpace.ty, 0, 0};
    return r;
}

bool DisplayObjectContainer::hitChildren(Point sp, bool shape) const {
    for (auto it = children_.rbegin(); it != children_.rend(); ++it)
        if (!(*it)->isMask_ && (*it)->hitTestPoint(sp.x, sp.y, shape)) return true;
    return false;
}

// Null with blocked set means the point was hit but nothing in this branch takes input; a calling
// container then stops searching beneath and answers itself if it is mouse-enabled. Null with
// blocked clear lets the search go on to lower siblings.
std::shared_ptr<DisplayObject> DisplayObjectContainer::hitTarget(Point sp, bool& blocked) {
    blocked = false;
    if (!visible() || isMask_ || !passesClip(sp)) return nullptr;
    // Closed to input itself and for its children, the whole branch lets presses through to
    // whatever lies beneath it (a fading cover must not swallow taps meant for the menu under it).
    if (!mouseEnabled() && !mouseChildren_) return nullptr;
    auto self = std::static_pointer_cast<DisplayObjectContainer>(shared_from_this());
    auto copy = children_;
    for (auto it = copy.rbegin(); it != copy.rend(); ++it) {
        bool childBlocked = false;
        auto t = (*it)->hitTarget(sp, childBlocked);
        if (!childBlocked) continue;
        blocked = true;
        // With children closed to input the container answers for them.
        if (!mouseChildren_) return mouseEnabled() ? std::static_pointer_cast<DisplayObject>(self) : nullptr;
        if (t) return t;
        // A child that takes no input passes the hit to this container.
        return mouseEnabled() ? std::static_pointer_cast<DisplayObject>(self) : nullptr;
    }
    // Tested after the children because the container's own content is drawn beneath them.
    if (hitContent(globalToLocal(sp), true)) {
        blocked = true;
        return mouseEnabled() ? std::static_pointer_cast<DisplayObject>(self) : nullptr;
    }
    return nullptr;
}

void DisplayObjectContainer::broadcast(Event& event) {
    DisplayObject::broadcast(event);
    // The copy keeps the loop valid and the children alive if a listener edits the list; a child
    // removed meanwhile still gets the event.
    auto copy = children_;
    for (auto& c : copy) c->broadcast(event);
}

void DisplayObjectContainer::collectChildren(RenderList& list, const RenderState& st) const {
    collectContent(list, st);
    // The force flag is not handed down, so a forced draw of a hidden container still leaves out
    // its hidden children.
    for (auto& c : children_) c->collect(list, st, false);
}

void DisplayObjectContainer::collect(RenderList& list, const RenderState& parentState, bool force) const {
    if ((!visible() && !force) || isMask_) return;
    RenderState st;
    if (!childState(parentState, st, force)) return;
    // When collectFiltered returns false, the branch is drawn through the plain path below.
    if (!filters().empty() && collectFiltered(list, st)) return;
    collectChildren(list, st);
}

}  // namespace pb
