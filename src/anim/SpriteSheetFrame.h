// One picture of an atlas: its name, where it is to be placed, and what a frame table looked up for it.
#pragma once
#include <memory>
#include <optional>
#include <string>

#include "platform/DisplayObjectContainer.h"
#include "platform/Geometry.h"

/// Built with a name, a container, an alignment code and a smoothing flag; `frame`, `offset`,
/// `sourceSizes` and `rotated` stay empty until a frame table fills them (AnimTextureSheet::GetFrame).
class SpriteSheetFrame {
public:
    explicit SpriteSheetFrame(std::string name, std::shared_ptr<pb::DisplayObjectContainer> container = nullptr,
                              int align = 0, bool smooth = false)
        : align(align), container(std::move(container)), name(std::move(name)), smooth(smooth) {}

    int align = 0;  ///< an Align code, used by the page atlas placer
    std::shared_ptr<pb::DisplayObjectContainer> container;  ///< where the picture goes, or null
    std::optional<pb::Rect> frame;        ///< the region in the atlas picture
    std::string name;
    std::optional<pb::Point> offset;      ///< the trim offset
    bool rotated = false;                 ///< stored a quarter turn clockwise
    bool smooth = false;
    std::optional<pb::Rect> sourceSizes;  ///< the untrimmed size, at 0, 0
};
