// The entry object's own screens and ways out: help and credits, the rating prompt, store,
// feedback and social links by build market, and the keys (back, and the desktop developer keys).
#include <cxxabi.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <sstream>
#include <typeinfo>

#include "asData/GlobalData.h"
#include "asData/clsOptions.h"
#include "book/ZND_BookPage.h"
#include "core/App.h"
#include "kit/DeviceInfo.h"
#include "kit/Utils.h"
#include "kit/clsMsgBox.h"
#include "kit/clsOptionsDialog.h"
#include "kit/clsSupport.h"
#include "menus/MoreApps.h"
#include "menus/ZND_VideoBox.h"
#include "platform/Bitmap.h"
#include "platform/Files.h"
#include "platform/LoaderQueue.h"
#include "platform/Log.h"
#include "platform/TextField.h"
#include "platform/UrlOpener.h"
#include "shell/Credits.h"
#include "shell/Help.h"
#include "shell/clsMain.h"

// Runs the help and credits screens, the rating prompt, the store and feedback links, and the
// entry object's key handling. Help and credits share one life cycle: the Show method builds the
// screen and starts a picture queue, the queue's completion adds the screen to the display list,
// and the closing method takes listeners off, disposes the queue and clears the members. A set
// member therefore means that its screen is open or still loading, and the Show methods and the
// back key both test it. Rating runs from showRate through the box's reply to openMarket, with
// BuildMarket choosing the link.
std::string clsMain::AmazonStoreHost = "www.amazon.com";
std::string clsMain::BlackBerryStoreHost = "appworld.blackberry.com";
std::string clsMain::AppStoreHost = "itunes.apple.com";
std::string clsMain::ContactPage = "https://www.example.org/contact";
std::string clsMain::FacebookPage = "https://www.facebook.com/example.org";
std::string clsMain::TwitterPage = "https://twitter.com/example_org";

namespace {
// Listener tags of the help and credits buttons.
enum Tag { kCredits = 101, kRate, kMenu, kFeedback, kFacebook, kTwitter, kToggle, kCreditsClose, kKeys };

// Same order as the first seven Tag values, because menuClick counts up from kCredits while it
// walks this array. A button added here needs its tag at the same place in the enum.
const char* const kHelpButtons[] = {"credits_btn", "rate_btn",    "menu_btn",  "feedback_btn",
                                    "facebook_btn", "twitter_btn", "toggle_btn"};

std::string localText(const char* path) {
    // pugixml gives an empty node for a path it cannot find, and the text of an empty node is an
    // empty string, so a missing entry comes back as empty text and not as an error.
    return GlobalData::localXML.first_element_by_path(path).text().get();
}

// gStrings[group][key] as a look-up for a message box's texts (an empty object when missing).
nlohmann::json messageTexts(const nlohmann::json& strings, const std::string& key) {
    // The checks come first because operator[] on a const json needs the key to exist. An entry
    // that is not an object, such as a plain string, counts as missing too.
    if (strings.contains("Messages") && strings["Messages"].contains(key) && strings["Messages"][key].is_object())
        return strings["Messages"][key];
    return nlohmann::json::object();
}

// A button label from gStrings; none when the entry is missing, so the box shows its default.
std::optional<std::string> label(const nlohmann::json& strings, const char* group, const char* key) {
    if (strings.contains(group) && strings[group].contains(key) && strings[group][key].is_string())
        return strings[group][key].get<std::string>();
    return std::nullopt;
}

std::string replaceAll(std::string text, const std::string& what, const std::string& with) {
    // The search goes on behind the inserted text, so a replacement that contains the searched
    // text is not replaced again: turning "a" into "aa" in "aba" gives "aabaa". The searched text
    // must not be empty, since an empty one is found everywhere and the loop would not end.
    for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + with.size()))
        text.replace(at, what.size(), with);
    return text;
}

std::string lower(const std::string& s) { return Utils::lowerCase(s); }

std::string className(const std::type_info& type) {
    int status = 0;
    // The buffer comes from malloc and belongs to the caller, so its text is copied into out
    // before it is freed. On failure the pointer is null, which free accepts, and the mangled name
    // is returned.
    char* name = abi::__cxa_demangle(type.name(), nullptr, nullptr, &status);
    std::string out = status == 0 && name ? name : type.name();
    std::free(name);
    return out;
}
}  // namespace

// --- Help ---------------------------------------------------------------------------------------

void clsMain::ShowHelp() {
    if (help) return;  // one screen at a time, also while its pictures load
    help = Help::create();
    // The holders go in empty and are filled by helpLoaded. page_1 lies over page_2, so
    // toggleHelpPage has to switch only page_1 to change what is seen.
    help->page_1 = pb::Sprite::create();
    help->page_2 = pb::Sprite::create();
    help->page_1->setX(APP_X);
    help->page_2->setX(APP_X);
    help->addChildAt(help->page_1, 0);
    help->addChildAt(help->page_2, 0);  // beneath page_1

    std::weak_ptr<void> weak = weak_from_this();
    // Ties one named button to an action; a button the help layout lacks is skipped. The key made
    // from this and the tag is what menuClick rebuilds to take the listener off again.
    auto listen = [&](const char* name, int tag, std::function<void()> fn) {
        auto child = help->getChildByName(name);
        if (!child) return;
        Utils::addHandler(child.get(), pb::MouseEvent::CLICK, pb::listenerKey(this, tag),
                          [fn = std::move(fn)](pb::Event&) { fn(); }, 0, weak);
    };
    listen("credits_btn", kCredits, [this] {
        GlobalData::playSound("Button_Generic");
        ShowCredits();
    });
    listen("rate_btn", kRate, [this] { showRate("Star"); });
    listen("menu_btn", kMenu, [this] { menuClick(); });
    listen("feedback_btn", kFeedback, [this] { openFeedback(); });
    listen("facebook_btn", kFacebook, [] { pb::UrlOpener::open(FacebookPage); });
    listen("twitter_btn", kTwitter, [] { pb::UrlOpener::open(TwitterPage); });
    listen("toggle_btn", kToggle, [this] { toggleHelpPage(); });

    helpLoader = std::make_shared<pb::LoaderQueue>();
    const std::string pages[] = {GlobalData::langFolder + localText("Help/Page1"),
                                 GlobalData::langFolder + localText("Help/Page2")};
    for (int i = 0; i < 2; ++i) {
        const pb::AssetLocation where = pb::AssetLocation::parse(pages[i]);
        helpLoader->add("page_" + std::to_string(i + 1), where, pb::LoaderQueue::Kind::Image);
    }
    helpLoader->onComplete = [this, weak] {
        if (!weak.expired()) helpLoaded();
    };
    helpLoader->start();
}

void clsMain::helpLoaded() {
    // menuClick may have closed the screen while the pictures were loading. Both members are then
    // empty and there is nothing to show.
    if (!help || !helpLoader) return;
    // A picture that failed leaves its holder empty; the screen still shows, so its back button
    // can close it.
    for (int i = 1; i <= 2; ++i) {
        const std::string name = "page_" + std::to_string(i);
        auto& holder = i == 1 ? help->page_1 : help->page_2;
        if (auto picture = helpLoader->getBitmap(name)) holder->addChild(pb::Bitmap::create(picture));
        else App::Log("Help picture '" + helpLoader->item(name)->path + "' could not be loaded");
    }
    addChild(help);
}

void clsMain::toggleHelpPage() {
    if (!help || !help->page_1) return;
    help->page_1->setVisible(!help->page_1->visible());
    GlobalData::playSound("Button_Generic");
}

void clsMain::menuClick() {
    if (!help) return;
    GlobalData::playSound("Button_Generic");
    int tag = kCredits;
    for (const char* name : kHelpButtons)
        if (auto child = help->getChildByName(name))
            Utils::removeHandler(child.get(), pb::MouseEvent::CLICK, pb::listenerKey(this, tag++));
    // Still loading, it was never added.
    if (help->parent() == this) removeChild(help);
    if (helpLoader) helpLoader->dispose();
    helpLoader.reset();
    help.reset();
}

void clsMain::openFeedback() {
    std::string link;
    if (DeviceInfo::platform == DeviceInfo::PLATFORM_ANDROID) {
        link = ContactPage;
    } else {
        // The template may come from a downloaded language pack: fill it in, and open it only
        // as a mail link. A link cannot hold raw line breaks, so they go in encoded.
        link = replaceAll(localText("Help/Feedback"), "{APP_VERSION}", clsSupport::getAppVersion());
        // The searched text is two characters, a backslash and an n, as written in the template,
        // and not a line break: Hello\nthere becomes Hello%0Athere.
        link = replaceAll(link, "\\n", "%0A");
        // rfind with position 0 can match only at the very start, so this is a case-sensitive
        // prefix test. It runs after the replacements, on the exact text that would be opened.
        if (link.rfind("mailto:", 0) != 0) {
            App::Log("Feedback link is not a mail link; not opened");
            return;
        }
    }
    pb::UrlOpener::open(link);
}

// --- Credits ------------------------------------------------------------------------------------

void clsMain::ShowCredits() {
    if (credits) return;
    credits = Credits::create();
    credits->setX(x());
    credits->setY(y());
    auto holder = pb::Sprite::create();
    // creditsLoaded finds the holder by this name and casts it to a Sprite without a check, so the
    // name and the type must stay as they are.
    holder->setName("holder");
    holder->setX(APP_X);
    credits->addChildAt(holder, 0);

    creditsLoader = std::make_shared<pb::LoaderQueue>();
    const pb::AssetLocation where = pb::AssetLocation::parse(GlobalData::langFolder + localText("Help/Credits"));
    creditsLoader->add("credits", where, pb::LoaderQueue::Kind::Image);
    std::weak_ptr<void> weak = weak_from_this();
    creditsLoader->onComplete = [this, weak] {
        if (!weak.expired()) creditsLoaded();
    };
    creditsLoader->start();
}

void clsMain::creditsLoaded() {
    if (!credits || !creditsLoader) return;
    auto holder = std::static_pointer_cast<pb::Sprite>(credits->getChildByName("holder"));
    if (auto picture = creditsLoader->getBitmap("credits")) holder->addChild(pb::Bitmap::create(picture));
    else App::Log("Credits picture '" + creditsLoader->item("credits")->path + "' could not be loaded");

    // A failed picture does not end the method: the close button is wired and the screen is added
    // all the same, so the user can leave it.
    if (auto close = credits->getChildByName("close_btn")) {
        std::weak_ptr<void> weak = weak_from_this();
        Utils::addHandler(close.get(), pb::MouseEvent::CLICK, pb::listenerKey(this, kCreditsClose),
                          [this](pb::Event&) { Credits_Close(); }, 0, weak);
    }
    auto version = pb::TextField::create();
    version->setName("version");
    version->setWidth(200);
    version->setSelectable(false);
    pb::TextFormat f;
    f.font = "fontTWCenMT";
    f.size = 13;
    f.letterSpacing = 1;
    version->setDefaultTextFormat(f);
    version->setText("Version " + clsSupport::getAppVersion());
    version->setHeight(version->textHeight() + 4);
    // The position is stored as text in the language file. atof turns a missing or unreadable
    // entry into 0, which puts the label at the left or top edge of the screen object.
    version->setX(std::atof(localText("Credits/Version/x").c_str()));
    version->setY(std::atof(localText("Credits/Version/y").c_str()));
    credits->addChild(version);
    addChild(credits);
}

void clsMain::Credits_Close() {
    if (!credits) return;
    GlobalData::playSound("Button_Generic");
    if (auto close = credits->getChildByName("close_btn"))
        Utils::removeHandler(close.get(), pb::MouseEvent::CLICK, pb::listenerKey(this, kCreditsClose));
    // Closed while its picture still loads, the screen has no parent yet and is simply dropped.
    if (credits->parent() == this) removeChild(credits);
    if (creditsLoader) creditsLoader->dispose();
    creditsLoader.reset();
    credits.reset();
}

// --- Rating and store links ---------------------------------------------------------------------

void clsMain::showRate(const std::string& kind) {
    GlobalData::playSound("Dialog_Open");
    if (!gc) return;
    if (BuildMarket != "none") {
        // kind completes the key of the message: "Star" reads Msgbox_Mainmenu_RateStar. The reply
        // of this box goes to RateIt_Closed.
        clsMsgBox::create(
            this, messageTexts(gStrings, "Msgbox_Mainmenu_Rate" + kind), gc->messages_Mainmenu_Help, "OkOnly",
            "Main Menu Help",
            [this](clsMsgBox& box, const std::string& reply, const nlohmann::json& p) { RateIt_Closed(box, reply, p); },
            {.label1 = label(gStrings, "MainMenu", "RateItNow"), .label2 = std::string(), .showClose = true});
    } else {
        // Without a store the box only informs: it has no reply callback, so nothing is saved and
        // no link is opened.
        clsMsgBox::create(this, messageTexts(gStrings, "Msgbox_Mainmenu_RatePopup"), gc->messages_Mainmenu_Help,
                          "OkOnly", "Main Menu Help", nullptr, {.label1 = label(gStrings, "General", "Ok")});
    }
}

void clsMain::RateIt_Closed(clsMsgBox&, const std::string& reply, const nlohmann::json&) {
    if (reply == "Ok") {
        // Saved before the store opens, so the choice is kept even if the app is closed while the
        // user is away.
        clsOptions::reviewHit = true;
        clsOptions::Save();
        openMarket();
    } else if (clsOptions::reviewPrompts < 3 && !clsOptions::reviewHit) {
        // With the flag cleared, the book counts as unfinished until its last page is shown again,
        // where clsPages sets it. With reviewPrompts at 2 the flag is cleared; at 3 it stays as it
        // is.
        clsOptions::bookCompleted = false;
        clsOptions::Save();
    }
}

std::string clsMain::marketLink(const std::string& market, const std::string& id) {
    const std::string own = GlobalData::marketID;
    const std::string target = id.empty() ? own : id;
    if (market == "google") return "market://details?id=" + target;
    if (market == "amazon") return "https://" + AmazonStoreHost + "/gp/mas/dl/android?p=" + target;
    if (market == "blackberry") return "https://" + BlackBerryStoreHost + "/webstore/content/" + target;
    if (market == "itunes" || market == "none") {
        // This app's own entry goes to its user reviews, addressed by appleRatingID and not by
        // marketID. Another id opens that app's page.
        if (target == own)
            return "itms-apps://" + AppStoreHost +
                   "/WebObjects/MZStore.woa/wa/viewContentsUserReviews?type=Purple+Software&id=" +
                   GlobalData::appleRatingID;
        return "itms-apps://" + AppStoreHost + "/apps/" + target;
    }
    return {};  // "nook" has no store link
}

void clsMain::openMarket(const std::string& id) {
    const std::string link = marketLink(BuildMarket, id);
    if (link.empty()) return;
    App::Log("Navigating to: '" + link + "'");
    pb::UrlOpener::open(link);
}

// --- Keys ---------------------------------------------------------------------------------------

void clsMain::installKeys() {
    if (!stage_) return;
    std::weak_ptr<void> owner = weak_from_this();
    Utils::addHandler(stage_, pb::KeyboardEvent::KEY_DOWN, pb::listenerKey(this, kKeys),
                      [this](pb::Event& e) { handleKeys(e); }, 0, owner);
}

void clsMain::handleKeys(pb::Event& event) {
    auto* key = dynamic_cast<pb::KeyboardEvent*>(&event);
    if (!key) return;
    if (key->keyCode == pb::KeyboardEvent::BACK) {
        // The key is taken before anything is decided: later listeners do not see it, and the
        // event's default action is cancelled on each path below.
        event.stopImmediatePropagation();
        event.preventDefault();
        if (BuildMarket == "nook") {
            // The topmost screen that can be closed, from the top of the modal stack down.
            for (auto it = Modal.rbegin(); it != Modal.rend(); ++it) {
                if (auto box = std::dynamic_pointer_cast<clsMsgBox>(*it)) {
                    box->Hide();
                    return;
                }
                if (auto dialog = std::dynamic_pointer_cast<clsOptionsDialog>(*it)) {
                    dialog->Hide();
                    return;
                }
                if (*it == moreApps) {
                    hideMoreApps();
                    return;
                }
                if (auto video = std::dynamic_pointer_cast<ZND_VideoBox>(*it)) {
                    video->closeClick(nullptr);
                    return;
                }
            }
            // With no closable modal screen left, credits come before help, because they are
            // opened from it and lie on top. CurrentPage is -1 on the menu, and the splash test
            // keeps the start screens from counting as the menu.
            if (credits) Credits_Close();
            else if (help) menuClick();
            else if (cMainMenu || (CurrentPage == -1 && !cSplashScreens)) Exit_App();  // on the main menu
            else if (currentBookPage()) PrevPage(-1);
            else App::Log("clsMain.handleKeys failed");
            return;
        }
        if (!backPressed) {
            // Set before gc is tested: without gc no prompt appears, yet the next back press still
            // exits. Close_Callback clears it on any reply but "Yes".
            backPressed = true;
            GlobalData::playSound("Dialog_Open");
            if (!gc) return;
            clsMsgBox::create(
                this, messageTexts(gStrings, "Msgbox_App_Close"), gc->messages_Mainmenu_Info, "YesNo", "Close_App",
                [this](clsMsgBox& box, const std::string& reply, const nlohmann::json& p) {
                    Close_Callback(box, reply, p);
                },
                {.label1 = label(gStrings, "MainMenu", "Yes"),
                 .label2 = label(gStrings, "MainMenu", "No"),
                 .showClose = true});
        } else {
            Exit_App();  // a second back press while the prompt is up
        }
        return;
    }
    if (DeviceInfo::platform != DeviceInfo::PLATFORM_DESKTOP) return;
    if (key->keyCode == pb::KeyboardEvent::SPACE) {
        // The screen shown: the page object, or the main menu on the menu.
        std::shared_ptr<pb::DisplayObject> object = std::dynamic_pointer_cast<pb::DisplayObject>(currentBookPage());
        if (!object && CurrentPage == -1) object = cMainMenu;
        if (object) {
            const pb::DisplayObject& shown = *object;
            // typeid on a reference to a polymorphic object gives its run-time class, so
            // TakeScreenShot receives the name of the actual page class and not of DisplayObject.
            Utils::TakeScreenShot(object, appRect, className(typeid(shown)));
        } else {
            App::Log("Screenshot: no page is shown.");
        }
    } else if (key->keyCode == pb::KeyboardEvent::TAB) {
        checkWordSounds();
    }
}

void clsMain::Close_Callback(clsMsgBox&, const std::string& reply, const nlohmann::json&) {
    if (reply == "Yes") Exit_App();
    else backPressed = false;
}

void clsMain::Exit_App() {
    // The runtime has no system idle control to put back to normal.
    if (stage_) stage_->requestExit();
    else pb::trace("clsMain.Exit_App: no stage to end");
}

void clsMain::checkWordSounds() {
    App::Log("Checking for unused individual word sound files...");
    std::ostringstream xml;
    GlobalData::pagesXML.print(xml, "", pugi::format_raw);
    const std::string pageText = lower(Utils::filterString(xml.str()));
    for (const std::string& file : pb::Files::list(pb::Files::Root::App, "languages/en/sounds/words")) {
        // A name without a dot gives an empty word, which every text contains.
        const size_t dot = file.find('.');
        const std::string word = dot == std::string::npos ? std::string() : lower(file.substr(0, dot));
        // This is a plain substring search: cat.mp3 gives "cat", which also counts as found inside
        // "catch". A logged word is absent from the filtered text, while an unlogged one may be
        // just a part of a longer word.
        if (pageText.find(word) == std::string::npos) App::Log("Could not find word '" + word + "'");
    }
    App::Log("Done checking individual word files.");
}
