// The style of one button: its label's text style and the change to its invisible hit area.
#pragma once
#include <memory>

#include "kit/clsTextData.h"
#include "platform/Geometry.h"

class clsStandardButtonSettings {
public:
    clsStandardButtonSettings() : textInfo(std::make_shared<clsTextData>()) {}

    /// Destroys the label style, then drops it and zeroes the hit rectangle.
    void destroy() {
        if (textInfo) textInfo->destroy();
        textInfo.reset();
        hitAreaRect = {};
    }

    /// Style of the label.
    clsTextDataPtr textInfo;
    /// x and y move the hit area; width and height are added to its size (negative shrinks it).
    pb::Rect hitAreaRect;
};

using clsStandardButtonSettingsPtr = std::shared_ptr<clsStandardButtonSettings>;
