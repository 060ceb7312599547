// Location texts to a root and a relative path.
#include "platform/AssetLocation.h"

#include "platform/Files.h"

namespace pb {

// Sorts a location text into a root and a path by testing prefixes in order, web addresses first,
// and leaves the step to a real file to Files::resolve.
AssetLocation AssetLocation::parse(const std::string& location) {
    std::string p = location;
    auto dropPrefix = [&](const std::string& prefix) {
        if (p.compare(0, prefix.size(), prefix) != 0) return false;
        p.erase(0, prefix.size());
        return true;
    };
    if (p.compare(0, 7, "http://") == 0 || p.compare(0, 8, "https://") == 0) return {Root::Url, p};
    if (dropPrefix("app-storage:/")) return {Root::Storage, p};
    // The result is ignored, so "app:/_data/a.png" and "_data/a.png" both give App with "a.png".
    dropPrefix("app:/");
    if (dropPrefix("_data/")) return {Root::App, p};
    return {Root::Storage, p};
}

std::optional<std::string> AssetLocation::file() const { return Files::resolve(root, path); }

}  // namespace pb
