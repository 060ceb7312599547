// Page picture records: queue the file, then place the loaded picture by its alignment code.
#include "kit/ExternalImage.h"

#include <cmath>

#include "kit/Align.h"
#include "platform/Bitmap.h"

// Ties a file name to the container that will show it, and queues the load separately. The
// constructor or getBatch makes the records, addToQueue hands one to a loader queue, and the
// picture enters the container only when the item's completion handler runs. Until then the
// container can already be placed, shown or swapped, as it exists independently of the picture.
ExternalImage::ExternalImage(std::string fileName_, std::shared_ptr<pb::DisplayObjectContainer> container_,
                             int alignment_, bool enableMouse, bool smooth_)
    : fileName(std::move(fileName_)), container(std::move(container_)), alignment(alignment_), smooth(smooth_) {
    // Reads the member, not the parameter, which has been moved from by now.
    setPointerInput(container.get(), enableMouse);
}

pb::LoaderQueue::Item* ExternalImage::addToQueue(pb::LoaderQueue& queue, const std::string& folder,
                                                 pb::LoaderQueue::Source source) const {
    const std::string path = folder + fileName;
    pb::LoaderQueue::Item* item = queue.add(path, source, path, pb::LoaderQueue::Kind::Image);
    if (!item) return nullptr;
    // The handler gets its own copies instead of `this`, because the load can finish after the
    // record has been destroyed or moved by a growing vector. The shared pointer also keeps the
    // container alive until then.
    auto target = container;
    const int align = alignment;
    const bool smoothed = smooth;
    item->onComplete = [target, align, smoothed](const pb::LoaderQueue::Item& loaded) {
        if (!target || !loaded.bitmap) return;
        auto holder = pb::Sprite::create();
        holder->addChild(pb::Bitmap::create(loaded.bitmap, smoothed));
        target->addChild(holder);
        // The holder takes its size from the bitmap inside it, so the picture must be added before
        // this measurement. The offset goes on the holder, which leaves the container's own
        // position to the caller.
        pb::Point at = Align::position(align, holder->width(), holder->height());
        // Whole pixels, cut towards zero: a 101 x 51 picture centred lands at (-50, -25).
        holder->setX(std::trunc(at.x));
        holder->setY(std::trunc(at.y));
    };
    return item;
}

// Queues nothing itself: the caller still has to call addToQueue on the new records. Each returned
// sprite is the same object as its record's container, so a picture loaded later appears in it.
// Appending may reallocate `list`, which invalidates references to records already there.
std::vector<std::shared_ptr<pb::Sprite>> ExternalImage::getBatch(
    const std::vector<std::string>& fileNames, std::vector<ExternalImage>& list,
    const std::shared_ptr<pb::DisplayObjectContainer>& container, int alignment, bool enableMouse, bool smooth) {
    std::vector<std::shared_ptr<pb::Sprite>> sprites;
    sprites.reserve(fileNames.size());
    for (const auto& name : fileNames) {
        auto sprite = pb::Sprite::create();
        list.emplace_back(name, sprite, alignment, enableMouse, smooth);
        sprites.push_back(sprite);
    }
    // The others are frames the caller swaps in.
    if (container && !sprites.empty()) container->addChild(sprites.front());
    return sprites;
}

void ExternalImage::setPointerInput(pb::DisplayObjectContainer* container, bool enabled) {
    if (!container) return;
    container->setMouseEnabled(enabled);
    container->setMouseChildren(enabled);
}
