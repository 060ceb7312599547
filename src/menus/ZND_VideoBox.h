// The app's full-screen modal video player: the box over the whole visible screen with play,
// pause and close buttons that fade away 4 s after the last touch, subtitles near the top and a
// vertical volume knob that sets the voice volume.
#pragma once
#include <functional>
#include <memory>
#include <string>

#include "anim/DragTracker.h"
#include "kit/TimerEx.h"
#include "kit/clsGradientDynamicText.h"
#include "kit/clsStandardButton.h"
#include "kit/clsTextData.h"
#include "menus/VideoBox.h"

class EntryObject;
class ZND_BookPage;

class ZND_VideoBox : public VideoBox {
public:
    /// The shell makes the one player at start-up, once its constants exist (create(), which
    /// also runs init()).
    static std::shared_ptr<ZND_VideoBox> create(EntryObject* main);
    explicit ZND_VideoBox(EntryObject* main);
    ~ZND_VideoBox() override;

    /// What the player needs of the shell beyond EntryObject: its navigation bar (shown again on
    /// closing) and its main menu while one exists (whose music pauses while a video plays).
    std::weak_ptr<pb::DisplayObject> navBar;
    std::function<std::shared_ptr<ZND_BookPage>()> mainMenu;

    /// Covers the visible screen (localWidth x localHeight at x -offsetX), builds the buttons,
    /// the subtitle, the volume meter and knob with its drag tracker, and hooks the shell's
    /// stage press and release lists and the fade timer.
    void init() override;
    /// Opens the player on video `index` (the shell has hidden the page layer and the bar).
    void playKPVVideo(int index);
    /// Clears the subtitle, lets the sound follow the voice bus, then starts (or resumes).
    void playVideo() override;
    /// Closes the player: stops the video, saves the options, restores what the opening hid and
    /// leaves the modal stack. The event, when given, goes no further.
    void closeClick(pb::MouseEvent* event);
    /// Takes its handlers off the shell's lists and the timer and releases its parts.
    void destroy() override;

    /// The player is open (on the display tree).
    bool shown() const { return parent() != nullptr; }

    // Parts (public for tests).
    clsStandardButtonPtr btnPause, btnPlay, btnClose;
    clsGradientDynamicTextPtr subtitle;
    clsTextDataPtr subtitleStyle;
    std::shared_ptr<pb::Bitmap> volumeMeter;
    std::shared_ptr<pb::Sprite> volumeKnob;
    DragTrackerPtr knobTracker;
    std::unique_ptr<TimerEx> fadeTimer;
    /// The knob's range: its y from knobTop (voice volume 2) to knobTop + knobSpan (0).
    double knobTop = 0, knobSpan = 0;

    /// The handlers (public so tests can drive them as the shell's lists and the timer would).
    void stageMouseDown(pb::MouseEvent& event);
    void stageMouseUp(pb::MouseEvent& event);
    void knobDragged(DragTracker& tracker);
    void showSubtitle(const std::string& text);
    void videoComplete();
    /// Tweens the three buttons to alpha 1 (in) or 0 (out) in 0.25 s x the distance left.
    void fadeControls(bool in);

private:
    void buildButtons();
    void placeKnob();

    EntryObject* main_;
    std::weak_ptr<pb::DisplayObject> mainLife_;
    bool listening_ = false;
};

using ZND_VideoBoxPtr = std::shared_ptr<ZND_VideoBox>;
