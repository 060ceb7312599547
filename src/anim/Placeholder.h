// The marker class of scene symbols: a sparkle spot that makes its sparkler round, and the shapes
// and outlines of the bridge game. Code may attach properties of its own to an instance.
#pragma once
#include <any>
#include <map>
#include <memory>
#include <string>

#include "platform/MovieClip.h"

class Placeholder : public pb::MovieClip {
public:
    /// An empty marker.
    Placeholder();
    /// A marker of a scene symbol; its designer's mark "crossHairs", when it has one, is removed.
    Placeholder(std::shared_ptr<const pb::MovieClip::Timeline> timeline, pb::MovieClip::ChildFactory factory);

    /// Lets scene files make instances with class="Placeholder" (done once; later calls do nothing).
    static void registerClass();

    /// Properties code attaches to the instance (the bridge game keeps its hit boxes here).
    std::map<std::string, std::any> properties;

private:
    void removeCrossHairs();
};
