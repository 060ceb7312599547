// The more-apps screen: header, featured cell and two columns of cells in a vertical scrolling
// menu over a dimmed app; cells and logo lead out of the app behind the parental age gate.
#include <algorithm>
#include <cmath>

#include "asData/GlobalData.h"
#include "asData/clsGlobalConstants.h"
#include "asData/clsMsgboxDefaults.h"
#include "asData/clsOptions.h"
#include "core/App.h"
#include "core/EntryObject.h"
#include "kit/Captcha.h"
#include "kit/DeviceInfo.h"
#include "kit/Utils.h"
#include "kit/clsSupport.h"
#include "menus/MoreApps.h"
#include "platform/Bitmap.h"
#include "platform/UrlOpener.h"

// Builds the screen around a copy of the list, then loads in two stages, the screen pictures first
// and the icons from app storage second; the cells are laid out and the screen becomes modal after
// both. Hide may cut in at any stage: it sets hidden_, which the loader callbacks test before
// going on. Taps arrive from the scrolling menu as cell numbers and, like the logo, pass through
// behindGate to an answer method. An instance must be owned by a shared_ptr, because the callbacks
// guard themselves with a weak pointer to it and Hide takes a shared one.
std::string MoreApps::MakerSite = "https://www.example.org/";

namespace {
// A missing element reads as an empty string, since pugixml's null nodes can be queried like real
// ones.
std::string listText(const pugi::xml_node& list, const char* name) { return list.child(name).text().get(); }

// One black pixel stretched to the rectangle, so a large flat area needs no large bitmap. Serves
// as the dimmer and as the menu's mask.
pb::SpritePtr stretchedPixel(double x, double y, double width, double height) {
    auto sprite = pb::Sprite::create();
    sprite->addChild(pb::Bitmap::create(pb::BitmapData::create(1, 1, false, 0xFF000000)));
    sprite->setX(x);
    sprite->setY(y);
    sprite->setWidth(width);
    sprite->setHeight(height);
    return sprite;
}
}  // namespace

// Ask before creating a screen: buildCells takes the first entry as the featured cell, so the list
// must hold at least one app.
bool MoreApps::canShow() { return moreAppsLoaded && !apps.empty() && bool(moreAppsXML); }

MoreApps::MoreApps() {
    setName("MoreApps");
    cMain = EntryObject::Main;
    // Without an entry object the styles and button pictures below are passed as null, and
    // iconsLoaded stops before putting the screen on show.
    if (cMain) {
        gc = cMain->gc;
        gStrings = cMain->gStrings;
    }
    // The screen shows the list as it was when it opened: a check finishing meanwhile rebuilds
    // `apps`, and a tap must still find the app whose cell it was.
    shownApps_ = apps;
    // Copied as strings for the same reason: moreAppsXML is shared and a rebuild replaces it,
    // while title_ is not used until the cells are built.
    headerTop_ = listText(moreAppsXML, "HeaderTop");
    headerBottom_ = listText(moreAppsXML, "HeaderBottom");
    title_ = listText(moreAppsXML, "Title");
    if (gc) MsgboxInfo = gc->messages_Mainmenu_Info;

    // The dimmer falls back to 0.25 both when there are no message box defaults and when their
    // value is NaN.
    const double dim = gc && gc->msgboxDefaults ? gc->msgboxDefaults->backgroundAlpha : 0.25;
    MouseIntercept = stretchedPixel(EntryObject::APP_X, EntryObject::APP_Y, EntryObject::APP_WIDTH,
                                    EntryObject::APP_HEIGHT);
    MouseIntercept->setAlpha(std::isnan(dim) ? 0.25 : dim);
    addChild(MouseIntercept);
    Header = pb::Sprite::create();
    addChild(Header);

    const auto settings = MsgboxInfo ? MsgboxInfo->cancel_Settings : nullptr;
    // Invisible, but it takes presses through its picture and hit area.
    logoPicture_ = pb::BitmapData::create(int(LOGO_WIDTH), int(LOGO_HEIGHT), false, 0xFF000000);
    LogoButton = clsStandardButton::create(cMain, "", settings, logoPicture_, logoPicture_, [this](pb::MouseEvent*) {
        onLogo();
    });
    LogoButton->setName("LogoButton");
    LogoButton->setX(LOGO_BUTTON.x);
    LogoButton->setY(LOGO_BUTTON.y);
    LogoButton->setAlpha(0);
    addChild(LogoButton);

    auto headerLine = [&](const std::string& text, const clsTextDataPtr& style, pb::Point at) {
        auto line = clsGradientDynamicText::create(cMain, text, style);
        line->setX(at.x);
        line->setY(at.y);
        addChild(line);
        return line;
    };
    txtHeaderTop = headerLine(headerTop_, gc ? gc->moreApps_HeaderTop : nullptr, HEADER_TOP);
    txtHeaderBottom = headerLine(headerBottom_, gc ? gc->moreApps_HeaderBottom : nullptr, HEADER_BOTTOM);

    Mask = stretchedPixel(0, 0, MASK_WIDTH, MASK_HEIGHT);
    Mask->setName("mask_mc");
    menu = std::make_shared<ScrollingMenu>(0, [this](int index) { onMenuTap(index); });
    menu->setName("menu");
    menu->horizontal = false;
    // With two columns the button numbers do not step evenly along the list, so there is no single
    // cell size to snap to. Free mode limits the scroll by the measured height of list and window
    // instead.
    menu->snapToCells = false;
    Background = pb::Sprite::create();
    // Background is a child of the menu, not of menu_mc, so it stays still while the list moves
    // over it.
    menu->addChild(Background);
    menu->setX(MENU_BAR.x);
    menu->setY(MENU_BAR.y);
    menu->addChild(Mask);
    menu->mask_mc = Mask;
    addChild(menu);
    auto list = pb::Sprite::create();
    list->setName("menu_mc");
    menu->menu_mc = list;
    menu->addChild(list);
    TopButtonImage = pb::Sprite::create();

    CancelButton = clsStandardButton::create(
        cMain, "", settings, MsgboxInfo ? MsgboxInfo->cancel_bitmapData_s : nullptr,
        MsgboxInfo ? MsgboxInfo->cancel_bitmapData_h : nullptr, [this](pb::MouseEvent*) { onClose(); },
        {.bMobileMode = true});
    CancelButton->setName("CancelButton");
    CancelButton->setX(CANCEL_BUTTON.x);
    CancelButton->setY(CANCEL_BUTTON.y);
    CancelButton->setAlpha(0);
    addChild(CancelButton);
}

// Covers a screen dropped without Hide; after Hide both pointers are already empty.
MoreApps::~MoreApps() {
    for (auto* loader : {&picturesLoader_, &iconsLoader_})
        if (*loader) (*loader)->dispose();
}

void MoreApps::Show() {
    // picturesLoader_ doubles as the mark that loading has begun, so a second call does not load
    // twice. Hide empties it again, and from then on hidden_ blocks a restart.
    if (hidden_ || picturesLoader_) return;
    picturesLoader_ = std::make_shared<pb::LoaderQueue>();
    pugi::xml_node settings = GlobalData::appXML.child("MoreApps");
    for (const char* name : {"Background", "Header", "TopButton"}) {
        const std::string path = "_data/" + std::string(settings.child(name).text().get());
        picturesLoader_->add(name, pb::AssetLocation::parse(path), pb::LoaderQueue::Kind::Image);
    }
    // The callback may run after the screen is gone, so the weak pointer is tested before hidden_
    // or any other member is touched.
    std::weak_ptr<void> weak = weak_from_this();
    picturesLoader_->onComplete = [this, weak] {
        if (!weak.expired() && !hidden_) picturesLoaded();
    };
    picturesLoader_->start();
}

// Second stage of Show. Background and Header already have their places in the display order, so
// the pictures are just added to them; TopButtonImage waits until cell 0 takes it in.
void MoreApps::picturesLoaded() {
    // A picture that failed leaves its place empty; the screen still shows.
    const std::pair<const char*, pb::SpritePtr*> holders[] = {
        {"Background", &Background}, {"Header", &Header}, {"TopButton", &TopButtonImage}};
    for (auto& [name, holder] : holders)
        if (auto picture = picturesLoader_->getBitmap(name)) (*holder)->addChild(pb::Bitmap::create(picture));

    iconsLoader_ = std::make_shared<pb::LoaderQueue>();
    iconsLoader_->quietFailures = true;  // a missing icon is reported below, in the screen's words
    for (size_t i = 0; i < shownApps_.size(); ++i)
        iconsLoader_->add(std::to_string(i), pb::LoaderQueue::Source::Storage, shownApps_[i].fileName,
                          pb::LoaderQueue::Kind::Image);
    std::weak_ptr<void> weak = weak_from_this();
    iconsLoader_->onComplete = [this, weak] {
        if (!weak.expired() && !hidden_) iconsLoaded();
    };
    iconsLoader_->start();
}

void MoreApps::iconsLoaded() {
    // Icons go to their entries by place in the list, so an SKU listed twice cannot leave one
    // of its cells without a picture.
    bool missing = false;
    for (size_t i = 0; i < shownApps_.size(); ++i) {
        auto picture = iconsLoader_->getBitmap(std::to_string(i));
        if (!picture) {
            App::Log("Something is wrong... the bitmap is null!");
            missing = true;
            break;
        }
        shownApps_[i].bitmap = pb::Bitmap::create(picture, true);
        // The shared list may have been rebuilt since the screen opened. Comparing the file name
        // as well as the SKU keeps an old icon off an entry that now names another one.
        if (AppInfo* entry = getApp(shownApps_[i].sku); entry && entry->fileName == shownApps_[i].fileName)
            entry->bitmap = shownApps_[i].bitmap;
    }
    if (missing) {
        App::Log("Empty icon image file found, re-downloading...");
        // With the file gone, buildFromStored fails for this language until a list has been stored
        // again, so the same bad icon is not met on the next build.
        Utils::deleteFile(listFile(clsOptions::language));
        Hide();
        if (hideButton) hideButton();
        checkMoreApps(true);
        return;
    }
    buildCells();
    if (!cMain) return;
    auto self = shared_from_this();
    // The order matters: the menu measures the cells, so they must exist by now, and Start may
    // need the stage to listen for releases, so the screen is added first. shown_ comes last
    // because taps and logo presses are ignored until it is set.
    menu->InitializeButtons();
    cMain->pushModal(self);
    cMain->addChild(self);
    menu->Start();
    shown_ = true;
}

std::shared_ptr<pb::Sprite> MoreApps::cell(int index, const AppInfo& app) {
    auto clip = pb::Sprite::create();
    // The name is the contract with ScrollingMenu::buttonNumber, which turns "button_3" back into
    // 3, the index onMenuTap looks up.
    clip->setName("button_" + std::to_string(index));
    auto place = [&](const pb::DisplayObjectPtr& child, pb::Point at) {
        child->setX(at.x);
        child->setY(at.y);
        clip->addChild(child);
    };
    if (index == 0) {
        clip->addChild(TopButtonImage);
        if (app.bitmap) place(app.bitmap, TOP_ICON);
        auto title = clsGradientDynamicText::create(cMain, title_, gc ? gc->moreApps_TopTitle : nullptr);
        place(title, TOP_TITLE);
        auto name = clsGradientDynamicText::create(cMain, app.name, gc ? gc->moreApps_TopApp : nullptr, true);
        place(name, TOP_APP);
        // Kept so that Hide can destroy the texts; the cells themselves are not stored.
        texts_.push_back(title);
        texts_.push_back(name);
        return clip;
    }
    if (cellPicture_) clip->addChild(pb::Bitmap::create(cellPicture_));
    if (app.bitmap) place(app.bitmap, BUTTON_ICON);
    auto name = clsGradientDynamicText::create(cMain, app.name, gc ? gc->moreApps_ButtonText : nullptr, true);
    place(name, BUTTON_TEXT);
    texts_.push_back(name);
    return clip;
}

// Cell 0 spans the top and the rest fill rows of two, odd numbers left and even ones right. With a
// featured cell 300 high and a button picture 100 high, cells 3 and 4 are in row 1 at y = 300 +
// 100 + 2 * 6 = 412.
void MoreApps::buildCells() {
    auto list = menu->menu_mc;
    auto top = cell(0, shownApps_[0]);
    list->addChild(top);
    const double h0 = top->height();
    // Must be set before the loop, because cell() draws it behind each cell but the first. Without
    // it hb is 0 and the rows are only BUTTON_SPACING apart.
    cellPicture_ = GlobalData::getSheetBitmap("MoreApps_Button");
    const double hb = cellPicture_ ? cellPicture_->height() : 0;
    for (size_t i = 1; i < shownApps_.size(); ++i) {
        auto c = cell(int(i), shownApps_[i]);
        const int row = int(i - 1) / 2;
        c->setX(i % 2 == 1 ? BUTTON_LEFT_X : BUTTON_RIGHT_X);
        c->setY(h0 + row * hb + (row + 1) * BUTTON_SPACING);
        list->addChild(c);
    }
}

void MoreApps::behindGate(void (MoreApps::*answer)(bool passed, bool cancelled)) {
    // iOS builds take the answer as passed without a gate; elsewhere the age gate asks first.
    if (DeviceInfo::platform == DeviceInfo::PLATFORM_IOS) {
        (this->*answer)(true, false);
        return;
    }
    // The gate can answer long after the tap. A destroyed screen is caught by the weak pointer, a
    // hidden one by the null cMain that both answer methods test.
    std::weak_ptr<void> weak = weak_from_this();
    Captcha::Show([this, weak, answer](bool passed, bool cancelled) {
        if (!weak.expired()) (this->*answer)(passed, cancelled);
    });
}

void MoreApps::onMenuTap(int index) {
    // Drops the menu's -1 reports and anything that comes before the screen is shown or after it
    // is hidden.
    if (index < 0 || !shown_ || hidden_ || index >= int(shownApps_.size())) return;
    // Stored before the gate opens, since the answer carries only its two flags, and on iOS it
    // runs inside the next call.
    targetAppID = shownApps_[size_t(index)].id;
    behindGate(&MoreApps::App_Captcha_Return);
}

// Three outcomes: cancelled leaves the screen open, passed opens the store page, and a wrong
// answer asks the entry object to hide the screen.
void MoreApps::App_Captcha_Return(bool passed, bool cancelled) {
    GlobalData::playSound("Button_Generic");
    if (cancelled || !cMain) return;
    if (passed) cMain->openStorePage(targetAppID);
    else cMain->hideMoreApps();
}

void MoreApps::onLogo() {
    if (shown_ && !hidden_) behindGate(&MoreApps::Logo_Captcha_Return);
}

void MoreApps::Logo_Captcha_Return(bool passed, bool cancelled) {
    if (cancelled || !cMain) return;
    if (passed) pb::UrlOpener::open(MakerSite);
    else cMain->hideMoreApps();
}

void MoreApps::onClose() {
    if (cMain) cMain->hideMoreApps();
}

void MoreApps::Hide() {
    if (hidden_) return;
    // Set before anything is released, so a repeated call or a late loader callback finds the
    // screen already done with.
    hidden_ = true;
    shown_ = false;
    auto self = shared_from_this();  // the entry object lets go of this screen below
    for (auto* loader : {&picturesLoader_, &iconsLoader_}) {
        if (*loader) (*loader)->dispose();  // frees the pictures and icons they loaded
        loader->reset();
    }
    if (menu) menu->Destroy();
    for (auto* button : {&LogoButton, &CancelButton})
        if (*button) (*button)->destroy();
    for (auto& text : texts_) text->destroy();
    texts_.clear();
    for (auto* text : {&txtHeaderTop, &txtHeaderBottom})
        if (*text) (*text)->destroy();
    for (auto* picture : {&logoPicture_, &cellPicture_}) {
        if (*picture) (*picture)->dispose();
        picture->reset();
    }
    for (auto& app : shownApps_) app.bitmap.reset();
    // The icon data went with iconsLoader_ above. iconsLoaded had put the same bitmaps into the
    // shared list, so they are dropped there too, or its entries would keep disposed pictures.
    for (auto& app : apps) app.bitmap.reset();
    if (cMain) {
        const auto& modal = cMain->Modal;
        // The screen may be hidden before it was ever pushed, as when an icon is missing, so it is
        // popped and removed only where it is really found.
        if (std::find(modal.begin(), modal.end(), self) != modal.end()) cMain->popModal(this);
        if (parent() == cMain) cMain->removeChild(this);
    }
    // Cleared last, as the steps above still need it; from here on the null pointer tells the
    // answer methods to do nothing.
    cMain = nullptr;
    gc.reset();
    gStrings = nlohmann::json();
}
