// The touch list: a row (or column) of buttons in a fixed window that follows a drag, slides on
// after a fling, settles on whole cells and reports a tapped button's number.
#pragma once
#include <functional>
#include <memory>
#include <vector>

#include "platform/Event.h"
#include "platform/MovieClip.h"
#include "core/Hooks.h"
#include "core/IControllable.h"

/// The clip holds, by name: "mask_mc" (the window; becomes the mask of "menu_mc"), "menu_mc" (the
/// moving clip with the buttons "button_<N>" and optionally "highlight_mc") and "bg_mc" (art the
/// menu leaves alone). An owner that builds its menu in code supplies these children before Init.
///
/// While it runs (and is not paused) the menu takes a press on itself, every stage release and one
/// step per frame. A release of a press on the menu that neither flings (last frame moved more
/// than dragThreshold) nor ends a drag is a tap: clickCallback gets the number of the button
/// under the pointer. A stage release while no press on the menu is held reports -1.
class ScrollingMenu : public pb::MovieClip, public IControllable {
public:
    using ClickCallback = std::function<void(int)>;
    using FrameHandler = FrameCallback;
    using MouseHandler = MouseCallback;

    static constexpr double DRAG_THRESHOLD_DEFAULT = 20;
    static constexpr double SNAP_THRESHOLD_DEFAULT = 3;
    static constexpr double SLIDE_THRESHOLD_DEFAULT = 5;
    static constexpr double DEFAULT_DECEL = 0.8;
    /// The factor a fling's speed is multiplied by every frame, shared by every menu.
    static double decel;

    /// Set by the page registry to the shell's per-frame and stage-release lists; while one is
    /// unset the menu listens to its own frame event and the stage's release instead.
    static AddFrameHook addEnterFrame;
    static RemoveHook removeEnterFrame;
    static AddMouseHook addMouseUp;
    static RemoveHook removeMouseUp;

    explicit ScrollingMenu(int menuType, ClickCallback clickCallback = nullptr);
    ~ScrollingMenu() override;

    int menuType;
    ClickCallback clickCallback;
    bool horizontal = true;
    bool snapToCells = true;
    double dragThreshold = DRAG_THRESHOLD_DEFAULT;
    double snapThreshold = SNAP_THRESHOLD_DEFAULT;
    double slideThreshold = SLIDE_THRESHOLD_DEFAULT;
    /// Button N at index N; a gap in the numbers leaves a null slot.
    std::vector<std::shared_ptr<pb::DisplayObject>> buttonClips;

    std::shared_ptr<pb::DisplayObject> mask_mc;
    std::shared_ptr<pb::DisplayObjectContainer> menu_mc;
    std::shared_ptr<pb::DisplayObject> highlight_mc;

    /// Once: mask_mc becomes menu_mc's mask, highlight_mc is looked up in menu_mc.
    virtual void Init();
    /// Collects the buttons and computes the layout values; call after the buttons exist.
    virtual void InitializeButtons();
    /// Marks button i: only with a highlight; negative hides it, 0..count-1 moves it onto the button
    /// and settles the list with i selected, anything else (or a gap) does nothing.
    void setCurrent(int i);
    /// Starts settling (i: the selected button, -1 none).
    void snapMenu(int i = -1);

    /// The button number a child name gives: "button_<N>" (an empty or non-numeric remainder
    /// reads as 0); -1 for a name that does not start with "button_".
    static int buttonNumber(const std::string& name);

    // IControllable: the handlers come and go; motion flags and position are kept.
    bool isInitialized() const override { return initialized_; }
    bool isRunning() const override { return running_; }
    bool isPaused() const override { return paused_; }
    void Start() override;
    void Stop() override;
    void Pause() override;
    void Resume() override;
    void Reset() override;
    void Destroy() override;

    bool mouseDown() const { return mouseDown_; }
    bool dragging() const { return dragging_; }
    bool sliding() const { return sliding_; }
    bool snapping() const { return snapping_; }
    /// Any of the four: the menu is being pressed or is moving.
    bool busy() const { return mouseDown_ || dragging_ || sliding_ || snapping_; }

    // Layout values (see InitializeButtons), for the owner and tests.
    double origin() const { return origin_; }
    double cellSize() const { return cellSize_; }
    int cellsPerScreen() const { return cellsPerScreen_; }
    int lowestCell() const { return lowestCell_; }
    double upperLimit() const { return upperLimit_; }
    double lowerLimit() const { return lowerLimit_; }
    /// menu_mc's x (horizontal) or y (vertical).
    double position() const;
    /// The settle target while snapping.
    double target() const { return target_; }

    /// The handlers (public so a test can drive them frame by frame).
    void handlePress(pb::MouseEvent& event);
    void handleFrame(pb::Event& event);
    void handleRelease(pb::MouseEvent& event);

protected:
    bool initialized_ = false, running_ = false, paused_ = false;

private:
    void attach();
    void detach();
    void setPosition(double value);
    double pointer() const;
    double extentOf(const pb::DisplayObject& object) const;

    bool mouseDown_ = false, dragging_ = false, sliding_ = false, snapping_ = false;
    double pressPoint_ = 0, lastPoint_ = 0, lastMove_ = 0;
    double dragStartPos_ = 0, dragStartPointer_ = 0;
    double speed_ = 0, target_ = 0;
    double origin_ = 0, cellSize_ = 0, upperLimit_ = 0, lowerLimit_ = 0;
    int cellsPerScreen_ = 0, lowestCell_ = 0;
    bool attached_ = false, frameByHook_ = false, upByHook_ = false;
    pb::Stage* upStage_ = nullptr;  // the stage whose release event is listened to (no hook)
};

using ScrollingMenuPtr = std::shared_ptr<ScrollingMenu>;
