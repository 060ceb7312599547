// The root of the display tree: the 1024 x 768 design area fitted to the screen, and the place
// where the hosts deliver pointer, touch, key, text and activation input.
#pragma once
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/DisplayObjectContainer.h"

namespace pb {

class Stage : public DisplayObjectContainer {
public:
    static constexpr int kDesignWidth = 1024;
    static constexpr int kDesignHeight = 768;

    /// Use create(): display objects are held by shared_ptr.
    Stage(int screenWidth, int screenHeight);
    /// A stage for a screen of this many pixels.
    static std::shared_ptr<Stage> create(int screenWidth = kDesignWidth, int screenHeight = kDesignHeight);

    /// The design size the app lays itself out in, whatever the screen.
    int stageWidth() const { return kDesignWidth; }
    int stageHeight() const { return kDesignHeight; }
    /// The screen (window) size in pixels.
    int fullScreenWidth() const { return screenWidth_; }
    int fullScreenHeight() const { return screenHeight_; }
    /// Refits the design area to a new screen size and sends RESIZE when it changed; sizes below
    /// one pixel (a minimised window) are ignored with a trace line.
    void setScreenSize(int width, int height);

    /// The part of design space that a screen size set later shows whole: scaled to fit with its
    /// aspect kept and centred (letterboxed), nothing drawn outside it, input mapped back through
    /// the same fit. The fit of the size the stage has now stays until the size changes.
    void setLetterboxArea(std::optional<Rect> area);
    /// The area while it governs the fit (after a size change), else nothing.
    std::optional<Rect> letterbox() const { return letterboxActive_ ? letterboxArea_ : std::nullopt; }

    /// Design (stage) coordinates to screen pixels: uniform scale, centred, margins left unclipped
    /// (or the letterbox fit, see setLetterboxArea).
    const Matrix& designToScreen() const { return fit_; }
    /// The fit's scale: min(screen width / 1024, screen height / 768).
    double fitScale() const { return fit_.a; }
    Point screenToStage(Point screen) const { return fitInverse_.apply(screen); }
    Point stageToScreen(Point stagePoint) const { return fit_.apply(stagePoint); }

    /// Frames per second the hosts run at (30 unless set); values outside (0, 1000] are ignored.
    double frameRate() const { return frameRate_; }
    void setFrameRate(double fps);
    /// Render quality ("low", "medium", "high", "best", "8x8", "8x8linear", "16x16", "16x16linear");
    /// stored lower-case for the renderers to read; an unknown name is ignored with a trace line.
    const std::string& quality() const { return quality_; }
    void setQuality(const std::string& q);

    /// Last pointer position in stage coordinates.
    double mouseX() const { return mouse_.x; }
    double mouseY() const { return mouse_.y; }

    /// The object that receives key and text input (null: the stage itself). Held weakly.
    DisplayObjectPtr focus() const;
    void setFocus(const DisplayObjectPtr& object);

    // Input from the hosts, in screen pixels.
    /// Primary button pressed: MOUSE_DOWN on the object under the pointer (the stage when none).
    void pointerDown(double screenX, double screenY);
    /// Pointer moved: MOUSE_MOVE on the object under it. Pointer calls also send MOUSE_OUT to the
    /// object the pointer has left and MOUSE_OVER to the one it has come over (both bubble).
    void pointerMove(double screenX, double screenY);
    /// Primary button released: MOUSE_UP, then CLICK when it is over the object the press hit.
    void pointerUp(double screenX, double screenY);
    /// How fingers on a touch screen arrive: None, only as the pointer (the first finger); TouchPoint,
    /// also as TOUCH_BEGIN, TOUCH_MOVE and TOUCH_END of each finger with its id. None at start.
    enum class MultitouchMode { None, TouchPoint };
    MultitouchMode multitouchInputMode() const { return multitouch_; }
    /// Switching drops the fingers tracked so far: their later moves and ends are not sent.
    void setMultitouchInputMode(MultitouchMode mode);
    /// Touch points, each with the host's id for the finger; sent only in the TouchPoint mode.
    void touchBegin(int id, double screenX, double screenY);
    void touchMove(int id, double screenX, double screenY);
    void touchEnd(int id, double screenX, double screenY);
    /// KEY_DOWN to the focus (or the stage). An unprevented BACK asks the app to exit. Returns
    /// false when a listener prevented the default action.
    bool keyDown(int keyCode);
    void keyUp(int keyCode);
    /// Typed text (UTF-8) for a focused text field; dropped when no text field has focus.
    void textInput(const std::string& utf8);
    /// The app gained (true) or lost (false) the foreground: ACTIVATE or DEACTIVATE on the
    /// stage, once per change.
    void setActive(bool active);
    bool active() const { return active_; }

    /// Objects about to be shown (a page loading behind a page turn), each as it will be shown
    /// inside `parent`: after every frame the hosts walk them (FrameLoop::renderAhead), so their
    /// text and drawings are laid out at the shown scale and a back end with textures uploads
    /// theirs a slice per frame, before the frame that shows them. Both are held weakly; an
    /// object is dropped once it is on the stage or gone. Adding an object again replaces it.
    void showSoon(const DisplayObjectPtr& object, const DisplayObjectPtr& parent);
    /// Drops an object added by showSoon (a page unloaded before it was shown).
    void notShowingSoon(const DisplayObject* object);
    /// The objects still to come, with the parent each will be shown in; drops those on the stage or gone.
    std::vector<std::pair<DisplayObjectPtr, DisplayObjectPtr>> soonShown();

    /// Asks the host to end the app after the current frame.
    void requestExit() { exitRequested_ = true; }
    bool exitRequested() const { return exitRequested_; }

private:
    void refit();
    DisplayObjectPtr targetAt(Point stagePoint);
    void dispatchPointer(const char* type, const DisplayObjectPtr& target, Point stagePoint, int touchId,
                         bool primary);

    int screenWidth_, screenHeight_;
    std::optional<Rect> letterboxArea_;
    bool letterboxActive_ = false;
    Matrix fit_, fitInverse_;
    double frameRate_ = 30;
    std::string quality_ = "high";
    Point mouse_;
    std::weak_ptr<DisplayObject> focus_;
    // Sends MOUSE_OUT to the object the pointer left and MOUSE_OVER to the one it is now over.
    void updateOver(const DisplayObjectPtr& target, Point stagePoint);

    std::weak_ptr<DisplayObject> pressTarget_;
    std::weak_ptr<DisplayObject> over_;  // the object under the pointer (not the stage itself)
    bool pressed_ = false;
    std::map<int, bool> touches_;  // live touch ids and whether each is the primary point
    MultitouchMode multitouch_ = MultitouchMode::None;
    std::vector<std::pair<std::weak_ptr<DisplayObject>, std::weak_ptr<DisplayObject>>> soon_;
    bool active_ = true;
    bool exitRequested_ = false;
};

using StagePtr = std::shared_ptr<Stage>;

}  // namespace pb
