// Social-network install-notice stand-in.
#include "platform/SocialExtension.h"

#include <cstdlib>
#include <cstring>

#include "platform/Log.h"

namespace pb {
namespace {
// Imitates an install notice in memory and in the trace log: create() hands out an object only
// when isSupported() agrees, and init() must come before publishInstall() for a notice to count.
// This override, shared by the whole process, outranks the environment until it is set empty.
std::optional<bool> g_forced;
}

bool SocialExtension::isSupported() {
    if (g_forced) return *g_forced;
    const char* env = std::getenv("PB_SOCIAL_SUPPORTED");
    return env && std::strcmp(env, "1") == 0;
}

void SocialExtension::setSupportedForTesting(std::optional<bool> supported) { g_forced = supported; }

std::shared_ptr<SocialExtension> SocialExtension::create() {
    if (!isSupported()) {
        trace("SocialExtension: not supported on this device; not created");
        return nullptr;
    }
    trace("SocialExtension: created");
    return std::make_shared<SocialExtension>();
}

// Only whether the second setting is empty shows in the trace; its value is not kept.
void SocialExtension::init(const std::string& appId, const std::string& second) {
    appId_ = appId;
    initialised_ = true;
    trace("SocialExtension: initialised with app id '" + appId + "'" +
          (second.empty() ? std::string() : " and a second setting"));
}

void SocialExtension::publishInstall() {
    if (!initialised_) {
        trace("SocialExtension: install notice ignored: not initialised");
        return;
    }
    ++published_;
    trace("SocialExtension: app-install notice published for app id '" + appId_ + "'");
}

}  // namespace pb
