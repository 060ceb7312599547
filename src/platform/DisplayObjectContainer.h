// A display object holding an ordered list of children (first is drawn first, at the bottom).
#pragma once
#include "platform/DisplayObject.h"

namespace pb {

class DisplayObjectContainer : public DisplayObject {
public:
    ~DisplayObjectContainer() override;

    /// Adds at the top; a child of another parent moves here. Returns the child.
    DisplayObjectPtr addChild(DisplayObjectPtr child);
    /// Adds at `index` (clamped to 0..numChildren).
    DisplayObjectPtr addChildAt(DisplayObjectPtr child, int index);
    /// Removes a child of this container; null when it is not one.
    DisplayObjectPtr removeChild(const DisplayObjectPtr& child);
    DisplayObjectPtr removeChild(DisplayObject* child);
    DisplayObjectPtr removeChildAt(int index);
    void removeChildren();
    DisplayObjectPtr getChildAt(int index) const;
    /// The first child with this name, or null.
    DisplayObjectPtr getChildByName(const std::string& name) const;
    /// Index of a child, or -1.
    int getChildIndex(const DisplayObject* child) const;
    int getChildIndex(const DisplayObjectPtr& child) const { return getChildIndex(child.get()); }
    void setChildIndex(const DisplayObjectPtr& child, int index);
    void swapChildren(const DisplayObjectPtr& a, const DisplayObjectPtr& b);
    void swapChildrenAt(int a, int b);
    bool contains(const DisplayObject* descendant) const;
    int numChildren() const { return int(children_.size()); }
    const std::vector<DisplayObjectPtr>& children() const { return children_; }

    /// Whether children can be pointer targets; when off, a hit on a child targets this container.
    bool mouseChildren() const { return mouseChildren_; }
    /// Off: presses on children go to this container. Off together with mouseEnabled: presses
    /// pass through the whole branch to whatever lies beneath.
    void setMouseChildren(bool v) { mouseChildren_ = v; }

    std::shared_ptr<DisplayObject> hitTarget(Point stagePoint, bool& blocked) override;
    void broadcast(Event& event) override;
    void collect(RenderList& list, const RenderState& parentState, bool force = false) const override;
    bool isContainer() const override { return true; }

protected:
    void setOnStage(bool on) override;
    Rect localBoundsWithChildren(const Matrix& toSpace) const override;
    /// Own content first, then children, bottom to top.
    void collectChildren(RenderList& list, const RenderState& state) const;
    bool hitChildren(Point stagePoint, bool shape) const;
    friend class DisplayObject;

private:
    std::vector<DisplayObjectPtr> children_;
    bool mouseChildren_ = true;
};

using ContainerPtr = std::shared_ptr<DisplayObjectContainer>;

}  // namespace pb
