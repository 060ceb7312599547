// The thumbnail menus' shared part: panel, slides open and shut, thumbnail buttons and captions.
#include "menus/ZND_ScrollingMenu.h"

#include "menus/MenuArt.h"
#include "platform/Bitmap.h"
#include "platform/DisplayTween.h"
#include "asData/clsGlobalConstants.h"
#include "core/App.h"
#include "asData/GlobalData.h"
#include "core/EntryObject.h"

namespace {
// Gives a new bitmap on every call, so each menu can place its own copy while the pixels stay
// shared. Null when the name has no loaded picture or the picture has no pixels; callers test for
// that and go on without it.
std::shared_ptr<pb::Bitmap> pictureOf(const std::string& name) {
    // The loaded picture's pixels themselves: nothing is copied, and the menus keep them after
    // the shell drops its own lookup entries.
    auto shared = GlobalData::getBitmap(name);
    if (!shared || !shared->bitmapData()) return nullptr;
    return pb::Bitmap::create(shared->bitmapData(), shared->smoothing());
}
}  // namespace

ZND_ScrollingMenu::ZND_ScrollingMenu(int type, ClickCallback callback, EntryObject* main, const std::string& symbol)
    : ScrollingMenu(type, std::move(callback)), cMain(main) {
    setName(symbol);
    MenuArt::adopt(*this, MenuArt::NAVBAR_FILE, symbol);
    if (auto panel = pictureOf("Navbar_SliderBackground")) {
        if (auto bg = getChildByName("bg_mc")) {
            panel->setX(bg->x());
            panel->setY(bg->y());
        }
        // Index 0 puts the panel beneath the art adopted just before. Without a bg_mc the panel
        // keeps its default position.
        addChildAt(panel, 0);
    }
    setVisible(false);
}

// Own buttons have to exist before the base version runs, since that one collects them. The flag
// test keeps Init() from running a second time when it has already been done.
void ZND_ScrollingMenu::InitializeButtons() {
    if (!initialized_) Init();
    makeButtons();
    ScrollingMenu::InitializeButtons();
}

// The name "button_<number>" is the key by which slot() and updateText() find the button again.
// With the header's grid, button 2 belongs at x = 75 + 150 * 2 = 375. Does nothing without a
// menu_mc.
void ZND_ScrollingMenu::addButton(const std::string& icon, const std::string& text, int number, double x, bool greyed) {
    if (!menu_mc) return;
    auto button = pb::Sprite::create();
    button->setName("button_" + std::to_string(number));
    button->setX(x);
    button->setY(BUTTON_Y);
    auto thumb = pictureOf(icon);
    if (thumb) {
        thumb->setX(THUMB_X);
        thumb->setY(THUMB_Y);
        button->addChild(thumb);
    }
    auto style = cMain && cMain->gc ? cMain->gc->navbar_PopupText : nullptr;
    auto label = clsGradientDynamicText::create(cMain, text, style);
    label->setName("text");
    label->setX(TEXT_X);
    label->setY(TEXT_Y);
    button->addChild(label);
    linkCaption(number, label);
    // Added last so that it covers both thumbnail and caption. Every button gets one when the art
    // supplies it, greyed or not; only its visibility differs.
    if (auto fade = MenuArt::create(MenuArt::NAVBAR_FILE, "IconGray")) {
        fade->setName("fade");
        fade->setX(THUMB_X);
        fade->setY(THUMB_Y);
        if (thumb) {
            fade->setWidth(thumb->width() + 1);
            fade->setHeight(thumb->height());
        }
        fade->setVisible(greyed);
        button->addChild(fade);
    }
    menu_mc->addChild(button);
}

void ZND_ScrollingMenu::linkCaption(int number, std::shared_ptr<clsGradientDynamicText> text) {
    captions_[number] = std::move(text);
}

// Looks up with find() because operator[] would insert an empty entry, which a const method cannot
// do.
std::shared_ptr<clsGradientDynamicText> ZND_ScrollingMenu::caption(int number) const {
    auto it = captions_.find(number);
    return it == captions_.end() ? nullptr : it->second;
}

// Needs both the button in menu_mc and a linked caption, so a number that was skipped when the
// menu was filled is refused without harm.
bool ZND_ScrollingMenu::updateText(int number, const std::string& text) {
    if (!menu_mc || !menu_mc->getChildByName("button_" + std::to_string(number))) return false;
    auto label = caption(number);
    if (!label) return false;
    label->setText(text);
    return true;
}

std::shared_ptr<pb::DisplayObjectContainer> ZND_ScrollingMenu::slot(int number) const {
    if (!menu_mc || number < 0) return nullptr;
    return std::dynamic_pointer_cast<pb::DisplayObjectContainer>(menu_mc->getChildByName("button_" + std::to_string(number)));
}

// Only a missing slot counts as failure. Without an icon_mc or a loaded picture the slot still
// gets its caption, is shown and returns true; clsArcadeMenu enters the game in its page list on
// that result.
bool ZND_ScrollingMenu::fillSlot(int number, const std::string& picture, const std::string& text, const char* captionName,
                                 const std::string& what) {
    auto target = slot(number);
    if (!target) {
        App::Log(name() + ": no slot " + std::to_string(number) + " for " + what + "; it is left out.");
        return false;
    }
    if (auto holder = std::dynamic_pointer_cast<pb::DisplayObjectContainer>(target->getChildByName("icon_mc"))) {
        if (auto thumb = pictureOf(picture)) holder->addChild(thumb);
    }
    auto style = cMain && cMain->gc ? cMain->gc->navbar_PopupText : nullptr;
    auto label = clsGradientDynamicText::create(cMain, text, style);
    label->setName(captionName);
    label->setX(TEXT_X);
    label->setY(TEXT_Y);
    target->addChild(label);
    linkCaption(number, label);
    target->setVisible(true);
    return true;
}

void ZND_ScrollingMenu::slide(double to, double seconds, bool opening) {
    pb::killTweensOf(this, {"y"});  // a new slide cuts off the running one
    // The tween may finish after the menu is gone, so the callback touches `this` only once the
    // weak pointer still locks.
    std::weak_ptr<pb::DisplayObject> weak = weak_from_this();
    auto done = [this, weak, opening] {
        if (!weak.lock()) return;
        if (opening) {
            Opened = true;
            Start();  // input only from now on
        } else {
            Closed = true;
            Closing = false;
            setVisible(false);
            Stop();
        }
    };
    // Already at the target, or no distance to travel: jump there and run the same ending as a
    // finished tween.
    if (seconds <= 0) {
        setY(to);
        done();
        return;
    }
    pb::tweenTo(shared_from_this(), seconds, {{"y", to}}, pb::TweenOptions(pb::Ease::SineInOut).withOnComplete(done));
}

// The time shrinks with the distance left, keeping the speed even. With OpenY 100, CloseY 300 and
// y at 150, opening takes 0.75 * 50 / 200 = 0.1875 s. Calling it during a closing slide turns the
// menu round from where it stands.
void ZND_ScrollingMenu::Open() {
    if (Opened) return;
    Closed = false;
    Closing = false;
    setVisible(true);
    const double span = CloseY - OpenY;
    slide(OpenY, span != 0 ? OpenTime * (y() - OpenY) / span : 0, true);
}

// Mirror of Open(): from y 150 in the same example, 0.75 * 150 / 200 = 0.5625 s. Closed is set
// only at the end of the slide, Closing at once.
void ZND_ScrollingMenu::Close() {
    if (Closed) return;
    Opened = false;
    Closing = true;
    const double span = CloseY - OpenY;
    slide(CloseY, span != 0 ? OpenTime * (CloseY - y()) / span : 0, false);
}
