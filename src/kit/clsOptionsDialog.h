// The options dialog: music, sound and voice sliders that set their volume buses while they
// move, the "show new apps" check box and Close; modal while shown, saving the options on each
// check-box tap and on closing. Its slider labels also take the hidden developer tap sequences.
#pragma once
#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "asData/clsGlobalConstants.h"
#include "kit/clsGradientDynamicText.h"
#include "kit/clsStandardButton.h"
#include "platform/BitmapData.h"
#include "platform/Event.h"
#include "platform/LoaderQueue.h"
#include "platform/Sprite.h"

class EntryObject;

class clsOptionsDialog : public pb::Sprite {
public:
    /// Keeps the entry object with its constants and strings; builds nothing.
    explicit clsOptionsDialog(EntryObject* main);
    static std::shared_ptr<clsOptionsDialog> create(EntryObject* main) { return std::make_shared<clsOptionsDialog>(main); }
    ~clsOptionsDialog() override;

    /// Starts loading the background picture (app.xml Options/Background under _data/); the
    /// dialog is built, made modal and added on top of the entry object once it is in. Called
    /// again while loading or shown it does nothing; after a failed load it tries again.
    void Show();
    /// Closes: leaves the frame and release lists, saves the options, leaves the modal stack
    /// (Paused stays set while other modal screens are open), runs the entry object's
    /// options-changed list, then has the entry object destroy and drop the dialog.
    void Hide();
    /// Releases everything: list entries, handlers, texts, thumb and button pictures, buttons,
    /// the tap sequences and the background load. Safe to repeat.
    void destroy();

    /// Whether the dialog has been built and not yet destroyed.
    bool isShown() const { return built_ && !destroyed_; }

    // Slider travel relative to the background's left edge comes from gc; these are the ranges.
    static constexpr double MusicMax = 0.5, SoundsMax = 0.5, VoiceMax = 2;

    EntryObject* cMain = nullptr;
    std::shared_ptr<clsGlobalConstants> gc;
    nlohmann::json gStrings;

    /// The dimming backdrop over the art area; takes the taps meant for what lies below.
    pb::SpritePtr MouseIntercept;
    pb::SpritePtr Background;
    std::shared_ptr<pb::LoaderQueue> BackgroundLoader;
    clsGradientDynamicTextPtr txtTitle, txtMusic, txtShowMore, txtSounds, txtVoice;
    pb::BitmapDataPtr bmMusicSlider, bmSoundsSlider, bmVoiceSlider;
    pb::SpritePtr MusicSlider, SoundsSlider, VoiceSlider;
    /// The thumb is held (from a press on it to the next release anywhere).
    bool bMusic = false, bSounds = false, bVoice = false;
    clsStandardButtonPtr btnClose, btnShowMore;

    // The handlers (public so tests and owners can drive them).
    /// Each frame: every held thumb goes to the pointer's x (whole units, clamped to its travel)
    /// and writes its option and its bus.
    void onEnterFrame();
    /// Any stage release: ends every hold.
    void onStageMouseUp();
    /// Check box: flips the saved "show new apps" flag, shows it, saves the options.
    void onShowMore();
    /// Close button: closes the dialog and keeps the release from everything else.
    void onClose(pb::MouseEvent* e);

private:
    void loaded();
    void build(const pb::BitmapDataPtr& picture);
    void addSequences();
    double travelLeft() const;
    double travelRight() const;
    pb::Stage* stageOf() const;

    bool built_ = false, destroyed_ = false, hiding_ = false;
    // Sheet copies the buttons show; the buttons never free picture data.
    pb::BitmapDataPtr bmCheck_, bmClose_s_, bmClose_h_;
};

using clsOptionsDialogPtr = std::shared_ptr<clsOptionsDialog>;
