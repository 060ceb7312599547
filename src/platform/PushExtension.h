// Push-notification registration, as a stand-in for the phone platforms' extension: it logs what
// it is asked. The desktop build has no push service, so register() only logs; the platform
// glue (or a test) reports the outcome through the deliver* calls, which raise the events.
// The device token's value is never logged, here or by these events.
#pragma once
#include <functional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/Clock.h"

namespace pb {

class PushExtension {
public:
    using TokenListener = std::function<void(const std::string& token)>;
    using RefusalListener = std::function<void(const std::string& error)>;
    /// The notification's parameters (a JSON object, as the platform hands them over).
    using NotificationListener = std::function<void(const nlohmann::json& params)>;

    /// The one instance.
    static PushExtension& instance();

    /// Listeners of the three events, by identity: adding a key already listed is ignored.
    void addPermissionGivenListener(CallKey key, TokenListener fn);
    void addPermissionRefusedListener(CallKey key, RefusalListener fn);
    void addNotificationListener(CallKey key, NotificationListener fn);
    /// Removes the listeners of that key from all three events.
    void removeListeners(const CallKey& key);

    /// Asks to register for push notifications (logged).
    void registerForPush();
    bool registrationRequested() const { return requested_; }

    /// The platform's answers: permission given with a device token, refused with an error
    /// message, a notification received. Each is logged (the token only by its length) and
    /// passed to the listeners in the order they were added.
    void deliverPermissionGiven(const std::string& token);
    void deliverPermissionRefused(const std::string& error);
    void deliverNotification(const nlohmann::json& params);

    /// Forgets listeners and state (tests).
    void resetForTesting();

private:
    PushExtension() = default;
    template <class Fn>
    struct Entry {
        CallKey key;
        Fn fn;
    };
    std::vector<Entry<TokenListener>> given_;
    std::vector<Entry<RefusalListener>> refused_;
    std::vector<Entry<NotificationListener>> received_;
    bool requested_ = false;
};

}  // namespace pb
