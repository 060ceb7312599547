// One picture file of a page, loaded into a container sprite and placed by an alignment code.
#pragma once
#include <memory>
#include <string>
#include <vector>

#include "platform/DisplayObjectContainer.h"
#include "platform/LoaderQueue.h"
#include "platform/Sprite.h"

class ExternalImage {
public:
    /// Stores the fields and at once turns pointer input of the container and its children on
    /// or off by `enableMouse`.
    ExternalImage(std::string fileName, std::shared_ptr<pb::DisplayObjectContainer> container, int alignment = 0,
                  bool enableMouse = true, bool smooth = false);

    /// Path of the picture relative to the folder given to addToQueue; a leading "Reusable/"
    /// marks a picture of the page's shared folder (the page base rewrites it before queueing).
    std::string fileName;
    /// Receives the picture; never null.
    std::shared_ptr<pb::DisplayObjectContainer> container;
    /// An Align code.
    int alignment = 0;
    /// Drawn smoothed when scaled or rotated.
    bool smooth = false;

    /// Appends to `queue` a picture load of `folder` + fileName from `source`. When it has
    /// loaded, the picture is added to the container inside a holder sprite, which is placed by
    /// the alignment on the picture's size and then truncated to whole pixels towards zero. A
    /// picture that fails to load leaves the container empty. Returns the queue item (null when
    /// the queue refused it).
    pb::LoaderQueue::Item* addToQueue(pb::LoaderQueue& queue, const std::string& folder = "",
                                      pb::LoaderQueue::Source source = pb::LoaderQueue::Source::App) const;

    /// One new empty sprite per name, in order, each with a record appended to `list` (with the
    /// alignment, pointer setting and smoothing). With a container, only the first sprite is
    /// added to it (as its last child). Returns the sprites.
    static std::vector<std::shared_ptr<pb::Sprite>> getBatch(const std::vector<std::string>& fileNames,
                                                             std::vector<ExternalImage>& list,
                                                             const std::shared_ptr<pb::DisplayObjectContainer>& container = nullptr,
                                                             int alignment = 0, bool enableMouse = true,
                                                             bool smooth = false);

    /// Turns pointer input of `container` and its children on or off; null is ignored.
    static void setPointerInput(pb::DisplayObjectContainer* container, bool enabled);
};
