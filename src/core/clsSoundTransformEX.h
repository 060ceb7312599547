// A volume bus: one volume and the listeners that follow it, so that playing sounds track a
// change (options slider, mute on deactivation) at once.
#pragma once
#include <functional>
#include <vector>

#include "core/SoundTransform.h"
#include "platform/Clock.h"

class clsSoundTransformEX {
public:
    /// A bus at `volume`, pan 0, with no listeners.
    explicit clsSoundTransformEX(double volume = 1);

    /// The bus's settings; their volume is the bus volume. Public so a video stream can share them.
    SoundTransform sndTransform;

    /// The stored volume.
    double volume() const { return sndTransform.volume; }
    /// Stores `value` unchanged (no clamping: the voice bus goes up to 2), then calls every
    /// listener in registration order, even when the value did not change. A listener removed by
    /// an earlier one during the same call is not called; one added during the call is.
    void volume(double value);

    /// Appends a listener unless one with the same key is already listed.
    void AddListener(const pb::CallKey& key, std::function<void()> fn);
    /// Removes the listener with that key; nothing when it is not listed.
    void RemoveListener(const pb::CallKey& key);
    /// Whether a listener with that key is listed.
    bool HasListener(const pb::CallKey& key) const;
    /// Number of listeners.
    size_t listenerCount() const { return listeners_.size(); }

    /// Empties the listener list; the bus is not used afterwards.
    void destroy();

private:
    struct Listener {
        pb::CallKey key;
        std::function<void()> fn;
    };
    std::vector<Listener> listeners_;
};
