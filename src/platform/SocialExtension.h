// The social network's app-install notice, as a stand-in that logs what it is asked. On the
// desktop it reports itself unsupported (as the simulator does), unless a test or the
// environment variable PB_SOCIAL_SUPPORTED=1 says otherwise.
#pragma once
#include <memory>
#include <optional>
#include <string>

namespace pb {

class SocialExtension {
public:
    /// Whether the extension works on this device.
    static bool isSupported();
    /// Tests: force the answer of isSupported (nothing: back to the platform's answer).
    static void setSupportedForTesting(std::optional<bool> supported);

    /// Creates the extension (nothing when it is not supported).
    static std::shared_ptr<SocialExtension> create();

    /// Initialises the connection with the app id and a second setting (the app passes "").
    void init(const std::string& appId, const std::string& second = {});
    bool initialised() const { return initialised_; }
    const std::string& appId() const { return appId_; }
    /// Publishes the app-install notice; ignored with a trace line before init.
    void publishInstall();
    int installsPublished() const { return published_; }

    SocialExtension() = default;  // use create()

private:
    bool initialised_ = false;
    std::string appId_;
    int published_ = 0;
};

}  // namespace pb
