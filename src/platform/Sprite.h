// The plain container the app builds its screens from, with a vector drawing below its children.
#pragma once
#include "platform/DisplayObjectContainer.h"
#include "platform/Graphics.h"

namespace pb {

class Sprite : public DisplayObjectContainer {
public:
    static std::shared_ptr<Sprite> create() { return std::make_shared<Sprite>(); }

    /// The drawing shown below the children.
    Graphics& graphics() { return graphics_; }
    const Graphics& graphics() const { return graphics_; }

    Rect contentBounds() const override { return graphics_.bounds(); }
    /// By shape: inside a fill or on a line of the drawing; by bounds: inside the drawing's bounds.
    bool hitContent(Point local, bool shape) const override;
    void collectContent(RenderList& list, const RenderState& state) const override;

private:
    Graphics graphics_;
};

using SpritePtr = std::shared_ptr<Sprite>;

}  // namespace pb
