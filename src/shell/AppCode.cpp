// Push-notification registration and the language's character sound sets.
#include "shell/AppCode.h"

#include "anim/ZazevAzez.h"
#include "core/App.h"
#include "core/EntryObject.h"
#include "kit/Images.h"
#include "platform/PushExtension.h"
#include "sound/SoundCollection.h"

// Hooks the push extension's events up to the log and keeps four shared sound sets that are
// rebuilt as a group. preLoad attaches its listeners before it registers, so an early answer is
// heard. postLoad builds the sets through updateLanguage, which can be run again because it
// replaces whatever the previous run left.
std::shared_ptr<SoundCollection> AppCode::femmiSounds;
std::shared_ptr<SoundCollection> AppCode::orbickSounds;
std::shared_ptr<SoundCollection> AppCode::tinkopSounds;
std::shared_ptr<SoundCollection> AppCode::zindleSounds;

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

void AppCode::postLoad() {
    updateLanguage();
    ZazevAzez::cMain = EntryObject::Main;
    Images::defaultExternal = true;
}

void AppCode::updateLanguage() {
    SoundCollection::Vars vars;
    vars.langSound = true;
    for (auto [set, name] : {std::pair{&femmiSounds, "femmi"}, std::pair{&orbickSounds, "orbick"},
                             std::pair{&tinkopSounds, "tinkop"}, std::pair{&zindleSounds, "zindle"}}) {
        // The pointer is null on the first run and wherever the last lookup gave nothing. Other
        // holders of the old set keep the object, but in its destroyed state.
        if (*set) (*set)->Destroy();
        *set = SoundCollection::GetSounds(name, vars);
    }
}
