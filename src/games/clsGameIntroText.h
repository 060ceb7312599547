// An animated game title: it holds, then moves and shrinks step by step, fades from a chosen
// step and can start the game on one step.
#pragma once
#include <functional>
#include <memory>
#include <string>

#include "kit/clsGradientDynamicText.h"
#include "kit/clsTextData.h"
#include "kit/clsTimerEX.h"
#include "platform/Geometry.h"
#include "platform/Sprite.h"

class EntryObject;

class clsGameIntroText : public pb::Sprite {
public:
    /// `endHeight` is the title's height in pixels at the last step. A fade-out step at or above
    /// `totalSteps` is lowered to the last step before it (and logged).
    clsGameIntroText(EntryObject* main, const std::string& text, clsTextDataPtr style, pb::Point startPoint,
                     pb::Point endPoint, double endHeight, int totalSteps, int holdDelayMs, int fadeOutOnStep,
                     int startGameOnStep = 0, std::function<void()> startGameCallback = nullptr);
    ~clsGameIntroText() override;

    /// Starts the hold (wall-clock); the steps follow it, one a frame, waiting out pauses.
    void StartTimer();
    /// Stops the hold and the steps; `Step` keeps its value.
    void Stop();
    /// Back to step 0 at the start point, scale 1, opaque.
    void Reset();
    void destroy();

    clsGradientDynamicTextPtr IntroText;
    int Step = 0;
    bool Animate = false;
    std::unique_ptr<clsTimerEX> Start_Timer;

private:
    void holdEnded();
    void step();

    EntryObject* cMain;
    pb::Point _StartPoint, _EndPoint;
    double _EndScale = 1;
    int _TotalSteps = 1;
    int _FadeOutOnStep = 0;
    int _StartGameOnStep = 0;
    std::function<void()> _StartGameCallback;
};
