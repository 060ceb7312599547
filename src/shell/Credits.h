// The credits screen's clip: its close button over the credits picture (which the shell loads
// from the language folder into a holder beneath it).
#pragma once
#include <memory>

#include "platform/Sprite.h"

class Credits : public pb::Sprite {
public:
    /// Builds close_btn, a named child that takes clicks, at the panel's upper right.
    Credits();
    static std::shared_ptr<Credits> create() { return std::make_shared<Credits>(); }
};
