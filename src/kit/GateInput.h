// The entry clip of the age gate: a framed box around the year-of-birth input field.
#pragma once
#include <memory>

#include "platform/Sprite.h"
#include "platform/TextField.h"

class GateInput : public pb::Sprite {
public:
    /// Centred on its origin, kWidth x kHeight; the field takes typing.
    GateInput();
    static std::shared_ptr<GateInput> create() { return std::make_shared<GateInput>(); }

    static constexpr double kWidth = 180, kHeight = 56;

    /// The input field, named "txtInput".
    std::shared_ptr<pb::TextField> txtInput;
};

using GateInputPtr = std::shared_ptr<GateInput>;
