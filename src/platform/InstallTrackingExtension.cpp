// Install-attribution stand-in: logs calls, never the key or the user id.
#include "platform/InstallTrackingExtension.h"

#include "platform/Log.h"

namespace pb {

// Built on the first call; later calls return the same object, so state set through one reference
// is seen through the others.
InstallTrackingExtension& InstallTrackingExtension::instance() {
    static InstallTrackingExtension t;
    return t;
}

// A repeated call replaces both strings but keeps the event counts. Empty strings still mark the
// tracker as started.
void InstallTrackingExtension::startTracker(const std::string& advertiserId, const std::string& conversionKey) {
    advertiserId_ = advertiserId;
    key_ = conversionKey;
    started_ = true;
    trace("InstallTracking: start with advertiser id '" + advertiserId + "' and a conversion key (" +
          std::to_string(conversionKey.size()) + " characters, not shown)");
}

// Does not depend on startTracker(), so the id may be set before or after it.
void InstallTrackingExtension::setUserId(const std::string& userId) {
    userId_ = userId;
    trace("InstallTracking: user id set (" + std::to_string(userId.size()) + " characters, not shown)");
}

void InstallTrackingExtension::setDeviceIdCollection(bool on) {
    collect_ = on;
    trace(std::string("InstallTracking: device identifier collection ") + (on ? "on" : "off"));
}

void InstallTrackingExtension::trackInstall() {
    if (!started_) {
        trace("InstallTracking: install event ignored: tracker not started");
        return;
    }
    // Calls are not deduplicated: two after the start leave installEvents() at 2.
    ++installs_;
    trace("InstallTracking: install event sent");
}

void InstallTrackingExtension::trackUpdate() {
    if (!started_) {
        trace("InstallTracking: update event ignored: tracker not started");
        return;
    }
    ++updates_;
    trace("InstallTracking: update event sent");
}

// Assigns a fresh object over the existing one, so references from instance() stay valid; events
// are then ignored until startTracker() runs again.
void InstallTrackingExtension::resetForTesting() { *this = InstallTrackingExtension(); }

}  // namespace pb
