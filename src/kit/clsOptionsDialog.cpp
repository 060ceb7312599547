// The options dialog: building on the loaded background, slider tracking, check box, closing,
// and the hidden tap sequences of its labels.
#include "kit/clsOptionsDialog.h"

#include <cmath>

#include "asData/GlobalData.h"
#include "asData/clsOptions.h"
#include "core/App.h"
#include "core/EntryObject.h"
#include "core/MemoryTracker.h"
#include "kit/Console.h"
#include "kit/SequenceTracker.h"
#include "kit/Utils.h"
#include "kit/clsSupport.h"
#include "platform/Bitmap.h"
#include "platform/Stage.h"

namespace {
// Listener tags of this dialog's handlers.
enum Tag { kMusicThumb = 1, kSoundsThumb, kVoiceThumb, kMusicLabel, kSoundsLabel, kVoiceLabel };

// Each level is checked before it is read, because operator[] on a constant json must not be given
// a missing key. Whatever is absent or not a string gives "".
std::string optionsText(const nlohmann::json& strings, const char* key) {
    if (!strings.is_object() || !strings.contains("OptionsDialog")) return {};
    const auto& group = strings["OptionsDialog"];
    if (!group.is_object() || !group.contains(key) || !group[key].is_string()) return {};
    return group[key].get<std::string>();
}
}  // namespace

// Without an entry object gc stays empty too, and build() then returns without showing anything.
clsOptionsDialog::clsOptionsDialog(EntryObject* main) : cMain(main) {
    if (cMain) {
        gc = cMain->gc;
        gStrings = cMain->gStrings;
    }
    setName("clsOptionsDialog");
}

// Matters for a dialog that is dropped without destroy(), which otherwise has already disposed of
// the loader and cleared the pointer.
clsOptionsDialog::~clsOptionsDialog() {
    if (BackgroundLoader) BackgroundLoader->dispose();
}

void clsOptionsDialog::Show() {
    // A second call while the picture loads, or once the dialog is built, does nothing. A loader
    // that has finished without a build does not block, which is what lets a later call try again.
    if (destroyed_ || built_ || (BackgroundLoader && !BackgroundLoader->complete())) return;
    if (!Background) Background = pb::Sprite::create();
    const std::string path = "_data/" + std::string(GlobalData::appXML.child("Options").child("Background").text().get());
    const pb::AssetLocation where = pb::AssetLocation::parse(path);
    BackgroundLoader = std::make_shared<pb::LoaderQueue>();
    BackgroundLoader->add("background", where, pb::LoaderQueue::Kind::Image);
    std::weak_ptr<void> weak = weak_from_this();
    // Whether the dialog still lives is asked first, as destroyed_ may be read only if it does.
    // The handler is set before start(), so a load that ends at once is not missed.
    BackgroundLoader->onComplete = [this, weak, path] {
        if (weak.expired() || destroyed_) return;
        pb::BitmapDataPtr picture = BackgroundLoader ? BackgroundLoader->getBitmap("background") : nullptr;
        if (!picture) {
            // Nothing shows and nothing is paused; the next Options tap tries again.
            App::Log("Options dialog: background '" + path + "' could not be loaded");
            return;
        }
        build(picture);
    };
    BackgroundLoader->start();
}

// Left end of the thumbs' way in whole pixels, counted from the background's left edge: with the
// background at 100 and a MinX of 203 it is 303. Background must exist.
double clsOptionsDialog::travelLeft() const {
    return std::trunc(Background->x() + (gc ? gc->optionsDialog_Sliders_MinX : 203));
}
double clsOptionsDialog::travelRight() const {
    return std::trunc(Background->x() + (gc ? gc->optionsDialog_Sliders_MaxX : 671));
}

void clsOptionsDialog::build(const pb::BitmapDataPtr& picture) {
    // Needs both the entry object and its constants, and runs once per dialog. Later methods rely
    // on this: built_ being set means that gc was there.
    if (built_ || !cMain || !gc) return;
    built_ = true;
    auto self = std::static_pointer_cast<clsOptionsDialog>(shared_from_this());
    std::weak_ptr<void> weak = self;

    // 1. Backdrop over the art area.
    MouseIntercept = pb::Sprite::create();
    auto pixel = pb::Bitmap::create(pb::BitmapData::create(1, 1, false, 0xFF000000));
    MouseIntercept->addChild(pixel);
    MouseIntercept->setX(EntryObject::APP_X);
    MouseIntercept->setY(EntryObject::APP_Y);
    MouseIntercept->setWidth(EntryObject::APP_WIDTH);
    MouseIntercept->setHeight(EntryObject::APP_HEIGHT);
    MouseIntercept->setAlpha(gc->msgboxDefaults ? gc->msgboxDefaults->backgroundAlpha : 0.25);
    addChild(MouseIntercept);

    // 2. Background, centred on the design area and raised.
    Background->addChild(pb::Bitmap::create(picture));
    // Half of what the picture leaves free goes to each side: 600 wide on a design area of 1000,
    // it starts at 200. All places below are measured from this corner, so it must be set before
    // them.
    Background->setX(EntryObject::MOVIE_WIDTH / 2.0 - picture->width() / 2.0);
    Background->setY(EntryObject::MOVIE_HEIGHT / 2.0 - picture->height() / 2.0 + gc->optionsDialog_YOffset);
    addChild(Background);
    const double left = Background->x(), top = Background->y();
    const double centre = left + picture->width() / 2.0, bottom = top + picture->height();

    // 3. Title and labels.
    auto label = [&](const char* key, const clsTextDataPtr& style, bool fromCentre) {
        // The title's x offset counts from the middle of the picture, the other labels' from its
        // left edge, and all y offsets from its top. A missing style means no offset.
        auto text = clsGradientDynamicText::create(cMain, optionsText(gStrings, key), style);
        const pb::Point offset = style ? style->offset : pb::Point{};
        text->setX((fromCentre ? centre : left) + offset.x);
        text->setY(top + offset.y);
        addChild(text);
        return text;
    };
    txtTitle = label("Title", gc->optionsDialog_Title, true);
    txtMusic = label("Music", gc->optionsDialog_MusicText, false);
    txtShowMore = label("ShowMore", gc->optionsDialog_ShowMoreText, false);
    txtSounds = label("Sound", gc->optionsDialog_SoundsText, false);
    txtVoice = label("Voice", gc->optionsDialog_VoiceText, false);

    // 4. The thumbs, each picture centred on its sprite.
    auto thumb = [&](pb::BitmapDataPtr& image, int y, int tag, bool clsOptionsDialog::*held) {
        // Each thumb asks for its own picture and keeps it in its own field, and destroy()
        // disposes of the three one by one.
        image = GlobalData::getSheetBitmap("Options_Slider");
        auto sprite = pb::Sprite::create();
        if (image) {
            auto bitmap = pb::Bitmap::create(image);
            // With the picture centred on the sprite's origin, the x given to the sprite is the
            // middle of the thumb. That is why onEnterFrame() can set the pointer's x directly.
            bitmap->setX(-image->width() / 2.0);
            bitmap->setY(-image->height() / 2.0);
            sprite->addChild(bitmap);
        }
        sprite->setY(top + y);
        // A press only marks the slider as held, through the member that `held` points to.
        // onEnterFrame() does the moving, and onStageMouseUp() ends it.
        Utils::addHandler(sprite.get(), pb::MouseEvent::MOUSE_DOWN, pb::listenerKey(this, tag),
                          [this, held](pb::Event&) { this->*held = true; }, 0, weak);
        addChild(sprite);
        return sprite;
    };
    MusicSlider = thumb(bmMusicSlider, gc->optionsDialog_MusicSlider, kMusicThumb, &clsOptionsDialog::bMusic);
    SoundsSlider = thumb(bmSoundsSlider, gc->optionsDialog_SoundsSlider, kSoundsThumb, &clsOptionsDialog::bSounds);
    VoiceSlider = thumb(bmVoiceSlider, gc->optionsDialog_VoiceSlider, kVoiceThumb, &clsOptionsDialog::bVoice);

    // 5. Check box: always answering taps, shown only while the flag is set.
    bmCheck_ = GlobalData::getSheetBitmap("Options_Checkmark");
    btnShowMore = clsStandardButton::create(cMain, "", gc->optionsDialog_CloseButton, bmCheck_, bmCheck_,
                                            [this, weak](pb::MouseEvent*) {
                                                if (!weak.expired()) onShowMore();
                                            });
    btnShowMore->setX(left + gc->optionsDialog_ShowMoreApps.x);
    btnShowMore->setY(top + gc->optionsDialog_ShowMoreApps.y);
    btnShowMore->setAlpha(clsOptions::showMoreApps ? 1 : 0);
    addChild(btnShowMore);

    // 6. Close.
    bmClose_s_ = GlobalData::getSheetBitmap("Dialog_Button_Normal_s");
    bmClose_h_ = GlobalData::getSheetBitmap("Dialog_Button_Normal_h");
    btnClose = clsStandardButton::create(cMain, optionsText(gStrings, "Close"), gc->optionsDialog_CloseButton,
                                         bmClose_s_, bmClose_h_,
                                         [this, weak](pb::MouseEvent* e) {
                                             if (!weak.expired()) onClose(e);
                                         },
                                         {.bMobileMode = true});
    // The offset counts from the middle of the picture's bottom edge.
    btnClose->setX(centre + gc->optionsDialog_CloseButtonOffset.x);
    btnClose->setY(bottom + gc->optionsDialog_CloseButtonOffset.y);
    btnClose->setEnabled(true);
    addChild(btnClose);

    // 7. Thumbs at the current options.
    const double travel = gc->optionsDialog_Sliders_MaxX - gc->optionsDialog_Sliders_MinX;
    const double start = left + gc->optionsDialog_Sliders_MinX;
    // The reverse of the sum in onEnterFrame(). With MinX 203 and MaxX 671 the way is 468 long, so
    // a volume at half of its maximum puts the thumb 437 to the right of the background's edge.
    MusicSlider->setX(start + travel * clsOptions::musicVolume / MusicMax);
    SoundsSlider->setX(start + travel * clsOptions::soundVolume / SoundsMax);
    VoiceSlider->setX(start + travel * clsOptions::voiceVolume / VoiceMax);

    // 8. Frame and release handlers through the entry object's lists.
    cMain->addEnterFrame(this, [this](pb::Event&) { onEnterFrame(); });
    cMain->addStageMouseUp(this, [this](pb::MouseEvent&) { onStageMouseUp(); });

    // 9. Modal, on top.
    cMain->pushModal(self);
    cMain->addChild(self);

    // 10. Hidden sequences on the slider labels.
    addSequences();
    // The three labels act as the letters a, b and c: tapping Voice, Sounds, Voice, Voice, Sounds
    // spells "cbccb". The handler keeps just its letter and not the dialog.
    auto tapLetter = [&](const clsGradientDynamicTextPtr& text, int tag, const char* letter) {
        text->setMouseEnabled(true);
        std::string l = letter;
        Utils::addHandler(text.get(), pb::MouseEvent::MOUSE_DOWN, pb::listenerKey(this, tag),
                          [l](pb::Event&) { SequenceTracker::CheckSequence(l); }, 0, weak);
    };
    tapLetter(txtMusic, kMusicLabel, "a");
    tapLetter(txtSounds, kSoundsLabel, "b");
    tapLetter(txtVoice, kVoiceLabel, "c");

    // 11.
    GlobalData::playSound("HUD_Options");
}

// Starts from an empty list, so that opening the dialog again does not add the same sequences
// twice.
void clsOptionsDialog::addSequences() {
    // Each action reaches the entry object when it fires, never through this dialog.
    SequenceTracker::Clear();
    SequenceTracker::AddSequence("cbccb", [](Sequence&) {
        if (EntryObject::Main) EntryObject::Main->toggleStats();
    });
    SequenceTracker::AddSequence("acbcc", [](Sequence&) {
        Console::toggleButton();
        Console::toggleConsole();
    });
    SequenceTracker::AddSequence("abbcc", [](Sequence&) {
        if (!EntryObject::Main) return;
        // Switches between hidden and shown by alpha: 1 becomes 0, and any other value becomes 1.
        if (auto bar = EntryObject::Main->getChildByName("cNavBar")) bar->setAlpha(bar->alpha() == 1 ? 0 : 1);
    });
    SequenceTracker::AddSequence("ccbab", [](Sequence&) {});
    // Deletes the stored list of the current language; for "en" that is moreapps_en.xml.
    SequenceTracker::AddSequence("babab", [](Sequence&) {
        App::Log("Dumping local moreapps xml");
        Utils::deleteFile("moreapps_" + clsOptions::language + ".xml");
    });
    SequenceTracker::AddSequence("bcbcb", [](Sequence&) { MemoryTracker::gcAndCheck(); });
}

// The entry object's stage is the fallback while the dialog itself is not on one.
pb::Stage* clsOptionsDialog::stageOf() const {
    if (pb::Stage* s = stage()) return s;
    return cMain ? cMain->stage() : nullptr;
}

void clsOptionsDialog::onEnterFrame() {
    // Runs on each frame but works only while a thumb is held. Asking for the pointer each frame
    // lets the thumb follow even when the pointer has left it.
    if (!built_ || destroyed_ || !(bMusic || bSounds || bVoice)) return;
    pb::Stage* stage = stageOf();
    if (!stage) return;
    // The entry object sits at the stage origin, so stage x is the shell's x.
    double x = std::trunc(stage->mouseX());
    // Beyond the ends the thumb stops. With the background at 100, MinX 203 and MaxX 671, a
    // pointer at 900 is held at 771.
    x = std::min(std::max(x, travelLeft()), travelRight());
    const double travel = gc->optionsDialog_Sliders_MaxX - gc->optionsDialog_Sliders_MinX;
    // The thumb's place as a share of the way: x = 537 in the same example gives 234 / 468 = 0.5.
    // MinX and MaxX must differ.
    const double fraction = (x - Background->x() - gc->optionsDialog_Sliders_MinX) / travel;
    if (bMusic) {
        MusicSlider->setX(x);
        // The new volume is heard at once but not stored yet; Hide() saves it.
        clsOptions::musicVolume = fraction * MusicMax;
        if (App::musicVolume) App::musicVolume->volume(clsOptions::musicVolume);
    }
    if (bSounds) {
        SoundsSlider->setX(x);
        clsOptions::soundVolume = fraction * SoundsMax;
        if (App::soundVolume) App::soundVolume->volume(clsOptions::soundVolume);
    }
    if (bVoice) {
        VoiceSlider->setX(x);
        clsOptions::voiceVolume = fraction * VoiceMax;
        if (App::voiceVolume) App::voiceVolume->volume(clsOptions::voiceVolume);
    }
}

// Hangs on the stage's release and not on the thumbs', so a drag also ends when the pointer is let
// go elsewhere.
void clsOptionsDialog::onStageMouseUp() { bMusic = bSounds = bVoice = false; }

void clsOptionsDialog::onShowMore() {
    GlobalData::playSound("Button_Generic");
    // The check mark follows by alpha alone, and the choice is saved right here, without waiting
    // for the dialog to close.
    clsOptions::showMoreApps = !clsOptions::showMoreApps;
    if (btnShowMore) btnShowMore->setAlpha(clsOptions::showMoreApps ? 1 : 0);
    clsOptions::Save();
}

void clsOptionsDialog::onClose(pb::MouseEvent* e) {
    GlobalData::playSound("Button_Generic");
    // The dialog may be destroyed when this returns, so nothing after it touches a member.
    Hide();
    // Nothing else (the page below, the shell's release list) gets the release that closed it.
    if (e) e->stopImmediatePropagation();
}

void clsOptionsDialog::Hide() {
    if (hiding_ || destroyed_) return;
    // Separate from destroyed_, because the calls to the entry object below may lead back here
    // before the teardown has begun.
    hiding_ = true;
    auto self = shared_from_this();  // the entry object drops its reference below
    if (cMain) {
        cMain->removeEnterFrame(this);
        cMain->removeStageMouseUp(this);
    }
    // Saved before Options_Changed() is called, so whatever that call leads to finds the stored
    // options up to date.
    clsOptions::Save();
    if (cMain) {
        cMain->popModal(this);
        cMain->Options_Changed();
        // Has to be the last use of cMain, since a destroy() reached through this call sets it to
        // null.
        cMain->destroyOptions();
    }
    destroy();  // when the entry object did not hold this dialog
}

// Hide() and the entry object can both lead here; the flag makes the second call do nothing.
void clsOptionsDialog::destroy() {
    if (destroyed_) return;
    destroyed_ = true;
    auto self = shared_from_this();
    // Repeated from Hide() for a direct call, so that no frame or release reaches a dialog that is
    // being taken apart.
    if (cMain) {
        cMain->removeEnterFrame(this);
        cMain->removeStageMouseUp(this);
    }
    // Each handler is removed under the same tag it was added with in build(), so the pairs must
    // match the ones there. After a destroy() before the build the sprites are null and are
    // skipped.
    for (auto [sprite, tag] : {std::pair{MusicSlider, kMusicThumb}, {SoundsSlider, kSoundsThumb}, {VoiceSlider, kVoiceThumb}})
        if (sprite) Utils::removeHandler(sprite.get(), pb::MouseEvent::MOUSE_DOWN, pb::listenerKey(this, tag));
    for (auto [text, tag] : {std::pair{txtMusic, kMusicLabel}, {txtSounds, kSoundsLabel}, {txtVoice, kVoiceLabel}})
        if (text) Utils::removeHandler(text.get(), pb::MouseEvent::MOUSE_DOWN, pb::listenerKey(this, tag));
    for (auto* text : {&txtTitle, &txtMusic, &txtShowMore, &txtSounds, &txtVoice}) {
        if (*text) (*text)->destroy();
        text->reset();
    }
    // The check mark was given to its button for both states but is one picture in one field, so
    // it is disposed of once.
    for (auto* image : {&bmMusicSlider, &bmSoundsSlider, &bmVoiceSlider, &bmCheck_, &bmClose_s_, &bmClose_h_}) {
        if (*image) (*image)->dispose();
        image->reset();
    }
    for (auto* sprite : {&MouseIntercept, &MusicSlider, &SoundsSlider, &VoiceSlider}) {
        if (*sprite) clsSupport::DisposeOfSprite(sprite->get());
        sprite->reset();
    }
    for (auto* button : {&btnClose, &btnShowMore}) {
        if (*button) (*button)->destroy();
        button->reset();
    }
    cMain = nullptr;
    gc.reset();
    gStrings = nlohmann::json();
    // The sequences were registered by this dialog's build and end with it.
    SequenceTracker::Clear();
    if (BackgroundLoader) {
        BackgroundLoader->dispose();  // frees the background picture
        BackgroundLoader.reset();
    }
    // travelLeft() and travelRight() read Background without a check, so they must not be called
    // after this; onEnterFrame() stops at destroyed_ before it gets to them.
    if (Background) {
        clsSupport::DisposeOfSprite(Background.get());
        Background.reset();
    }
}
