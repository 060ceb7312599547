// The game finale overlay.
#include "games/clsGameFinale.h"

#include "asData/GlobalData.h"
#include "asData/clsGlobalConstants.h"
#include "core/EntryObject.h"

// Shows a celebration text at full opacity for a set hold, then fades it frame by frame and calls
// back into the game. StartTimer begins the hold, whose tick registers a step on the entry
// object's frame list with this object as the key. The last step fires the callback, hides the
// overlay and takes itself off that list.
clsGameFinale::clsGameFinale(EntryObject* main, const std::string& text, clsTextDataPtr style,
                             std::function<void()> callback)
    : cMain(main), _Callback(std::move(callback)) {
    const clsSize* box = style ? &style->bounds : nullptr;
    FinaleText = clsGradientDynamicText::create(main, text, style, false, box, "best", true, true, 10);
    addChild(FinaleText);
    double hold = 4000;
    if (main && main->gc) {
        hold = main->gc->pages_GameFinale_Pause;
        fadeSpeed_ = main->gc->pages_GameFinale_FadeOutSpeed;
    }
    Start_Timer = std::make_unique<clsTimerEX>(hold, [this](pb::TimerEvent&) { holdEnded(); });
    Reset();
}

clsGameFinale::~clsGameFinale() {
    // Only while the entry object still lives (a test or shutdown may end it first).
    if (cMain && EntryObject::Main == cMain) cMain->removeEnterFrame(this);
}

void clsGameFinale::StartTimer() {
    setVisible(true);
    setAlpha(1);
    Animate = false;
    if (Start_Timer) Start_Timer->start();
    GlobalData::playSound("Game_Complete");
    GlobalData::playSound("Game_Adults_Cheer");
}

void clsGameFinale::holdEnded() {
    if (Start_Timer) Start_Timer->stop();
    Animate = true;
    if (!cMain) return;
    // The frame handler holds only a weak reference, so being registered does not keep the overlay
    // alive, and a call after its end does nothing.
    std::weak_ptr<pb::DisplayObject> self = weak_from_this();
    cMain->addEnterFrame(this, [self, this](pb::Event&) {
        if (self.lock()) fadeStep();
    });
}

void clsGameFinale::fadeStep() {
    // Frames during a pause leave the opacity as it is, so the fade goes on from the same value.
    if (cMain->Paused || !Animate) return;
    // With a speed of 0.25 three frames give 0.75, 0.5 and 0.25; the fourth would reach 0, so it
    // ends the fade instead.
    if (alpha() - fadeSpeed_ > 0) {
        setAlpha(alpha() - fadeSpeed_);
        return;
    }
    // The callback runs before the overlay is hidden, as the games expect.
    if (_Callback) _Callback();
    Animate = false;
    setVisible(false);
    cMain->removeEnterFrame(this);
}

void clsGameFinale::Stop() {
    if (Start_Timer) Start_Timer->stop();
    if (cMain) cMain->removeEnterFrame(this);
}

void clsGameFinale::Reset() {
    Animate = false;
    setAlpha(1);
    setVisible(false);
}

void clsGameFinale::destroy() {
    if (cMain) cMain->removeEnterFrame(this);
    removeChildren();
    if (parent()) parent()->removeChild(this);
    if (FinaleText) FinaleText->destroy();
    FinaleText.reset();
    if (Start_Timer) Start_Timer->Kill();
    Start_Timer.reset();
    // Dropping the callback also releases whatever it captured.
    _Callback = nullptr;
}
