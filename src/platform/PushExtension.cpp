// Push-notification stand-in: logs requests and passes the platform's answers to listeners.
#include "platform/PushExtension.h"

#include <exception>

#include "platform/Log.h"

namespace pb {
namespace {
template <class List, class Fn>
void addTo(List& list, CallKey key, Fn fn) {
    if (!fn) return;
    for (auto& e : list)
        if (e.key == key) return;
    list.push_back({std::move(key), std::move(fn)});
}

template <class List, class... Args>
void raise(const List& list, const char* event, const Args&... args) {
    auto snapshot = list;  // listeners may remove themselves
    for (auto& e : snapshot) {
        try {
            e.fn(args...);
        } catch (const std::exception& ex) {
            trace(std::string("PushExtension: ") + event + " listener failed: " + ex.what());
        } catch (...) {
            trace(std::string("PushExtension: ") + event + " listener failed");
        }
    }
}
}  // namespace

PushExtension& PushExtension::instance() {
    static PushExtension p;
    return p;
}

void PushExtension::addPermissionGivenListener(CallKey key, TokenListener fn) { addTo(given_, std::move(key), std::move(fn)); }
void PushExtension::addPermissionRefusedListener(CallKey key, RefusalListener fn) {
    addTo(refused_, std::move(key), std::move(fn));
}
void PushExtension::addNotificationListener(CallKey key, NotificationListener fn) {
    addTo(received_, std::move(key), std::move(fn));
}

void PushExtension::removeListeners(const CallKey& key) {
    std::erase_if(given_, [&](const auto& e) { return e.key == key; });
    std::erase_if(refused_, [&](const auto& e) { return e.key == key; });
    std::erase_if(received_, [&](const auto& e) { return e.key == key; });
}

void PushExtension::registerForPush() {
    requested_ = true;
    trace("PushExtension: register for push notifications (stand-in: no push service on this platform)");
}

void PushExtension::deliverPermissionGiven(const std::string& token) {
    trace("PushExtension: permission given, device token received (" + std::to_string(token.size()) +
          " characters, not shown)");
    raise(given_, "permission-given", token);
}

void PushExtension::deliverPermissionRefused(const std::string& error) {
    trace("PushExtension: permission refused: " + error);
    raise(refused_, "permission-refused", error);
}

void PushExtension::deliverNotification(const nlohmann::json& params) {
    trace("PushExtension: notification received with " + std::to_string(params.size()) + " parameters");
    raise(received_, "notification", params);
}

void PushExtension::resetForTesting() {
    given_.clear();
    refused_.clear();
    received_.clear();
    requested_ = false;
}

}  // namespace pb
