// The splash picture: load, fade in, timed or tapped fade-out, hand-over to the main menu.
#include "shell/clsSplashScreens.h"

#include "core/App.h"
#include "kit/Utils.h"
#include "kit/clsSupport.h"
#include "platform/Bitmap.h"
#include "platform/DelayedCalls.h"
#include "platform/DisplayTween.h"
#include "shell/clsMain.h"

double clsSplashScreens::Delay = 3;
double clsSplashScreens::FadeTime = 0.5;
double clsSplashScreens::AllowTapAfter = 0.6;

clsSplashScreens::clsSplashScreens(clsMain* main) : cMain(main) {
    if (cMain && cMain->gc && cMain->gc->debug_Enabled) AllowTapAfter = 0;
    Splashs = {"_data/images/kestrowdigital_splash.png"};
    setAlpha(0);
    setX(clsMain::APP_X);
}

clsSplashScreens::~clsSplashScreens() {
    // The entry object may be going too, so only the schedules are dropped here; the stage
    // release entry checks that this still lives.
    pb::DelayedCalls::cancelOwner(this);
}

std::weak_ptr<void> clsSplashScreens::guard() { return weak_from_this(); }

void clsSplashScreens::Start() { showNext(); }

void clsSplashScreens::showNext() {
    if (Splashs.empty()) return;
    const std::string path = Splashs.front();
    Splashs.erase(Splashs.begin());

    Splash = pb::Sprite::create();
    addChild(Splash);
    loader = std::make_shared<pb::LoaderQueue>();
    const pb::AssetLocation where = pb::AssetLocation::parse(path);
    loader->add("splash", where, pb::LoaderQueue::Kind::Image);
    std::weak_ptr<void> weak = guard();
    loader->onComplete = [this, weak, path] {
        if (weak.expired()) return;
        pb::BitmapDataPtr picture = loader ? loader->getBitmap("splash") : nullptr;
        if (!picture) {
            // Nothing would ever schedule the fade-out, leaving the app on its black cover:
            // skip the picture instead (after this callback, so the queue is not dropped in it).
            App::Log("Splash picture '" + path + "' could not be loaded; going on without it");
            pb::DelayedCalls::callGuarded(0, weak, [this] { EndFade(); }, pb::CallKey(this, "skip"));
            return;
        }
        if (Splash) Splash->addChild(pb::Bitmap::create(picture));
        arrived();
    };
    loader->start();
}

void clsSplashScreens::arrived() {
    std::weak_ptr<void> weak = guard();
    pb::DelayedCalls::callGuarded(Delay, weak, [this] { fadeOut(); }, pb::CallKey(this, "fadeOut"));
    pb::DelayedCalls::callGuarded(AllowTapAfter, weak, [this] { allowTap(); }, pb::CallKey(this, "allowTap"));
    pb::tweenTo(std::static_pointer_cast<pb::DisplayObject>(shared_from_this()), FadeTime, {{"alpha", 1}},
                pb::TweenOptions(pb::Ease::Linear));
}

void clsSplashScreens::allowTap() {
    std::weak_ptr<void> weak = guard();
    if (cMain) cMain->addStageMouseUp(this, [this, weak](pb::MouseEvent&) {
        if (!weak.expired()) MOUSE_UP();
    });
}

void clsSplashScreens::MOUSE_UP() { fadeOut(); }

void clsSplashScreens::fadeOut() {
    pb::DelayedCalls::cancel(pb::CallKey(this, "allowTap"));
    if (cMain) cMain->removeStageMouseUp(this);
    std::weak_ptr<void> weak = guard();
    // A newer fade takes the alpha away from a running one, which then never completes, so
    // EndFade runs once however many fade-outs were started.
    pb::tweenTo(std::static_pointer_cast<pb::DisplayObject>(shared_from_this()), FadeTime, {{"alpha", 0}},
                pb::TweenOptions(pb::Ease::Linear).withOnComplete([this, weak] {
                    if (!weak.expired()) EndFade();
                }));
}

void clsSplashScreens::EndFade() {
    auto self = shared_from_this();  // the hand-over drops the entry object's reference
    if (Splash) {
        if (Splash->parent() == this) removeChild(Splash);
        Splash.reset();
    }
    if (loader) {
        loader->dispose();
        loader.reset();
    }
    if (!Splashs.empty()) {
        showNext();
        return;
    }
    if (!cMain) return;
    clsMain* main = cMain;
    main->PreMainMenuInit();
    main->startMenuMusic();
    main->showMainMenu(false);
}

void clsSplashScreens::destroy() {
    auto self = shared_from_this();  // emptying removes this from its parent
    pb::killTweensOf(this);
    if (cMain) cMain->removeStageMouseUp(this);
    pb::DelayedCalls::cancel(pb::CallKey(this, "fadeOut"));
    pb::DelayedCalls::cancel(pb::CallKey(this, "allowTap"));
    pb::DelayedCalls::cancel(pb::CallKey(this, "skip"));
    if (loader) {
        loader->dispose();
        loader.reset();
    }
    Splash.reset();
    clsSupport::DisposeOfSprite(this);
    cMain = nullptr;
}
