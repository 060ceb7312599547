// The app's own hooks around resource loading: push-notification registration before the first
// load, and the language's character sound sets after it.
#pragma once
#include <memory>

class SoundCollection;

class AppCode {
public:
    /// Listens for the push extension's three events (permission given, refused, notification
    /// received), which are only logged, then asks it to register. The token's value is never
    /// logged. Called once, before the first resource load.
    static void preLoad();
    /// After the first load, once the constants exist: builds the language sound sets and makes
    /// page pictures placed by `Images` load from files.
    static void postLoad();
    /// Rebuilds the four character sound sets from the language folder's "sounds/sfx/<name>/"
    /// (null where the folder is missing). Called by postLoad and after each language switch.
    static void updateLanguage();

    static std::shared_ptr<SoundCollection> femmiSounds;
    static std::shared_ptr<SoundCollection> orbickSounds;
    static std::shared_ptr<SoundCollection> tinkopSounds;
    static std::shared_ptr<SoundCollection> zindleSounds;
};
