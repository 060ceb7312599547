// The animated game title.
#include "games/clsGameIntroText.h"

#include <algorithm>

#include "core/App.h"
#include "core/EntryObject.h"

// Moves a title from a start point to an end point while scaling it towards a target height, then
// fades it out. StartTimer runs the hold, and its tick puts a step on the entry object's frame
// list. Step drives position, scale, opacity and the moment the game callback fires, so Reset must
// come before a replay.
clsGameIntroText::clsGameIntroText(EntryObject* main, const std::string& text, clsTextDataPtr style,
                                   pb::Point startPoint, pb::Point endPoint, double endHeight, int totalSteps,
                                   int holdDelayMs, int fadeOutOnStep, int startGameOnStep,
                                   std::function<void()> startGameCallback)
    : cMain(main), _StartPoint(startPoint), _EndPoint(endPoint), _TotalSteps(std::max(1, totalSteps)),
      _FadeOutOnStep(fadeOutOnStep), _StartGameOnStep(startGameOnStep),
      _StartGameCallback(std::move(startGameCallback)) {
    // The fade divides by the steps between the fade-out step and the last one.
    if (_FadeOutOnStep >= _TotalSteps) {
        App::Log("Intro title: fade-out step " + std::to_string(fadeOutOnStep) + " is not below the " +
                 std::to_string(_TotalSteps) + " steps; it fades from step " + std::to_string(_TotalSteps - 1) +
                 ".");
        // With 10 steps, a fade-out step of 12 becomes 9, which keeps the divisor at 1 or more.
        _FadeOutOnStep = _TotalSteps - 1;
    }
    const clsSize* box = style ? &style->bounds : nullptr;
    IntroText = clsGradientDynamicText::create(main, text, style, false, box, "best", true, true, 70);
    addChild(IntroText);
    const double h = IntroText->height();
    // The end scale is relative to the rendered height: 200 px with an end height of 50 gives
    // 0.25. An empty rendering keeps scale 1 and avoids dividing by zero.
    _EndScale = h > 0 ? endHeight / h : 1;
    Start_Timer = std::make_unique<clsTimerEX>(holdDelayMs, [this](pb::TimerEvent&) { holdEnded(); });
    Reset();
}

clsGameIntroText::~clsGameIntroText() {
    // Only while the entry object still lives (a test or shutdown may end it first).
    if (cMain && EntryObject::Main == cMain) cMain->removeEnterFrame(this);
}

void clsGameIntroText::StartTimer() {
    if (Start_Timer) Start_Timer->start();
}

void clsGameIntroText::holdEnded() {
    if (Start_Timer) Start_Timer->stop();
    Animate = true;
    if (!cMain) return;
    std::weak_ptr<pb::DisplayObject> self = weak_from_this();
    cMain->addEnterFrame(this, [self, this](pb::Event&) {
        if (self.lock()) step();
    });
}

void clsGameIntroText::step() {
    if (cMain->Paused || !Animate) return;
    ++Step;
    if (Step <= _TotalSteps) {
        // t runs from just above 0 to exactly 1 at the last step. At step 5 of 10 with an end
        // scale of 0.25, the scale is 0.625 and the title is halfway along its path.
        const double t = static_cast<double>(Step) / _TotalSteps;
        const double s = _EndScale + (1 - _EndScale) * (1 - t);
        setScaleX(s);
        setScaleY(s);
        setRotation(0);
        setX(_StartPoint.x + (_EndPoint.x - _StartPoint.x) * t);
        setY(_StartPoint.y + (_EndPoint.y - _StartPoint.y) * t);
        // The fade-out step itself is still opaque: fading from step 6 of 10, step 7 gives 0.75
        // and step 10 gives 0.
        setAlpha(Step < _FadeOutOnStep
                     ? 1
                     : 1 - static_cast<double>(Step - _FadeOutOnStep) / (_TotalSteps - _FadeOutOnStep));
    } else {
        setAlpha(0);
        Animate = false;
        cMain->removeEnterFrame(this);
    }
    // Step is already at least 1 here, so the default of 0 never fires the callback.
    if (Step == _StartGameOnStep && _StartGameCallback) _StartGameCallback();
}

void clsGameIntroText::Stop() {
    if (Start_Timer) Start_Timer->stop();
    // Animate and Step stay as they are, so a later StartTimer holds again and continues from the
    // next step.
    if (cMain) cMain->removeEnterFrame(this);
}

void clsGameIntroText::Reset() {
    Step = 0;
    setX(_StartPoint.x);
    setY(_StartPoint.y);
    setScaleX(1);
    setScaleY(1);
    setRotation(0);
    setAlpha(1);
}

void clsGameIntroText::destroy() {
    removeChildren();
    if (cMain) cMain->removeEnterFrame(this);
    if (IntroText) IntroText->destroy();
    IntroText.reset();
    if (Start_Timer) Start_Timer->Kill();
    Start_Timer.reset();
    _StartGameCallback = nullptr;
}
