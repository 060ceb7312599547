// The book's main menu: characters, title and editor buttons on the menu base.
#include "menus/clsMainMenu.h"

#include <exception>

#include "anim/Wobbler.h"
#include "asData/GlobalData.h"
#include "core/App.h"
#include "core/EntryObject.h"
#include "menus/MenuArt.h"
#include "menus/MoreApps.h"
#include "platform/DelayedCalls.h"
#include "platform/DisplayTween.h"

namespace {
constexpr int kPressTag = 20;

std::shared_ptr<pb::Bitmap> pictureOf(const std::string& name) {
    auto shared = GlobalData::getBitmap(name);
    return shared ? pb::Bitmap::create(shared->bitmapData(), shared->smoothing()) : nullptr;
}

std::string errorText(std::exception_ptr error) {
    try {
        if (error) std::rethrow_exception(error);
    } catch (const std::exception& e) {
        return e.what();
    } catch (...) {
    }
    return "unknown error";
}
}  // namespace

clsMainMenu::clsMainMenu()
    : ZND_MainMenu("MainMenu", MenuArt::MAINMENU_FILE, GlobalData::getBitmapData("MainMenu_StarOffRTM"),
                   pictureOf("MainMenu_StarOnRTM")) {
    try {
        if (!scene_mc) return;
        auto container = [this](const char* name) {
            return std::dynamic_pointer_cast<pb::DisplayObjectContainer>(scene_mc->getChildByName(name));
        };
        if (auto title = container("logo_zindle_mc")) TitleImages.push_back(title);
        if (auto hit = scene_mc->getChildByName("logo_zindles_hit")) hitAreas.push_back(hit);
        // The five characters, each wobbling on its hit area, with no sounds of their own; appended
        // in this order, so they start in the reverse one.
        struct Character {
            const char *holder, *picture, *hit;
        };
        const Character characters[] = {{"Zindle_Mc", "MainMenu_Zindle", "Zindle_hit"},
                                        {"Crew_1", "Crew_1", "Crew_1_HIT"},
                                        {"Crew_2", "Crew_2", "Crew_2_HIT"},
                                        {"Crew_3", "Crew_3", "Crew_3_HIT"},
                                        {"Crew_4", "Crew_4", "Crew_4_HIT"}};
        for (const auto& ch : characters) {
            auto c = container(ch.holder);
            if (!c) continue;
            if (auto p = pictureOf(ch.picture)) c->addChild(p);
            if (auto hit = scene_mc->getChildByName(ch.hit)) controls.push_back(std::make_shared<Wobbler>(hit, c));
        }
        // The editor buttons are the targets of presses on any of their parts.
        for (const char* name : {"download_btn", "read_to_me_btn"})
            if (auto button = container(name)) button->setMouseChildren(false);
        updateText();
    } catch (...) {
        App::Log("Error in clsMainMenu(): " + errorText(std::current_exception()) + " ");
    }
}

clsMainMenu::~clsMainMenu() { removePressHandler(); }

void clsMainMenu::removePressHandler() {
    if (cMain && EntryObject::Main == cMain) cMain->removeStageMouseDown(pb::listenerKey(this, kPressTag));
}

void clsMainMenu::Start() {
    ZND_BookPage::Start();
    if (RestartMusic && cMusic) {
        cMusic->Stop();
        cMusic->Start();
    }
    RestartMusic = true;
    // A list fetched while the menu did not exist yet (the first start's load) brings the
    // new-apps button in with this later check.
    const pb::CallKey check(this, "moreAppsCheck");
    pb::DelayedCalls::cancel(check);
    pb::DelayedCalls::callGuarded(1, menuAlive_, [] { MoreApps::checkMoreApps(); }, check);
    if (cMain) cMain->addStageMouseDown(pb::listenerKey(this, kPressTag), [this](pb::MouseEvent& e) { P12onDown(e); });
}

void clsMainMenu::Reset() {
    ZND_MainMenu::Reset();
    removePressHandler();
}

void clsMainMenu::Destroy() {
    ZND_MainMenu::Destroy();
    removePressHandler();
}

void clsMainMenu::P12onDown(pb::MouseEvent& event) {
    // Only while the menu takes choices: not behind a modal screen, nor once reading has begun.
    if (!choicesOpen()) return;
    auto* target = dynamic_cast<pb::DisplayObject*>(event.target());
    if (!target) return;
    if (target->name() == "download_btn") {
        // The upsell page wherever the current order has it (the picture book has none).
        const auto& order = cMain ? cMain->pageOrder() : std::vector<std::string>{};
        for (size_t i = 0; i < order.size(); ++i) {
            if (cMain->pageClassName(order[i]) == "Freemium") {
                cMain->NextPage(int32_t(i));
                return;
            }
        }
        App::Log("Main menu: the page order has no upsell page; the download button opens nothing.");
    } else if (target->name() == "read_to_me_btn") {
        if (auto glow = scene_mc ? scene_mc->getChildByName("MenuGlow") : nullptr)
            pb::tweenTo(glow, 1.2, {{"alpha", 1}}, pb::TweenOptions(pb::Ease::QuadOut));
    }
}
