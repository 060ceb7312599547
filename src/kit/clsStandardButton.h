// The app's button: a static and a highlighted picture centred on its origin, an optional
// rendered label with a disabled twin, an invisible enlarged hit area and up to four callbacks.
#pragma once
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "kit/clsGradientDynamicText.h"
#include "kit/clsStandardButtonSettings.h"
#include "platform/Bitmap.h"
#include "platform/BitmapData.h"
#include "platform/Event.h"
#include "platform/Sprite.h"

class EntryObject;

/// The optional parts of a clsStandardButton; the defaults make a desktop button with no callbacks but
/// the mouse-up one. Fill by name: `{.bMobileMode = true}`.
struct clsStandardButtonOptions {
    using Callback = std::function<void(pb::MouseEvent*)>;
    Callback CallBack_MOUSEDOWN = nullptr;
    Callback CallBack_MOUSEOVER = nullptr;
    Callback CallBack_MOUSEOUT = nullptr;
    /// Mobile mode: the highlighted picture shows while the button is pressed; the mouse-down
    /// and mouse-up callbacks fire. Desktop mode: the highlighted picture shows while the
    /// pointer is over it; the mouse-over, mouse-out and mouse-up callbacks fire.
    bool bMobileMode = false;
    /// The button stays pressed after a release until the next press on it, which calls the
    /// mouse-up callback.
    bool keepMouseDown = false;
    /// Pictures drawn flipped left to right.
    bool Mirrored = false;
};

class clsStandardButton : public pb::Sprite {
public:
    /// A callback receives the pointer event that caused it, or null (ReleaseMouse).
    using Callback = std::function<void(pb::MouseEvent*)>;

    using Options = clsStandardButtonOptions;

    /// Builds the button (see the constructor) and returns it; use this rather than the constructor.
    /// In both modes (Options) the mouse-up callback fires for a press that began on the button
    /// and is released over it. The picture data stays the caller's (never disposed here); the
    /// settings are shared.
    static std::shared_ptr<clsStandardButton> create(EntryObject* root, const std::string& text,
                                                     const clsStandardButtonSettingsPtr& settings,
                                                     pb::BitmapDataPtr image_s, pb::BitmapDataPtr image_h,
                                                     Callback CallBack_MOUSEUP = nullptr, Options options = {});
    /// `root` gives the constants (gc) and the stage mouse-up list; without it (or before its
    /// constants exist) the general hit-area enlargement and the disabled look are empty.
    /// An empty `text` makes a button without labels.
    clsStandardButton(EntryObject* root, const std::string& text, const clsStandardButtonSettingsPtr& settings,
                      pb::BitmapDataPtr image_s, pb::BitmapDataPtr image_h, Callback CallBack_MOUSEUP = nullptr,
                      Options options = {});
    ~clsStandardButton() override;

    /// Disabled: no callbacks, no pointer listeners, static picture and the disabled label.
    bool Enabled() const { return enabled_; }
    void setEnabled(bool value);

    /// The label's (laid-out) text; "" for a button without a label.
    std::string text() const;
    /// Sets both labels and places them again; nothing on a button without a label.
    void setText(const std::string& value);
    /// With `redraw`, fits both labels again to the current static picture; then places them by
    /// the style's alignment ("center", "left" or "right", compared exactly; anything else keeps x).
    void RepositionText(bool redraw = true);
    /// New picture data, re-centred at `offset` (none: 0, 0); the hit area keeps its size and place.
    void UpdateImages(pb::BitmapDataPtr image_s, pb::BitmapDataPtr image_h, bool redraw = true, bool mirrored = false,
                      std::optional<pb::Point> offset = std::nullopt);
    /// Calls the mouse-up callback without an event when enabled and pressed; the pressed state
    /// ends at the next stage release.
    void ReleaseMouse();
    /// Only swap which picture shows.
    void ShowHighlightedState();
    void ShowStaticState();
    /// Removes children, listeners and the stage mouse-up entry, destroys the labels and the hit
    /// area, drops the callbacks and settings. The picture data is not disposed. Safe to repeat.
    void destroy();

    // Pointer handlers (public so owners can forward events). The event may be null.
    void MOUSE_DOWN(pb::MouseEvent* e);
    void MOUSE_UP(pb::MouseEvent* e);
    void Stage_MOUSE_UP(pb::MouseEvent* e);
    void MOUSE_OVER(pb::MouseEvent* e);
    void MOUSE_OUT(pb::MouseEvent* e);

    /// The invisible rectangle under the other children that enlarges the area taking presses.
    const std::shared_ptr<pb::Bitmap>& hitArea() const { return hitArea_; }

    std::shared_ptr<pb::Bitmap> Image_s, Image_h;
    /// Normal and disabled label; both null for a button without a label.
    clsGradientDynamicTextPtr Textbox, Textbox_d;
    Callback CallBack_MOUSEUP, CallBack_MOUSEDOWN, CallBack_MOUSEOVER, CallBack_MOUSEOUT;
    bool bMobileMode;
    /// Pressed: set by a press on the button, cleared by the stage release step.
    bool bMouseDown = false;
    bool keepMouseDown;
    bool Mirrored;
    /// Offset of the pictures from their centred place (the label does not follow it).
    pb::Point ImageOffset;

private:
    void addListeners();
    void removeListeners();
    void addStageEntry();
    void removeStageEntry();
    void onStage(bool on);
    clsSize fitBox() const;
    EntryObject* liveRoot() const;

    EntryObject* root_;
    std::weak_ptr<pb::DisplayObject> rootLife_;  // the root may go first
    clsStandardButtonSettingsPtr settings_;
    clsTextDataPtr textInfo;
    pb::Rect hitAreaRect;
    std::shared_ptr<pb::Bitmap> hitArea_;
    bool enabled_ = false;
    bool releasePending_ = false;
    bool destroyed_ = false;
    bool stageEntry_ = false;
};

using clsStandardButtonPtr = std::shared_ptr<clsStandardButton>;
