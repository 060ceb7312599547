// The upsell last page: one full-screen picture with the page arrows kept hidden, an exit back to
// the main menu, and a download button that opens an affiliate-tracked store link behind the age gate.
#pragma once
#include <memory>
#include <string>

#include "book/ZND_BookPage.h"
#include "platform/UrlLoader.h"

/// The page order names it "Page04" (an editor page of this class that adds no code). The link
/// waits for both the gate's pass and the tracking parameters, which are asked for once per run.
class Freemium : public ZND_BookPage {
public:
    /// The tracking service's click address (scheme and host; the path "aff_c" follows).
    static std::string TrackingHost;
    /// The store market whose Upsell entry of app.xml the page uses (the build's).
    static std::string Market;
    /// Milliseconds the parameter request may take before it counts as answered without data.
    static long RequestTimeoutMs;

    // For the whole run.
    static std::string aff_id;      ///< "null" until the tracking answer gives one
    static std::string aff_source;  ///< "null" until then
    static bool paramsLoaded;       ///< the parameters are settled in this run
    /// Back to the start of a run (tests).
    static void ResetRun();

    explicit Freemium(std::string className = "Page04");
    ~Freemium() override;

    bool doOpenMarket = false;  ///< the gate was passed and the link waits
    bool ret = false;           ///< a parameter request is under way
    std::unique_ptr<pb::UrlLoader> paramsLoader;

    void Start() override;
    void Stop() override;
    void Destroy() override;

    /// Stage presses: "Exit_BTN" turns back to the menu with the reading position 0, "DL_BTN"
    /// opens the age gate and asks for the parameters. Ignored while a modal screen is open.
    void StageHit(pb::MouseEvent& event);
    void CaptchaReturn(bool passed, bool cancelled);
    void LoadParams();
    void ParamsLoaded(const std::string& answer, bool received);
    void OpenMarket();

    /// The request's address: CallURL + "user_id=" + id + "&site_id=" + site, values percent-encoded.
    static std::string paramsAddress(const std::string& callUrl, const std::string& userId, const std::string& siteId);
    /// The same address with the user id's value masked, for the log.
    static std::string maskedAddress(const std::string& address);
    /// The store link: TrackingHost + "/aff_c?offer_id=..&aff_id=..&source=..", values encoded,
    /// with the defaults "2" and "GLMT_HOPFEST_FREE" for missing affiliate values.
    static std::string trackingLink(const std::string& offerId, const std::string& affId, const std::string& source);
    /// RFC 3986 percent-encoding of a query value (unreserved characters stay).
    static std::string encode(const std::string& value);

protected:
    void handleFrame(pb::Event& event) override;

private:
    void removePressHandler();
    std::shared_ptr<int> upsellAlive_ = std::make_shared<int>(0);
};
