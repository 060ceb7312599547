// Records which named sounds of a volume bus started a play, update by update: a new play shows
// as a new channel of the sound, so restarts of a running sound are seen too.
#pragma once
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "sound/SoundEx.h"
#include "core/clsSoundTransformEX.h"

class SoundStartRecorder {
public:
    explicit SoundStartRecorder(std::shared_ptr<clsSoundTransformEX> bus) : bus_(std::move(bus)) {}

    /// Looks at the sounds once (call after each update); returns the names started since the
    /// last look, in the order of the list, and adds them to starts.
    std::vector<std::string> poll(const std::vector<std::shared_ptr<SoundEx>>& sounds) {
        std::vector<std::string> now;
        for (const auto& sound : sounds) {
            if (!sound || sound->bus() != bus_ || !sound->channel) continue;
            auto& seen = channels_[sound.get()];
            if (seen == sound->channel) continue;
            seen = sound->channel;  // held, so a new play can never reuse its address
            now.push_back(sound->name);
        }
        starts.insert(starts.end(), now.begin(), now.end());
        return now;
    }
    std::vector<std::string> starts;

private:
    std::shared_ptr<clsSoundTransformEX> bus_;
    std::map<const SoundEx*, std::shared_ptr<pb::SoundChannel>> channels_;
};
