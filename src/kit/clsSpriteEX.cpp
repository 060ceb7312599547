// The extended sprite's transform setter and teardown.
#include "kit/clsSpriteEX.h"

#include <cmath>

#include "platform/DisplayObjectContainer.h"

clsSpriteEX::clsSpriteEX() { SetMatrix(1, 0, 0, 1, 0, 0); }

void clsSpriteEX::SetMatrix(double a, double b, double c, double d, double tx, double ty) {
    setX(tx);
    setY(ty);
    const double sx = std::hypot(a, b);
    double sy = std::hypot(c, d);
    if (a * d - b * c < 0) sy = -sy;  // a mirror shows as a negative vertical scale
    setRotation(sx != 0 ? std::atan2(b, a) * 180.0 / M_PI : 0);
    setScaleX(sx);
    setScaleY(sy);
}

void clsSpriteEX::destroy() {
    auto self = shared_from_this();  // leaving the parent may drop the last other reference
    if (dispObj && parent() && dispObj->parent() == parent()) parent()->removeChild(dispObj);
    removeFromParent();
    removeChildren();
    graphics().clear();
    setFilters({});
    SetMatrix(1, 0, 0, 1, 0, 0);
    zOrder = 0;
    dispObj.reset();
}
