// The upsell last page: picture, exit, and the tracked store link behind the age gate.
#include "menus/Freemium.h"

#include <cctype>
#include <optional>

#include <nlohmann/json.hpp>

#include "asData/GlobalData.h"
#include "asData/clsOptions.h"
#include "core/App.h"
#include "core/EntryObject.h"
#include "kit/Captcha.h"
#include "platform/UrlOpener.h"

// Shows the upsell page and opens a store link once two independent events have both happened: the
// age gate was passed and the tracking request was settled. A press on the download button starts
// both; CaptchaReturn and ParamsLoaded each call OpenMarket if the other side is already done. The
// instance flags doOpenMarket and ret carry that meeting, while the affiliate values and
// paramsLoaded are static and outlive the page. Callbacks hold a weak reference to upsellAlive_,
// so they do nothing after Destroy.
std::string Freemium::TrackingHost = "https://tracking.example.org";
std::string Freemium::Market = PB_BUILD_MARKET;
long Freemium::RequestTimeoutMs = 5000;
std::string Freemium::aff_id = "null";
std::string Freemium::aff_source = "null";
bool Freemium::paramsLoaded = false;

namespace {
constexpr int kPressTag = 30;
constexpr const char* kFolder = "_data/languages/en/images/pages/";  // English whatever the language
}  // namespace

void Freemium::ResetRun() {
    aff_id = "null";
    aff_source = "null";
    paramsLoaded = false;
}

Freemium::Freemium(std::string className) : ZND_BookPage(std::move(className)) {
    static const StillPicture pictures[] = {{"Freemium", "BG"}};
    addStillPictures(kFolder, pictures);
    // The editor buttons are the targets of presses on their face or label.
    if (scene_mc)
        for (const char* name : {"Exit_BTN", "DL_BTN"})
            if (auto b = std::dynamic_pointer_cast<pb::DisplayObjectContainer>(scene_mc->getChildByName(name)))
                b->setMouseChildren(false);
}

Freemium::~Freemium() { removePressHandler(); }

// Called from Stop, Destroy and the destructor, so it can run more than once for one registration.
// The comparison with EntryObject::Main keeps a page that outlives its main object from calling
// into it.
void Freemium::removePressHandler() {
    if (cMain && EntryObject::Main == cMain) cMain->removeStageMouseDown(pb::listenerKey(this, kPressTag));
}

void Freemium::Start() {
    ZND_BookPage::Start();
    if (cMain) {
        cMain->addStageMouseDown(pb::listenerKey(this, kPressTag), [this](pb::MouseEvent& e) { StageHit(e); });
        cMain->hideArrows(true);
    }
}

void Freemium::Stop() {
    // Without this check, stopping a page that never started would bring the arrows back.
    if (!isRunning()) return;
    ZND_BookPage::Stop();
    removePressHandler();
    if (cMain) cMain->showArrows();
}

void Freemium::Destroy() {
    // Dropping the token first makes pending gate and request callbacks find it expired.
    upsellAlive_.reset();
    paramsLoader.reset();  // a request still running is dropped with the page
    ZND_BookPage::Destroy();
    removePressHandler();
}

void Freemium::handleFrame(pb::Event& event) {
    if (!isRunning() || isPaused()) return;
    ZND_BookPage::handleFrame(event);
    // The shell shows the arrows right after it starts a page: they stay hidden here.
    if (cMain) cMain->hideArrows(true);
}

void Freemium::StageHit(pb::MouseEvent& event) {
    if (!cMain || cMain->Paused) return;  // the gate is up: its box takes the presses
    auto* target = dynamic_cast<pb::DisplayObject*>(event.target());
    if (!target) return;
    if (target->name() == "Exit_BTN") {
        cMain->PrevPage(-1);
        // Set after the page turn, so 0 is the value in place when Save runs.
        clsOptions::lastPage = 0;
        clsOptions::Save();
    } else if (target->name() == "DL_BTN") {
        // The gate can answer after the page was destroyed; the token is tested before `this` is
        // used.
        std::weak_ptr<int> alive = upsellAlive_;
        Captcha::Show([this, alive](bool passed, bool cancelled) {
            if (alive.lock()) CaptchaReturn(passed, cancelled);
        });
        // Requested without waiting for the gate's answer, so the parameters may already be there
        // when it is passed.
        LoadParams();
    }
}

std::string Freemium::encode(const std::string& value) {
    static const char* hex = "0123456789ABCDEF";
    std::string out;
    // The unsigned type keeps bytes above 127 from becoming negative indexes into the digit table.
    // A space, hex 20, becomes "%20"; a two-byte UTF-8 letter becomes two such groups.
    for (unsigned char c : value) {
        if (std::isalnum(c) || c == '-' || c == '.' || c == '_' || c == '~') {
            out += char(c);
        } else {
            out += '%';
            out += hex[c >> 4];
            out += hex[c & 15];
        }
    }
    return out;
}

// No separator is added before "user_id=", so CallURL has to end with its own "?" or "&".
std::string Freemium::paramsAddress(const std::string& callUrl, const std::string& userId, const std::string& siteId) {
    return callUrl + "user_id=" + encode(userId) + "&site_id=" + encode(siteId);
}

std::string Freemium::maskedAddress(const std::string& address) {
    const std::string key = "user_id=";
    const size_t at = address.find(key);
    if (at == std::string::npos) return address;
    const size_t start = at + key.size();
    // The id was percent-encoded, so an "&" inside it reads "%26" and the first plain "&" really
    // ends the value. "user_id=42&site_id=7" becomes "user_id=***&site_id=7"; an empty id gets no
    // stars.
    size_t end = address.find('&', start);
    if (end == std::string::npos) end = address.size();
    return address.substr(0, start) + (end > start ? "***" : "") + address.substr(end);
}

std::string Freemium::trackingLink(const std::string& offerId, const std::string& affId, const std::string& source) {
    // "null" is the starting value of both statics, so a failed request leads to the defaults
    // here.
    const std::string id = affId == "null" || affId == "0" ? "2" : affId;
    const std::string src = source == "null" || source.empty() ? "GLMT_HOPFEST_FREE" : source;
    return TrackingHost + "/aff_c?offer_id=" + encode(offerId) + "&aff_id=" + encode(id) + "&source=" + encode(src);
}

void Freemium::LoadParams() {
    // One request at a time, and none after the first settled one, whichever page instance made
    // it.
    if (ret || paramsLoaded) return;
    // pugixml returns empty nodes for missing elements, so the chain needs no checks and yields
    // empty strings.
    pugi::xml_node upsell = GlobalData::appXML.child("Upsell");
    pugi::xml_node market = upsell.child("Markets").find_child_by_attribute("Market", "name", Market.c_str());
    const std::string address =
        paramsAddress(upsell.child("CallURL").text().get(), GlobalData::userID, market.child("LocalSiteID").text().get());
    // Set before load, so that it cannot overwrite the false that ParamsLoaded stores when the
    // request ends.
    ret = true;
    paramsLoader = std::make_unique<pb::UrlLoader>();
    std::weak_ptr<int> alive = upsellAlive_;
    pb::UrlLoader* loader = paramsLoader.get();
    paramsLoader->onComplete = [this, alive, loader](const std::vector<uint8_t>&) {
        if (alive.lock()) ParamsLoaded(loader->text(), true);
    };
    // No answer within the time-out, or an error answer, counts as an answer without data.
    paramsLoader->onFailure = [this, alive](const std::string& why) {
        if (!alive.lock()) return;
        App::Log("Params request failed: " + why);
        ParamsLoaded("", false);
    };
    // The device's user id stays out of the log.
    App::Log("Loading params from: " + maskedAddress(address));
    paramsLoader->load(address, RequestTimeoutMs);
}

void Freemium::ParamsLoaded(const std::string& answer, bool received) {
    if (received) App::Log("Params loaded! Return string: '" + answer + "'");
    bool found = false;
    if (received) {
        // With exceptions turned off, malformed text gives a discarded value, which fails the
        // is_object test.
        auto json = nlohmann::json::parse(answer, nullptr, false);
        if (json.is_object() && json.contains("data") && json["data"].is_array() && !json["data"].empty()) {
            const auto& first = json["data"][0];
            auto nameOf = [&first](const char* member) -> std::optional<std::string> {
                // The contains test has to come first: operator[] on a const object must not be
                // used with a missing key.
                if (!first.is_object() || !first.contains(member) || !first[member].is_object()) return std::nullopt;
                const auto& name = first[member].value("name", nlohmann::json());
                if (name.is_string()) return name.get<std::string>();
                // A numeric name is accepted as its digits: 123 becomes "123".
                if (name.is_number()) return name.dump();
                return std::nullopt;
            };
            const auto id = nameOf("advertiser_sub_publisher");
            const auto source = nameOf("advertiser_sub_ad");
            if (id) aff_id = *id;  // kept even when the source is missing
            if (id && source) {
                aff_source = *source;
                App::Log("Affiliate id: '" + aff_id + "', affiliate source: '" + aff_source + "'");
                found = true;
            }
        }
    }
    if (!found) App::Log("No tracking data for this install found.");
    // Set after a failure too, so later presses use the defaults instead of asking again in this
    // run.
    paramsLoaded = true;
    // Must be cleared before OpenMarket, which refuses to run while a request is under way.
    ret = false;
    if (doOpenMarket) OpenMarket();
}

void Freemium::CaptchaReturn(bool passed, bool cancelled) {
    // A failed or cancelled gate also withdraws an earlier pass that was still waiting for the
    // parameters.
    doOpenMarket = passed && !cancelled;
    if (doOpenMarket && !ret) OpenMarket();
}

void Freemium::OpenMarket() {
    if (ret || !doOpenMarket) {
        App::Log("Can't open market link yet...");
        return;
    }
    // Cleared before the lookup, so one pass is used up by one attempt even when no market entry
    // is found.
    doOpenMarket = false;
    pugi::xml_node market =
        GlobalData::appXML.child("Upsell").child("Markets").find_child_by_attribute("Market", "name", Market.c_str());
    if (!market) {
        App::Log("Market XML is empty");
        return;
    }
    const std::string link = trackingLink(market.child("OfferID").text().get(), aff_id, aff_source);
    App::Log("Launching upsell tracking link in background: '" + link + "'");
    pb::UrlOpener::open(link);
}
