// The base of everything on screen: transform, alpha, visibility, masks, bounds, hit tests and
// the walk into draw commands. Held by shared_ptr; parents hold children, children point back weakly.
#pragma once
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/EventDispatcher.h"
#include "platform/Geometry.h"
#include "platform/RenderList.h"

namespace pb {

class DisplayObjectContainer;
class Stage;
class Filter;

class DisplayObject : public EventDispatcher, public std::enable_shared_from_this<DisplayObject> {
public:
    DisplayObject();
    ~DisplayObject() override;
    DisplayObject(const DisplayObject&) = delete;
    DisplayObject& operator=(const DisplayObject&) = delete;

    const std::string& name() const { return name_; }
    void setName(std::string n) { name_ = std::move(n); }

    double x() const { return x_; }
    double y() const { return y_; }
    void setX(double v) { x_ = v; }
    void setY(double v) { y_ = v; }
    double scaleX() const { return scaleX_; }
    double scaleY() const { return scaleY_; }
    void setScaleX(double v) { scaleX_ = v; }
    void setScaleY(double v) { scaleY_ = v; }
    /// Degrees, clockwise on screen.
    double rotation() const { return rotation_; }
    void setRotation(double deg);
    double alpha() const { return alpha_; }
    void setAlpha(double v) { alpha_ = std::clamp(v, 0.0, 1.0); }
    bool visible() const { return visible_; }
    void setVisible(bool v) { visible_ = v; }
    /// Width and height of the bounds in the parent's coordinates; setting one scales the object
    /// (a text field resizes its box instead).
    double width() const;
    double height() const;
    virtual void setWidth(double w);
    virtual void setHeight(double h);

    /// Whether the object itself can be the target of pointer events.
    bool mouseEnabled() const { return mouseEnabled_; }
    void setMouseEnabled(bool v) { mouseEnabled_ = v; }

    /// The colour transform of this object (multiplied into its descendants).
    const ColorTransform& colorTransform() const { return color_; }
    void setColorTransform(const ColorTransform& ct) { color_ = ct; }
    /// Filters are drawn into a cached picture of the object (see Filter).
    const std::vector<std::shared_ptr<Filter>>& filters() const { return filters_; }
    void setFilters(std::vector<std::shared_ptr<Filter>> f);

    /// Only the mask's drawn area shows this object. The mask clips by its bounds, turned with it
    /// (a rectangle in its own coordinates); the mask itself is not drawn.
    const std::shared_ptr<DisplayObject>& mask() const { return mask_; }
    void setMask(std::shared_ptr<DisplayObject> m);
    /// Shows only this rectangle of the object's coordinates, moved to the object's origin.
    const std::optional<Rect>& scrollRect() const { return scrollRect_; }
    void setScrollRect(std::optional<Rect> r) { scrollRect_ = r; }

    DisplayObjectContainer* parent() const { return parent_; }
    /// The stage this object is on, or null.
    Stage* stage() const;
    /// The topmost ancestor (the stage when on stage).
    const DisplayObject* root() const;
    /// Removes the object from its parent, if it has one.
    void removeFromParent();

    /// The object's own transform (position, scale, rotation, scroll offset).
    Matrix localMatrix() const;
    /// Local coordinates to the root's coordinates.
    Matrix concatenatedMatrix() const;
    Point localToGlobal(Point p) const;
    Point globalToLocal(Point p) const;
    /// Bounds of the object and its children in `space`'s coordinates (null: the object's own).
    Rect getBounds(const DisplayObject* space) const;
    Rect getBounds(const std::shared_ptr<DisplayObject>& space) const { return getBounds(space.get()); }

    /// Whether the stage point (root coordinates) is inside the bounds, or with `shapeFlag` on a
    /// drawn pixel or shape of the object or a descendant. Hidden objects answer too.
    bool hitTestPoint(double stageX, double stageY, bool shapeFlag = false) const;
    /// Whether the two objects' bounds overlap (in root coordinates).
    bool hitTestObject(const DisplayObject& other) const;

    /// The deepest object that takes pointer input at the stage point, or null. Visible objects
    /// only (alpha 0 still counts), respecting masks, scroll rectangles and input switches.
    virtual std::shared_ptr<DisplayObject> hitTarget(Point stagePoint, bool& blocked);

    /// Dispatches through the tree: capture from the root down, at the target, bubble up.
    bool dispatchEvent(Event& event) override;
    /// Sends the event to this object and every descendant (each at target), e.g. enter-frame.
    virtual void broadcast(Event& event);

    /// Adds this object's draw commands (and its children's) to `list`. `force` draws the object as
    /// the root of a drawing into a picture: even when hidden, in its content coordinates (its own
    /// position, scale, rotation, alpha and colour left out; its scroll rectangle still applies).
    virtual void collect(RenderList& list, const RenderState& parentState, bool force = false) const;

    /// Own content bounds, children not included, in local coordinates.
    virtual Rect contentBounds() const { return {}; }
    /// Whether own content covers the local point (by bounds, or by drawn pixel with `shape`).
    virtual bool hitContent(Point local, bool shape) const;
    /// Adds own content's commands (children are added by the container).
    virtual void collectContent(RenderList&, const RenderState&) const {}

    virtual bool isContainer() const { return false; }

    /// Counts live display objects (memory overlay and leak checks).
    static long liveCount();

protected:
    friend class DisplayObjectContainer;
    /// Called when the object joins or leaves a stage (it and its descendants).
    virtual void setOnStage(bool on);
    /// Bounds of own content and children mapped through `toSpace` (content coordinates to a space).
    virtual Rect localBoundsWithChildren(const Matrix& toSpace) const;
    /// Bounds through `toSpace`, with the scroll rectangle's window standing for the content.
    Rect boundsIn(const Matrix& toSpace) const;
    /// The state of this object inside its parent's state, or nothing when it draws nothing.
    /// `drawRoot`: the object is the root of a drawing into a picture (see collect).
    bool childState(const RenderState& parentState, RenderState& out, bool drawRoot = false) const;
    /// Whether a stage point passes this object's mask and scroll rectangle.
    bool passesClip(Point stagePoint) const;
    /// Draws a filtered object through its cached picture; false when it has no filters.
    bool collectFiltered(RenderList& list, const RenderState& state) const;

    DisplayObjectContainer* parent_ = nullptr;
    bool onStage_ = false;
    bool isMask_ = false;  // masks are neither drawn nor hit as content

private:
    std::string name_;
    double x_ = 0, y_ = 0, scaleX_ = 1, scaleY_ = 1, rotation_ = 0, alpha_ = 1;
    bool visible_ = true, mouseEnabled_ = true;
    ColorTransform color_;
    std::vector<std::shared_ptr<Filter>> filters_;
    std::shared_ptr<DisplayObject> mask_;
    std::optional<Rect> scrollRect_;
    mutable std::shared_ptr<struct FilterCache> filterCache_;
};

using DisplayObjectPtr = std::shared_ptr<DisplayObject>;

}  // namespace pb
