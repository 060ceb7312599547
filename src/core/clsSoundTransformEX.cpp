// A volume bus with its listeners.
#include "core/clsSoundTransformEX.h"

#include <algorithm>

clsSoundTransformEX::clsSoundTransformEX(double volume) { sndTransform.volume = volume; }

void clsSoundTransformEX::volume(double value) {
    sndTransform.volume = value;
    // Walk by index over the live list: a listener may stop its sound (removing itself or others)
    // or start one (adding a listener) while we call it.
    std::vector<pb::CallKey> called;
    for (size_t i = 0; i < listeners_.size();) {
        pb::CallKey key = listeners_[i].key;
        if (std::find(called.begin(), called.end(), key) != called.end()) {
            ++i;
            continue;
        }
        called.push_back(key);
        auto fn = listeners_[i].fn;  // the call may remove this entry
        fn();
        // Entries before this one may have gone; restart from the first not yet called.
        i = 0;
    }
}

void clsSoundTransformEX::AddListener(const pb::CallKey& key, std::function<void()> fn) {
    if (HasListener(key)) return;
    listeners_.push_back({key, std::move(fn)});
}

void clsSoundTransformEX::RemoveListener(const pb::CallKey& key) {
    std::erase_if(listeners_, [&](const Listener& l) { return l.key == key; });
}

bool clsSoundTransformEX::HasListener(const pb::CallKey& key) const {
    return std::any_of(listeners_.begin(), listeners_.end(),
                       [&](const Listener& l) { return l.key == key; });
}

void clsSoundTransformEX::destroy() { listeners_.clear(); }
