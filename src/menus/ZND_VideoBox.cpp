// The full-screen modal video player: controls, their fading, the volume knob, opening and closing.
#include "menus/ZND_VideoBox.h"

#include <algorithm>
#include <cmath>

#include "asData/GlobalData.h"
#include "asData/clsGlobalConstants.h"
#include "asData/clsOptions.h"
#include "book/ZND_BookPage.h"
#include "core/App.h"
#include "core/EntryObject.h"
#include "kit/clsSupport.h"
#include "menus/ZND_MainMenu.h"
#include "platform/DisplayTween.h"
#include "sound/clsMusic.h"

namespace {
// Together with `this` these make up the listener keys, so destroy() can remove exactly the
// handlers that init() added.
enum Tag { kPress = 1, kRelease, kTimer };
constexpr double kFadeDelayMs = 4000;
// Seconds for a full change of alpha from 0 to 1; shorter changes take their share.
constexpr double kFadeSecondsPerAlpha = 0.25;
}  // namespace

// init() is kept out of the constructor because it is virtual, and the box must be owned by a
// shared_ptr for playKPVVideo() to call shared_from_this().
std::shared_ptr<ZND_VideoBox> ZND_VideoBox::create(EntryObject* main) {
    auto box = std::make_shared<ZND_VideoBox>(main);
    box->init();
    return box;
}

ZND_VideoBox::ZND_VideoBox(EntryObject* main) : main_(main) {
    setName("cVideoBox");
    // Tells later whether the raw main_ pointer may still be used. The shell must already be held
    // by a shared_ptr here; otherwise this stays empty and playKPVVideo() returns at once.
    if (main_) mainLife_ = main_->weak_from_this();
    videoFolder = "_videos_android/";
    const auto gc = main_ ? main_->gc : nullptr;
    subtitleStyle = std::make_shared<clsTextData>(
        gc ? gc->gradient_NavbarBlue : nullptr, EmbeddedFont::create("fontVAGRoundedBlack"), 50,
        clsSize{double(EntryObject::localWidth), 400}, 4, 0x025169, 1, pb::Point{0, 3}, "center");
    fadeTimer = std::make_unique<TimerEx>(kFadeDelayMs, 1);
}

ZND_VideoBox::~ZND_VideoBox() { destroy(); }

void ZND_VideoBox::init() {
    boxWidth = EntryObject::localWidth;
    boxHeight = EntryObject::localHeight;
    setX(-EntryObject::offsetX);
    setY(0);
    VideoBox::init();
    subtitleTrack = 2;
    const double W = boxWidth, H = boxHeight;

    // Comes before the subtitle, whose height on the screen is taken from the close button.
    buildButtons();

    subtitle = clsGradientDynamicText::create(main_, "", subtitleStyle);
    subtitle->setName("subtitle");
    // showSubtitle() replaces the label's picture with an outlined one, so each new text has to
    // start from a fresh drawing or the outline would be laid on twice.
    subtitle->ForceRedrawOnSet = true;
    subtitle->setX(W / 2);
    subtitle->setY(btnClose->y() + btnClose->height() / 2);
    subtitle->setVisible(false);
    addChild(subtitle);

    volumeMeter = pb::Bitmap::create(GlobalData::getSheetBitmap("Videos_VolumeMeter"), true);
    volumeMeter->setName("volumeMeter");
    volumeMeter->setX(W - volumeMeter->width() - 20);
    volumeMeter->setY(H - volumeMeter->height() - 10);
    addChild(volumeMeter);
    volumeKnob = pb::Sprite::create();
    volumeKnob->setName("volumeKnob");
    volumeKnob->addChild(pb::Bitmap::create(GlobalData::getSheetBitmap("Videos_VolumeMeter_Bar"), true));
    volumeKnob->setX(volumeMeter->x() + volumeMeter->width() / 2 - volumeKnob->width() / 2);
    // At the top the knob stands half above the meter, at the bottom wholly inside it. A meter at
    // y 300, 200 high, with a knob 40 high gives knobTop 280, bottom 460 and knobSpan 180.
    knobTop = volumeMeter->y() - volumeKnob->height() / 2;
    const double bottom = volumeMeter->y() + volumeMeter->height() - volumeKnob->height();
    knobSpan = bottom - knobTop;
    volumeKnob->setY(knobTop);
    addChild(volumeKnob);

    knobTracker = std::make_shared<DragTracker>(volumeKnob);
    knobTracker->constraint = DragTracker::CONSTRAIN_VERTICAL;
    knobTracker->onDrag = [this](DragTracker& t) { knobDragged(t); };

    onComplete = [this] { videoComplete(); };
    onSubtitle = [this](const std::string& text) { showSubtitle(text); };
    // A tap on the background does nothing by itself; the controls come back through the stage
    // press handler below.
    onBackgroundTap = [](VideoBox&) {};

    // The handlers hold a raw `this`, so they must be off the shell's lists before the box goes;
    // listening_ records that there is something to remove.
    if (main_ && !listening_) {
        main_->addStageMouseDown(pb::listenerKey(this, kPress), [this](pb::MouseEvent& e) { stageMouseDown(e); });
        main_->addStageMouseUp(pb::listenerKey(this, kRelease), [this](pb::MouseEvent& e) { stageMouseUp(e); });
        listening_ = true;
    }
    fadeTimer->timer->addTickListener(pb::listenerKey(this, kTimer), [this](pb::Timer&) { fadeControls(false); });
}

void ZND_VideoBox::buildButtons() {
    const double W = boxWidth, H = boxHeight;
    const auto gc = main_ ? main_->gc : nullptr;
    const auto settings = gc && gc->messages_Mainmenu_Info ? gc->messages_Mainmenu_Info->ok_Settings : nullptr;
    auto make = [&](const char* name, const std::string& picture, clsStandardButton::Callback onUp) {
        auto b = clsStandardButton::create(main_, "", settings, GlobalData::getSheetBitmap(picture + "_s"),
                                           GlobalData::getSheetBitmap(picture + "_h"), std::move(onUp),
                                           {.bMobileMode = true});
        b->setName(name);
        // The controls start out invisible; the first press while the player is open fades them
        // in.
        b->setAlpha(0);
        addChild(b);
        return b;
    };
    btnPause = make("btnPause", "Videos_Pause", [this](pb::MouseEvent*) { togglePause(); });
    btnPlay = make("btnPlay", "Videos_Play", [this](pb::MouseEvent*) { playVideo(); });
    btnClose = make("btnClose", "Videos_Close", [this](pb::MouseEvent* e) { closeClick(e); });

    // Sizes are those of the hit areas, so each picture lies 10 px inside the edges named.
    btnPause->setX(W / 2 + btnPause->width() / 2);
    btnPause->setY(H - btnPause->height() / 2);
    if (3 * btnPause->width() > W) {
        const double s = W / (3 * btnPause->width());
        for (auto& b : {btnPause, btnPlay, btnClose}) {
            b->setScaleX(s);
            b->setScaleY(s);
        }
        btnPause->setY(H - btnPause->height() / 2);
    }
    btnPlay->setX(W / 2 - btnPlay->width() / 2);
    btnPlay->setY(btnPause->y());
    btnClose->setX(W - btnClose->width() / 2);
    btnClose->setY(btnClose->height() / 2);
}

// Inverse of the sum in knobDragged(): with knobTop 280 and knobSpan 180, volume 1 gives 280 + 180
// - 90 = 370. The clamp affects only where the knob is drawn, not the stored option.
void ZND_VideoBox::placeKnob() {
    const double volume = std::clamp(clsOptions::voiceVolume, 0.0, 2.0);
    volumeKnob->setY(knobTop + knobSpan - knobSpan * (volume / 2));
}

void ZND_VideoBox::playKPVVideo(int index) {
    if (!main_ || !mainLife_.lock()) return;
    placeKnob();
    if (knobTracker) knobTracker->Start();
    // The music is paused only on the menu page (-1), and only if it has loaded; closeClick()
    // resumes it.
    if (main_->CurrentPage == -1 && mainMenu)
        if (auto menu = std::dynamic_pointer_cast<ZND_MainMenu>(mainMenu()); menu && menu->cMusic)
            menu->cMusic->Pause();
    main_->hideArrows(true);
    auto self = std::static_pointer_cast<ZND_VideoBox>(shared_from_this());
    main_->pushModal(self);
    main_->addChild(self);
    setVideo(index);
    // Controls still visible from an earlier showing fade out after the usual delay, even if the
    // screen is not touched.
    fadeTimer->start();
    playVideo();
}

void ZND_VideoBox::playVideo() {
    showSubtitle("");
    soundTrans(App::voiceVolume);
    VideoBox::playVideo();
}

// The event may be null. Stopping the video and saving the options, including a volume set with
// the knob, happen even when the shell is already gone; everything after that needs it.
void ZND_VideoBox::closeClick(pb::MouseEvent* event) {
    if (event) event->stopPropagation();
    stopVideo();
    clsOptions::Save();
    // Once off the display tree, shown() is false and the stage handlers ignore presses and
    // releases.
    if (auto* p = parent()) p->removeChild(this);
    if (!main_ || !mainLife_.lock()) return;
    if (main_->PageObjects) main_->PageObjects->setVisible(true);
    if (auto bar = navBar.lock()) bar->setVisible(true);
    // Has to come before the Modal.empty() test, or the player itself would count as an open
    // screen and the menu music would stay paused. Another modal screen still open also keeps it
    // paused.
    main_->popModal(this);
    if (main_->CurrentPage == -1 && main_->Modal.empty() && mainMenu) {
        if (auto menu = std::dynamic_pointer_cast<ZND_MainMenu>(mainMenu()); menu && menu->cMusic)
            menu->cMusic->Resume();
    } else if (main_->CurrentPage >= 0) {
        main_->showArrows();
    }
}

void ZND_VideoBox::stageMouseDown(pb::MouseEvent& event) {
    // Closed, the player has nothing to show; and a press on the knob is the knob's own.
    if (!shown()) return;
    // Walks up from the pressed object, since the target may be the picture inside the knob rather
    // than the knob itself.
    for (auto* o = dynamic_cast<pb::DisplayObject*>(event.target()); o; o = o->parent())
        if (o == volumeKnob.get()) return;
    // No countdown runs while the finger is down; stageMouseUp() starts it again.
    fadeTimer->stop();
    fadeControls(true);
}

// When no video is playing the countdown is not restarted, so the controls stay up for the next
// choice. The reset makes the full 4 s count from this release.
void ZND_VideoBox::stageMouseUp(pb::MouseEvent&) {
    if (!shown() || !_playing) return;
    fadeTimer->reset();
    fadeTimer->start();
}

void ZND_VideoBox::fadeControls(bool in) {
    const double to = in ? 1 : 0;
    // The play button's alpha stands for all three, which are faded together. Fading in from 0.4
    // leaves 0.6, so it takes 0.25 * 0.6 = 0.15 s.
    const double distance = std::abs(to - btnPlay->alpha());
    if (distance == 0) return;
    for (auto& b : {btnPause, btnPlay, btnClose}) pb::tweenTo(b, kFadeSecondsPerAlpha * distance, {{"alpha", to}});
}

void ZND_VideoBox::knobDragged(DragTracker&) {
    // The tracker is only told to move vertically, so the range is kept here. With knobTop 280 and
    // knobSpan 180, an unclamped y of 270 would give a volume of about 2.11.
    const double y = std::clamp(volumeKnob->y(), knobTop, knobTop + knobSpan);
    volumeKnob->setY(y);
    // The top means 2 and the bottom 0: y 370 gives (180 - 90) / 180 * 2 = 1. A zero span keeps
    // the present volume instead of dividing by zero.
    const double volume = knobSpan > 0 ? (knobSpan - (y - knobTop)) / knobSpan * 2 : clsOptions::voiceVolume;
    clsOptions::voiceVolume = volume;
    // The stream's sound follows the voice bus, so setting the bus sets the stream's volume too.
    if (App::voiceVolume) App::voiceVolume->volume(volume);
}

void ZND_VideoBox::showSubtitle(const std::string& text) {
    if (!subtitle) return;
    // rfind with position 0 matches only at the very start: "XXXabc" hides the subtitle, "abcXXX"
    // is shown.
    if (text.empty() || text.rfind("XXX", 0) == 0) {
        subtitle->setVisible(false);
        return;
    }
    subtitle->setText(text);
    if (auto rendered = subtitle->Image ? subtitle->Image->bitmapData() : nullptr) {
        const auto gc = main_ ? main_->gc : nullptr;
        auto outlined = clsSupport::CreateBitmapDataGlow(rendered, gc ? gc->navbar_Videos_SecondStroke_Size : 3,
                                                         gc ? gc->navbar_Videos_SecondStroke_Color : 0xFFFFFF);
        // If no outlined picture comes back, the plain text stays as drawn.
        if (outlined) {
            rendered->dispose();
            subtitle->Image->setBitmapData(outlined);
            // Centred on the label's origin by the new picture's own size: 300 x 60 goes to (-150,
            // -30).
            subtitle->Image->setX(-outlined->width() / 2.0);
            subtitle->Image->setY(-outlined->height() / 2.0);
        }
    }
    subtitle->setVisible(true);
}

// Brings the controls back and keeps them: the timer is stopped, and with _playing false a later
// release does not start it again.
void ZND_VideoBox::videoComplete() {
    fadeControls(true);
    fadeTimer->stop();
    _playing = false;
}

void ZND_VideoBox::destroy() {
    // The lock guards against a shell destroyed first, when main_ would point to freed memory.
    if (main_ && listening_ && mainLife_.lock()) {
        main_->removeStageMouseDown(pb::listenerKey(this, kPress));
        main_->removeStageMouseUp(pb::listenerKey(this, kRelease));
    }
    listening_ = false;
    if (fadeTimer) {
        fadeTimer->stop();
        fadeTimer->timer->removeTickListener(pb::listenerKey(this, kTimer));
    }
    // Iterates over pointers to the members, so that reset() clears the members themselves. A
    // second run, such as the destructor's after an explicit destroy(), then skips them.
    for (auto* b : {&btnPause, &btnPlay, &btnClose})
        if (*b) {
            (*b)->destroy();
            b->reset();
        }
    if (subtitle) subtitle->destroy();
    subtitle.reset();
    if (subtitleStyle) subtitleStyle->destroy();
    subtitleStyle.reset();
    if (knobTracker) knobTracker->Destroy();
    knobTracker.reset();
    VideoBox::destroy();
}
