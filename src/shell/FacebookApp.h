// The social network's app-install notice, sent through the platform's social-network extension
// at every resource load.
#pragma once
#include <memory>
#include <string>

namespace pb { class SocialExtension; }

class FacebookApp {
public:
    /// Creates the extension and connects it with the app id when the device supports it;
    /// otherwise only logs that it is not supported.
    static void Init(const std::string& appId);
    /// Publishes the install notice once Init has connected; otherwise does nothing.
    static void PublishInstall();
    /// Whether Init has connected (tests).
    static bool connected() { return facebookAppConnected; }
    /// Back to the state before the first Init (tests).
    static void Reset();

private:
    static bool facebookAppConnected;
    static std::shared_ptr<pb::SocialExtension> extension;
};
