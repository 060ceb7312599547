// The celebration overlay at the end of a game: two cheers, a hold, a fade of a few frames, then
// the game is called back (which opens the summary).
#pragma once
#include <functional>
#include <memory>
#include <string>

#include "kit/clsGradientDynamicText.h"
#include "kit/clsTextData.h"
#include "kit/clsTimerEX.h"
#include "platform/Sprite.h"

class EntryObject;

class clsGameFinale : public pb::Sprite {
public:
    /// Renders `text` (the games pass an empty one), makes the stopped hold timer and hides the
    /// overlay.
    clsGameFinale(EntryObject* main, const std::string& text, clsTextDataPtr style,
                  std::function<void()> callback = nullptr);
    static std::shared_ptr<clsGameFinale> create(EntryObject* main, const std::string& text, clsTextDataPtr style,
                                                 std::function<void()> callback = nullptr) {
        return std::make_shared<clsGameFinale>(main, text, std::move(style), std::move(callback));
    }
    ~clsGameFinale() override;

    /// Shows the overlay opaque, starts the hold (wall-clock, it runs through a pause) and plays
    /// the global sounds "Game_Complete" and "Game_Adults_Cheer" together.
    void StartTimer();
    /// Halts the hold or the fade where it is.
    void Stop();
    /// Ends a fade, opacity back to 1, hidden. A running hold is not stopped.
    void Reset();
    void destroy();

    bool Animate = false;
    clsGradientDynamicTextPtr FinaleText;
    std::unique_ptr<clsTimerEX> Start_Timer;

private:
    void holdEnded();
    void fadeStep();

    EntryObject* cMain;
    std::function<void()> _Callback;
    double fadeSpeed_ = 0.1;
};
