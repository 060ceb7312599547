// App-install notice through the social-network extension.
#include "shell/FacebookApp.h"

#include "core/App.h"
#include "platform/SocialExtension.h"

// Sends an install notice through one extension object held in static state. Init creates and
// connects it, and only then raises the flag that lets PublishInstall send.
bool FacebookApp::facebookAppConnected = false;
std::shared_ptr<pb::SocialExtension> FacebookApp::extension;

void FacebookApp::Init(const std::string& appId) {
    if (!pb::SocialExtension::isSupported()) {
        App::Log("Mobile App Ads not supported in simulator, or this device.");
        return;
    }
    App::Log("Mobile App Ads supported, trying pushing App Install message.");
    extension = pb::SocialExtension::create();
    if (!extension) return;
    App::Log("Facebook extension initialised.");
    extension->init(appId, "");
    App::Log("Connected to Facebook App.");
    facebookAppConnected = true;
}

void FacebookApp::PublishInstall() {
    // The extension is tested apart from the flag, since only Reset lowers the flag while each
    // supported Init replaces the extension.
    if (!extension || !facebookAppConnected || !pb::SocialExtension::isSupported()) return;
    extension->publishInstall();
    App::Log("Install Message Sent!");
}

void FacebookApp::Reset() {
    facebookAppConnected = false;
    extension.reset();
}
