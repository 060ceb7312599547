// The menu base: background, music, read-to-me, help and more-apps buttons, language flags, texts.
#include "menus/ZND_MainMenu.h"

#include "asData/GlobalData.h"
#include "asData/clsGlobalConstants.h"
#include "asData/clsOptions.h"
#include "core/App.h"
#include "core/EntryObject.h"
#include "kit/Captcha.h"
#include "kit/DeviceInfo.h"
#include "kit/Utils.h"
#include "kit/clsSupport.h"
#include "menus/MenuArt.h"
#include "platform/DelayedCalls.h"
#include "platform/DisplayTween.h"
#include "platform/GlowFilter.h"

// Builds the main menu and carries out the reader's choices on it. The constructor starts loading
// the music and makes the buttons from Data; without gc there is no Data and no button, so later
// code tests for null. Flags and titles get their pictures only in updateText(), which has to run
// after construction and again after a language change. Read-to-me, help and more-apps taps pass
// choicesOpen() first. Answers that come later, from the music loader, the captcha or the fade,
// hold a weak copy of menuAlive_, which Destroy() drops before anything else.
ZND_MainMenu::ZND_MainMenu(const std::string& symbol, const std::string& scenePath, pb::BitmapDataPtr buttonImage,
                           std::shared_ptr<pb::Bitmap> glowImage, std::string musicFile)
    : ZND_BookPage(symbol, scenePath),
      MusicFile(musicFile.empty() ? DEFAULT_MUSIC : std::move(musicFile)),
      ButtonImage_ReadToMe(std::move(buttonImage)),
      AnimBitmap_ReadToMe(std::move(glowImage)) {
    if (scene_mc) {
        // A new Bitmap is made over the shared pixels, so the shared Bitmap itself is not moved
        // into this scene.
        if (auto bg = std::dynamic_pointer_cast<pb::DisplayObjectContainer>(scene_mc->getChildByName("Background")))
            if (auto shared = GlobalData::getBitmap("MainMenu_Background"))
                bg->addChild(pb::Bitmap::create(shared->bitmapData(), shared->smoothing()));
    }
    if (gc) Data = std::make_shared<clsMainMenuConstants>(*gc);
    setName("Main Menu");

    // The music loads now and plays only when the menu runs.
    musicLoader_ = std::make_shared<pb::LoaderQueue>();
    musicLoader_->add("music", pb::AssetLocation::parse(MusicFile), pb::LoaderQueue::Kind::Sound);
    std::weak_ptr<int> alive = menuAlive_;
    // A bare pointer, because a shared one stored in the queue's own callback would keep the queue
    // alive for good.
    pb::LoaderQueue* queue = musicLoader_.get();
    musicLoader_->onComplete = [this, alive, queue] {
        if (!alive.lock()) return;
        auto sound = queue->getSound("music");
        // Without this copy the reset below could destroy the queue, and this very callback with
        // it, while it still runs.
        auto keep = musicLoader_;  // released from its own completion
        musicLoader_.reset();
        // The menu goes on without music: cMusic stays null and its users test for that.
        if (!sound) App::Log("Main menu: music '" + MusicFile + "' could not be loaded.");
        else musicLoaded(sound);
    };
    musicLoader_->start();

    // The music is already loading at this point, so a menu without Data still gets it.
    if (!Data) return;
    auto highlighted = [](const pb::BitmapDataPtr& image) {
        return image ? clsSupport::CreateHighlightedImage(image, 0xFFFFFF, gc ? gc->button_Highlight : 0.35) : nullptr;
    };
    btnReadToMe = clsStandardButton::create(cMain, menuText("ReadToMe"), Data->ReadToMe_Button, ButtonImage_ReadToMe,
                                            highlighted(ButtonImage_ReadToMe),
                                            [this](pb::MouseEvent*) { readToMeChoice(); },
                                            {.bMobileMode = true, .Mirrored = Data->ReadToMe_Mirrored});
    btnReadToMe->setName("btnReadToMe");
    btnReadToMe->setX(Data->ReadToMe_Loc.x);
    btnReadToMe->setY(Data->ReadToMe_Loc.y);
    // Goes just below the topmost child: with 4 children the index is 3. An empty scene would give
    // -1, hence the lower bound of 0.
    if (scene_mc) scene_mc->addChildAt(btnReadToMe, std::max(0, scene_mc->numChildren() - 1));
    // A button placed in the scene under this name is raised to the top and makes the same choice
    // as btnReadToMe. If both were to fire, Mode_Selected stops the second call.
    if (auto editorButton = scene_mc ? scene_mc->getChildByName("read_to_me_btn") : nullptr) {
        scene_mc->setChildIndex(editorButton, scene_mc->numChildren() - 1);
        std::weak_ptr<void> owner = weak_from_this();
        editorButton->addEventListener(pb::MouseEvent::CLICK, [this](pb::Event&) { readToMeChoice(); },
                                       pb::listenerKey(this, 1), false, 0, owner);
    }

    auto help = GlobalData::getSheetBitmap("MainMenu_Help");
    btnHelp = clsStandardButton::create(cMain, menuText("Help"), Data->Help_Button, help, highlighted(help),
                                        [this](pb::MouseEvent*) { helpChoice(); }, {.bMobileMode = true});
    btnHelp->setName("btnHelp");
    btnHelp->setX(Data->Help_Loc.x);
    btnHelp->setY(Data->Help_Loc.y);
    addChild(btnHelp);

    btnNew = MenuArt::create(MenuArt::MAINMENU_FILE, "MoreAppsAnim");
    // The art may be missing; then btnNew and txtShop stay null and the menu has no more-apps
    // button.
    if (btnNew) {
        btnNew->stop();
        btnNew->setName("btnNew");
        // The label added below is a child, so taps on it have to count as taps on the button.
        btnNew->setMouseChildren(false);
        const pb::Point at = Data->moreAppsButtonPosition(btnNew->width());
        btnNew->setX(at.x);
        btnNew->setY(at.y);
        // Invisible until showMoreAppsButton() fades it in; moreAppsChoice() refuses taps until
        // the fade is complete.
        btnNew->setAlpha(0);
        if (std::string(PB_BUILD_MARKET) == "none") btnNew->setVisible(false);
        std::weak_ptr<void> owner = weak_from_this();
        btnNew->addEventListener(pb::MouseEvent::CLICK, [this](pb::Event&) { moreAppsChoice(); },
                                 pb::listenerKey(this, 2), false, 0, owner);
        txtShop = clsGradientDynamicText::create(cMain, menuText("Shop"), Data->Shop_Text);
        if (Data->Shop_Text) {
            txtShop->setX(Data->Shop_Text->offset.x);
            txtShop->setY(Data->Shop_Text->offset.y);
        }
        btnNew->addChild(txtShop);
        addChild(btnNew);
    }
    makeLanguageButtons();
}

// Covers a menu that is deleted without Destroy(), which otherwise has disposed of the loader
// already.
ZND_MainMenu::~ZND_MainMenu() {
    if (musicLoader_) musicLoader_->dispose();
}

// Each step is tested, so a missing application object, group or key, or a value that is not a
// string, gives an empty text and not an exception.
std::string ZND_MainMenu::menuText(const std::string& key) const {
    if (!cMain) return "";
    auto group = cMain->gStrings.find("MainMenu");
    if (group == cMain->gStrings.end() || !group->is_object()) return "";
    auto text = group->find(key);
    return text != group->end() && text->is_string() ? text->get<std::string>() : "";
}

// The music can arrive after the menu has started, when StartMusic() has already found cMusic null
// and done nothing. The last argument is true just in that case, and only if RestartMusic is set.
void ZND_MainMenu::musicLoaded(const std::shared_ptr<pb::Sound>& sound) {
    if (cMusic) cMusic->Destroy();
    cMusic = std::make_shared<clsMusic>(sound, App::musicVolume, isRunning() && RestartMusic);
}

// Mode_Selected closes the choices from the read-to-me tap until Reset(), so a second tap during
// the fade cannot turn the page twice.
bool ZND_MainMenu::choicesOpen() const {
    return isRunning() && !isPaused() && !Mode_Selected && !(cMain && cMain->Paused);
}

void ZND_MainMenu::StartMusic() {
    if (cMusic) cMusic->Start();
}

void ZND_MainMenu::makeLanguageButtons() {
    const auto& codes = GlobalData::languages;
    // With a single language there is nothing to choose, so no flags are made.
    if (codes.size() < 2 || !Data) return;
    for (size_t k = 0; k < codes.size(); ++k) {
        const std::string code = codes[k];
        auto flag = pb::Bitmap::create(GlobalData::getSheetBitmap("flag_" + code), true);
        auto button = pb::Sprite::create();
        button->setName(code);
        button->setMouseChildren(false);
        const pb::Point at = Data->languageButtonPosition(int(k));
        button->setX(at.x);
        button->setY(at.y);
        std::weak_ptr<void> owner = weak_from_this();
        button->addEventListener(pb::MouseEvent::CLICK, [this, code](pb::Event&) { languageClick(code); },
                                 pb::listenerKey(this, 10 + int(k)), false, 0, owner);
        addChild(button);
        // Both lists grow together in the order of GlobalData::languages; updateText() relies on
        // one index fitting all three. The flag is not yet a child of its button, which stays
        // empty until then.
        LanguageButtons.push_back(button);
        LanguageImages.push_back(flag);
    }
}

void ZND_MainMenu::updateText() {
    if (Data && btnHelp) {
        Data->applyHelpSpacing(GlobalData::localXML);
        btnHelp->setText(menuText("Help"));
    }
    if (txtShop) txtShop->setText(menuText("Shop"));
    pugi::xml_node titles = GlobalData::localXML.child("MainMenu");
    for (size_t t = 0; t < TitleImages.size(); ++t) {
        auto& holder = TitleImages[t];
        if (!holder) continue;
        // Takes away the picture of the previous language before the new one is added; without
        // this they would pile up.
        if (holder->numChildren() > 0) holder->removeChildAt(0);
        holder->setMouseEnabled(true);
        holder->setMouseChildren(true);
        // Picture names count from 1 and the XML index from 0: the first holder shows
        // MainMenu_Title1 and is placed by the Title with index 0.
        if (auto shared = GlobalData::getBitmap("MainMenu_Title" + std::to_string(t + 1)))
            holder->addChild(pb::Bitmap::create(shared->bitmapData(), shared->smoothing()));
        pugi::xml_node place = titles.find_child_by_attribute("Title", "index", std::to_string(t).c_str());
        // The present position is the default, so a title without coordinates in the XML stays
        // where it is.
        holder->setX(place.child("x").text().as_double(holder->x()));
        holder->setY(place.child("y").text().as_double(holder->y()));
    }
    for (size_t u = 0; u < LanguageButtons.size() && u < LanguageImages.size(); ++u) {
        auto& button = LanguageButtons[u];
        while (button->numChildren() > 0) button->removeChildAt(0);
        auto& flag = LanguageImages[u];
        // Only the current language's flag glows. The other flags have their filters cleared, as
        // one of them may have been current before.
        if (GlobalData::languages[u] == clsOptions::language)
            flag->setFilters({std::make_shared<pb::GlowFilter>(0xFFFF00, 1, 8, 8, 3, 2)});
        else
            flag->setFilters({});
        button->addChild(flag);
    }
}

void ZND_MainMenu::showMoreAppsButton(bool listLoaded, int appCount) {
    if (!btnNew) return;
    btnNew->setVisible(std::string(PB_BUILD_MARKET) != "none");
    // With an empty or unloaded list the alpha is left alone, so a button that was never faded in
    // stays invisible and, through moreAppsChoice(), dead to taps.
    if (listLoaded && appCount > 0) {
        pb::tweenTo(btnNew, 1, {{"alpha", 1}}, pb::TweenOptions(pb::Ease::Linear));
        return;
    }
    if (listLoaded) App::Log("No more apps to show");
    else App::Log("More apps list not loaded");
}

// Stores the choice, closes the menu to further choices and turns to the first page after
// MODE_FADE, with the glow fading in meanwhile if there is one.
void ZND_MainMenu::readToMeChoice() {
    if (!choicesOpen()) return;  // also while paused: the reader is answering a modal screen
    // When interactive mode was off, the pages are switched and the remembered page goes back to 0
    // before saving.
    if (!clsOptions::interactive) {
        clsOptions::lastPage = 0;
        clsOptions::interactive = true;
        if (cMain) cMain->useInteractivePages();
        clsOptions::Save();
    }
    AnimBitmap = AnimBitmap_ReadToMe;
    if (AnimBitmap && Data) {
        double x = Data->ReadToMe_Glow.x, y = Data->ReadToMe_Glow.y;
        // A scale of -1 flips the picture to the left of its x, so its width is added to bring it
        // back: at x 100 and width 60 it moves to 160 and covers 100 to 160.
        if (Data->ReadToMe_Mirrored) {
            AnimBitmap->setScaleX(-1);
            x += AnimBitmap->width();
        }
        // The anchor now becomes the centre. In the mirrored example x goes from 160 to 130, and
        // the picture covers 70 to 130 around 100.
        if (Data->ReadToMe_Centered) {
            x -= AnimBitmap->width() / 2;
            y -= AnimBitmap->height() / 2;
        }
        AnimBitmap->setX(x);
        AnimBitmap->setY(y);
    }
    FadeOutText = btnReadToMe;
    if (AltImage_ReadToMe && btnReadToMe && Data)
        btnReadToMe->UpdateImages(AltImage_ReadToMe, AltImage_ReadToMe, true, Data->ReadToMe_Mirrored, Data->ReadToMe_OpenOffset);
    clsOptions::readToMe = true;
    clsOptions::Save();
    if (cMain) cMain->playMode = int(MODE_READ_TO_ME);
    // Set before the fade starts, not at its end, so that taps during the wait are refused.
    Mode_Selected = true;
    GlobalData::playSound("MainMenu_Mode_Select");
    EntryObject* main = cMain;
    std::weak_ptr<int> alive = menuAlive_;
    // Shared by both routes below. The token is tested before any member is used, since the menu
    // may have been destroyed during the wait.
    auto done = [this, alive, main] {
        if (!alive.lock()) return;
        if (AnimBitmap) AnimBitmap->setAlpha(1);
        // Lets go of this reference only; AnimBitmap_ReadToMe still holds the picture for the next
        // time.
        AnimBitmap.reset();
        if (main) main->NextPage(0);
    };
    if (!AnimBitmap) {
        // Without the glow picture the same two seconds still pace the turn.
        pb::DelayedCalls::callGuarded(MODE_FADE, menuAlive_, done, pb::CallKey(this, "modeFade"));
        return;
    }
    // The tween starts from the present value, so the glow must be made transparent first.
    AnimBitmap->setAlpha(0);
    pb::tweenTo(AnimBitmap, MODE_FADE, {{"alpha", 1}}, pb::TweenOptions(pb::Ease::Linear).withOnComplete(done));
}

void ZND_MainMenu::helpChoice() {
    if (!choicesOpen()) return;
    // The captcha is answered later, perhaps after Destroy(); the expired token then turns the
    // answer into nothing.
    std::weak_ptr<int> alive = menuAlive_;
    Captcha::Show([this, alive](bool passed, bool cancelled) {
        if (alive.lock()) Help_Captcha_Return(passed, cancelled);
    });
}

// The sound plays for any answer, but only a passed captcha opens the help. A cancelled one is
// treated like a failed one.
void ZND_MainMenu::Help_Captcha_Return(bool passed, bool) {
    GlobalData::playSound("Button_Generic");
    if (passed && cMain) cMain->ShowHelp();
}

void ZND_MainMenu::moreAppsChoice() {
    // A button not yet faded in is no button: an invisible spot opens nothing.
    if (!choicesOpen() || !btnNew || btnNew->alpha() < 1 || !btnNew->visible()) return;
    // Only iOS asks the captcha first; other platforms go straight on as if it had been passed.
    if (DeviceInfo::platform == DeviceInfo::PLATFORM_IOS) {
        std::weak_ptr<int> alive = menuAlive_;
        Captcha::Show([this, alive](bool passed, bool cancelled) {
            if (alive.lock()) MoreApps_Captcha_Return(passed, cancelled);
        });
        return;
    }
    MoreApps_Captcha_Return(true, false);
}

void ZND_MainMenu::MoreApps_Captcha_Return(bool passed, bool) {
    GlobalData::playSound("Button_Generic");
    if (passed && cMain) cMain->showMoreApps();
}

void ZND_MainMenu::languageClick(const std::string& code) {
    App::Log("Clicked language '" + code + "'");
    // A tap on the flag of the current language is logged and changes nothing.
    if (code != clsOptions::language && cMain) cMain->setLanguage(code);
}

void ZND_MainMenu::Stop() {
    // Asked before the base class stops, so a repeated Stop() does not stop the page or the music
    // again.
    if (!isRunning()) return;
    ZND_BookPage::Stop();
    if (cMusic) cMusic->Stop();
}

// Undoes what the read-to-me choice left behind: the choices open again, the button gets its first
// image back without the offset, and the glow is hidden and transparent.
void ZND_MainMenu::Reset() {
    Mode_Selected = false;
    if (btnReadToMe && Data) {
        btnReadToMe->UpdateImages(ButtonImage_ReadToMe, ButtonImage_ReadToMe, false, Data->ReadToMe_Mirrored, pb::Point{0, 0});
        btnReadToMe->setRotation(0);
    }
    if (AnimBitmap_ReadToMe) {
        AnimBitmap_ReadToMe->setVisible(false);
        AnimBitmap_ReadToMe->setAlpha(0);
    }
}

void ZND_MainMenu::Destroy() {
    // Comes first, so that a pending music load, captcha answer or page turn finds the token
    // expired before the members are released.
    menuAlive_.reset();
    ZND_BookPage::Destroy();
    if (cMusic) cMusic->Destroy();
    cMusic.reset();
    if (musicLoader_) {
        // Disposed of explicitly, so that a load still under way is given up along with the menu.
        musicLoader_->dispose();
        musicLoader_.reset();
    }
    while (numChildren() > 0) removeChildAt(0);
    setFilters({});
    if (auto* p = parent()) p->removeChild(this);
    setX(0);
    setY(0);
    setScaleX(1);
    setScaleY(1);
    setRotation(0);
    // The loop goes over the addresses of the members, so that the reset clears the members
    // themselves and not copies of them.
    for (auto* button : {&btnReadToMe, &btnHelp, &FadeOutText}) {
        if (*button) (*button)->destroy();
        button->reset();
    }
    // Released after the buttons, which were created from its settings.
    if (Data) Data->destroy();
    Data.reset();
}
