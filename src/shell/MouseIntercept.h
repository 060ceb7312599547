// A dimmer over the whole art area that keeps presses from reaching what lies beneath it.
#pragma once
#include <memory>

#include "platform/DisplayObjectContainer.h"
#include "platform/Sprite.h"

class MouseIntercept : public pb::Sprite {
public:
    /// Makes the dimmer, placed over the art area with `alpha` (a negative or non-number alpha
    /// takes the constants' end-of-level dimmer alpha), and adds it on top of `parent`. Its owner
    /// removes it with itself.
    static std::shared_ptr<MouseIntercept> create(const std::shared_ptr<pb::DisplayObjectContainer>& parent,
                                                  double alpha = -1);
};
