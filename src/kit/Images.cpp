// The picture facade of the newest page: atlas frame or file, by option or by the app default.
#include "kit/Images.h"

#include "core/App.h"

// Puts named pictures on the page that `page` points to, as records in the page's assets or as
// frames of its atlas. Add and GetBatch each settle the options first and then take the file or
// the atlas branch; with no page they log and add nothing, so `page` must be set before either is
// called.
Images::Page* Images::page = nullptr;
bool Images::defaultExternal = false;

namespace {
std::string fileNameOf(const std::string& name, bool reusable) { return (reusable ? "Reusable/" : "") + name + ".png"; }
}  // namespace

void Images::Add(const std::string& name, const Options* options) {
    const Options o = options ? *options : Options{};
    std::shared_ptr<pb::DisplayObjectContainer> container = o.container;
    // A container given directly wins. Otherwise the scene child called containerName, or else
    // called like the picture, is looked up, which needs a page; with neither, the container
    // message is the one logged.
    if (!container && page) container = page->sceneChild(o.containerName.empty() ? name : o.containerName);
    if (!container) {
        App::Log("Images.Add(): container '" + name + "' is null.");
        return;
    }
    if (!page) {
        App::Log("Images.Add(): there is no page to add '" + name + "' to.");
        return;
    }
    // Either flag is enough: an option left false cannot switch files off while defaultExternal is
    // true.
    const bool fromFile = o.fromFile || defaultExternal;
    const std::string imageName = o.imageName.empty() ? name : o.imageName;
    const bool enableMouse = o.enableMouse.value_or(true);
    if (fromFile) {
        page->assets().emplace_back(fileNameOf(imageName, o.reusable), container, o.align, enableMouse, o.smooth);
    } else {
        page->atlasAdd(imageName, o.align, o.smooth, container);
        ExternalImage::setPointerInput(container.get(), enableMouse);
    }
}

std::vector<std::shared_ptr<pb::Sprite>> Images::GetBatch(std::vector<std::string>& names, const Options* options) {
    if (!page) {
        App::Log("Images.GetBatch(): there is no page to add pictures to.");
        return {};
    }
    const Options o = options ? *options : Options{};
    std::shared_ptr<pb::DisplayObjectContainer> container = o.container;
    if (!container && !o.containerName.empty()) container = page->sceneChild(o.containerName);
    const bool fromFile = o.fromFile || defaultExternal;
    const bool enableMouse = o.enableMouse.value_or(true);
    if (fromFile) {
        // The caller's own strings change, "coin" becoming "coin.png" or "Reusable/coin.png", so
        // passing the same vector again would extend the names twice.
        for (auto& n : names) n = fileNameOf(n, o.reusable);
        return ExternalImage::getBatch(names, page->assets(), container, o.align, enableMouse, o.smooth);
    }
    auto sprites = page->atlasBatch(names, container, o.align, o.smooth);
    // The setting goes to each sprite here, while Add gives it to the container.
    for (auto& s : sprites) ExternalImage::setPointerInput(s.get(), enableMouse);
    return sprites;
}
