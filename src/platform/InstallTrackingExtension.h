// Install attribution (the tracking service's extension on the phones), as a stand-in that logs
// what it is asked and remembers it for tests. The conversion key is secret and the user id is
// the device identifier: neither is ever logged in the clear (only that one was given, and its
// length).
#pragma once
#include <string>

namespace pb {

class InstallTrackingExtension {
public:
    /// The tracker's handle (one per run).
    static InstallTrackingExtension& instance();

    /// Starts tracking with the advertiser id and the conversion key.
    void startTracker(const std::string& advertiserId, const std::string& conversionKey);
    void setUserId(const std::string& userId);
    /// Switches the tracker's own collection of the device's identifier on or off.
    void setDeviceIdCollection(bool on);
    /// The install event (first run) or the update event (an install from before tracking).
    /// Ignored with a trace line when the tracker has not been started.
    void trackInstall();
    void trackUpdate();

    bool started() const { return started_; }
    const std::string& advertiserId() const { return advertiserId_; }
    bool hasConversionKey() const { return !key_.empty(); }
    const std::string& userId() const { return userId_; }
    bool deviceIdCollection() const { return collect_; }
    int installEvents() const { return installs_; }
    int updateEvents() const { return updates_; }

    void resetForTesting();

private:
    InstallTrackingExtension() = default;
    bool started_ = false;
    std::string advertiserId_, key_, userId_;
    bool collect_ = false;
    int installs_ = 0, updates_ = 0;
};

}  // namespace pb
