// A display object that shows a vector drawing; takes no pointer input itself.
#pragma once
#include "platform/DisplayObject.h"
#include "platform/Graphics.h"

namespace pb {

class Shape : public DisplayObject {
public:
    Shape();
    static std::shared_ptr<Shape> create() { return std::make_shared<Shape>(); }

    /// The drawing shown by this shape.
    Graphics& graphics() { return graphics_; }
    const Graphics& graphics() const { return graphics_; }

    Rect contentBounds() const override { return graphics_.bounds(); }
    /// By shape: inside a fill or on a line; by bounds: inside the drawing's bounds.
    bool hitContent(Point local, bool shape) const override;
    void collectContent(RenderList& list, const RenderState& state) const override;

private:
    Graphics graphics_;
};

using ShapePtr = std::shared_ptr<Shape>;

}  // namespace pb
