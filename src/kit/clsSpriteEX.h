// A sprite with a stacking rank, an optional companion object and a full teardown.
#pragma once
#include <cstdint>
#include <memory>

#include "platform/Sprite.h"

class clsSpriteEX : public pb::Sprite {
public:
    /// A sprite with the identity transform.
    clsSpriteEX();
    static std::shared_ptr<clsSpriteEX> create() { return std::make_shared<clsSpriteEX>(); }

    /// Sets the transform from its six components. The runtime keeps position, scale and rotation,
    /// so a skewed matrix is kept as its nearest scale and rotation.
    void SetMatrix(double a, double b, double c, double d, double tx, double ty);

    /// Takes `dispObj` off this sprite's parent (when the parent holds it), leaves the parent,
    /// removes every child, clears the drawing and filters, resets the transform; zOrder 0 and
    /// dispObj null afterwards.
    virtual void destroy();

    /// Stacking rank; stored only.
    int32_t zOrder = 0;
    /// A companion object that destroy takes off this sprite's parent.
    pb::DisplayObjectPtr dispObj;
};

using clsSpriteEXPtr = std::shared_ptr<clsSpriteEX>;
