// The app's own hooks around resource loading: push-notification registration before the first load.
#pragma once

class AppCode {
public:
    /// Listens for the push extension's three events (permission given, refused, notification
    /// received), which are only logged, then asks it to register. The token's value is never
    /// logged. Called once, before the first resource load.
    static void preLoad();
};
