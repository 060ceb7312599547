// A container with a timeline of numbered (from 1) and labelled frames whose children come and go
// by frame spans, with keyframed and tweened transforms; playing clips advance once per stage frame.
#pragma once
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/DisplayObjectContainer.h"

namespace pb {

class MovieClip : public DisplayObjectContainer {
public:
    struct FrameLabel {
        std::string name;
        int frame = 1;
    };
    /// What a keyframe sets on its child.
    struct ChildState {
        double x = 0, y = 0, scaleX = 1, scaleY = 1, rotation = 0, alpha = 1;
        bool visible = true;
    };
    struct Keyframe {
        int frame = 1;
        ChildState state;
        /// Interpolate from this keyframe to the next one of the span.
        bool tween = false;
        /// -1 (ease in) .. 0 (linear) .. 1 (ease out), as a quadratic bend of the progress.
        double ease = 0;
    };
    /// One child object's life on the timeline: created when the playhead enters the span, removed
    /// when it leaves. `content` tells the factory what to make.
    struct Span {
        std::string name;
        int firstFrame = 1, lastFrame = 1;
        std::vector<Keyframe> keys;  // sorted by frame; a frame before the first key uses the first
        int content = -1;
    };
    /// An immutable description shared by every instance of a symbol.
    struct Timeline {
        int totalFrames = 1;
        std::vector<FrameLabel> labels;  // sorted by frame
        std::vector<int> stopFrames;     // the clip stops when the playhead enters one of these
        std::vector<Span> spans;         // bottom to top
    };
    /// Makes the display object of a span (null: the span shows nothing).
    using ChildFactory = std::function<DisplayObjectPtr(const Span&)>;

    /// An empty clip of one frame.
    MovieClip();
    /// A clip showing frame 1 of `timeline`, playing unless it has one frame or frame 1 stops it.
    MovieClip(std::shared_ptr<const Timeline> timeline, ChildFactory factory);
    ~MovieClip() override;
    static std::shared_ptr<MovieClip> create(std::shared_ptr<const Timeline> timeline, ChildFactory factory) {
        return std::make_shared<MovieClip>(std::move(timeline), std::move(factory));
    }

    /// The frame shown, from 1.
    int currentFrame() const { return frame_; }
    int totalFrames() const { return timeline_->totalFrames; }
    /// The label of the current frame or of the nearest labelled frame before it; empty when none.
    std::string currentLabel() const;
    /// The label of exactly the current frame; empty when it has none.
    std::string currentFrameLabel() const;
    const std::vector<FrameLabel>& labels() const { return timeline_->labels; }
    /// Frame of a label, or 0 when the clip has no such label.
    int frameOfLabel(const std::string& label) const;

    /// Starts advancing (nothing for a clip of one frame).
    void play();
    void stop() { playing_ = false; }
    bool isPlaying() const { return playing_; }
    /// Goes to a frame (clamped to 1..totalFrames, with a trace line when out of range) and stops.
    void gotoAndStop(int frame);
    /// Goes to a label's frame and stops; an unknown label is traced and nothing moves.
    void gotoAndStop(const std::string& label);
    /// Goes to a frame or label and plays from there (a stop frame entered stops it again).
    void gotoAndPlay(int frame);
    void gotoAndPlay(const std::string& label);
    /// One frame forward or back and stop; nothing beyond the first or last frame.
    void nextFrame();
    void prevFrame();

    /// Moves every playing clip that is on stage one frame on, looping after the last frame to
    /// frame 1. The stage calls it once per frame, before the enter-frame broadcast. Clips made
    /// during the call wait for the next one; clips destroyed during it are skipped.
    static void advanceAll();
    /// Number of clips alive (tests, leak checks).
    static size_t liveClips();

    /// The state a span's child has on `frame` (keyframes and tweens), for tools and tests.
    static ChildState stateAt(const Span& span, int frame);

private:
    struct Active {
        int span = -1;
        DisplayObjectPtr object;
        int key = -2;       // index of the governing keyframe last written (-2: none yet)
    };
    void enterFrame(int frame, bool byPlaying);
    void applyFrame();
    int insertIndexFor(int span) const;
    int clampFrame(int frame) const;

    std::shared_ptr<const Timeline> timeline_;
    ChildFactory factory_;
    int frame_ = 1;
    bool playing_ = false;
    std::vector<Active> active_;  // sorted by span index
    size_t slot_ = 0;             // place in the live-clip registry
};

using MovieClipPtr = std::shared_ptr<MovieClip>;

}  // namespace pb
