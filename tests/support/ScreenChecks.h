// Checks the end-to-end runs share: the app's own failure lines, pixels that changed between two
// screenshots, a point on what an object draws, and an object found by name below another.
#pragma once
#include <algorithm>
#include <cctype>
#include <cmath>
#include <optional>
#include <string>

#include "platform/BitmapData.h"
#include "platform/DisplayObject.h"
#include "platform/DisplayObjectContainer.h"
#include "platform/Geometry.h"

namespace screenchecks {

/// A line in the app's failure words, other than what a first offline run of the sample data logs
/// on purpose (no saved options yet; the more-apps check of the closed sample port falling back).
inline bool isFailureLine(const std::string& line) {
    if (line == "Failed to load file 'Options.xml'. The file does not exist.") return false;
    for (const char* prefix : {"Failed to download, cancelling...", "Download failed, loading apps from local"})
        if (line.rfind(prefix, 0) == 0) return false;
    std::string l = line;
    for (char& c : l) c = char(std::tolower(static_cast<unsigned char>(c)));
    for (const char* word : {"not found", "failed", "error", "cannot", "could not", "missing", "unknown", "refused",
                             "invalid", "ignored", "has no", "is null"})
        if (l.find(word) != std::string::npos) return true;
    return false;
}

/// Pixels of the rectangle (stage units are screen pixels here) that differ between two shots.
inline int differing(const pb::BitmapData& a, const pb::BitmapData& b, const pb::Rect& r) {
    int n = 0;
    for (int y = std::max(0, int(r.y)); y < std::min(a.height(), int(r.y + r.height)); ++y)
        for (int x = std::max(0, int(r.x)); x < std::min(a.width(), int(r.x + r.width)); ++x)
            n += (a.getPixel32(x, y) & 0xFFFFFF) != (b.getPixel32(x, y) & 0xFFFFFF);
    return n;
}

/// The stage point on the drawn shape of `object`, nearest the middle of its bounds in `space`
/// (the stage), on a grid of `step` pixels; nothing when it draws nothing there.
inline std::optional<pb::Point> pointOn(const pb::DisplayObject& object, const pb::DisplayObject& space,
                                        double step = 3) {
    const pb::Rect r = object.getBounds(&space);
    std::optional<pb::Point> best;
    double bestDistance = 1e9;
    for (double y = r.y + 2; y < r.y + r.height; y += step)
        for (double x = r.x + 2; x < r.x + r.width; x += step)
            if (object.hitTestPoint(x, y, true)) {
                const double d = std::hypot(x - (r.x + r.width / 2), y - (r.y + r.height / 2));
                if (d < bestDistance) bestDistance = d, best = pb::Point{x, y};
            }
    return best;
}

/// The first object named `name` below `in`, depth first; null when there is none.
inline pb::DisplayObjectPtr findByName(const pb::DisplayObjectPtr& in, const std::string& name) {
    auto box = std::dynamic_pointer_cast<pb::DisplayObjectContainer>(in);
    if (!box) return nullptr;
    for (const auto& child : box->children()) {
        if (child->name() == name) return child;
        if (auto found = findByName(child, name)) return found;
    }
    return nullptr;
}

}  // namespace screenchecks
