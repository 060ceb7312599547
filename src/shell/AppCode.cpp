// Push-notification registration.
#include "shell/AppCode.h"

#include "platform/PushExtension.h"
#include "shell/App.h"

void AppCode::preLoad() {
    auto& push = pb::PushExtension::instance();
    const pb::CallKey key(&push, "AppCode");
    push.addPermissionGivenListener(key, [](const std::string&) {
        App::Log("\n TOKEN: received (value not logged) ");
    });
    push.addPermissionRefusedListener(key, [](const std::string& error) {
        App::Log("\n TOKEN: " + error + " ");
    });
    push.addNotificationListener(key, [](const nlohmann::json& params) {
        App::Log("\n TOKEN: " + params.dump() + " ");
    });
    push.registerForPush();
}
