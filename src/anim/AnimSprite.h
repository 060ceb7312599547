// The frame-sheet player's canvas: a bitmap object that steps through named sequences of a frame table.
#pragma once
#include <memory>
#include <string>
#include <vector>

#include "anim/AnimSeqData.h"
#include "anim/AnimTextureSheet.h"
#include "platform/Bitmap.h"

/// Time is counted in updates: each updateAnimation adds a fixed 0.016 s whatever time really
/// passed, and steps while the gathered time is strictly above the sequence's time per step. The
/// canvas is maxRect of the table and is cleared before every draw. On screen the canvas is shown
/// by drawing the region it holds straight from the atlas picture at its offset, the same pixels,
/// so a back end does not upload a new canvas texture at every step.
class AnimSprite : public pb::Bitmap {
public:
    explicit AnimSprite(pb::BitmapDataPtr pixels = nullptr, bool centered = false);

    AnimTextureSheetPtr mAnimSheet;
    std::vector<std::shared_ptr<AnimSeqData>> mSequences;  ///< lookups take the first of a name
    std::shared_ptr<AnimSeqData> curAnim;
    bool dirty = false;        ///< the canvas must be redrawn
    bool donePlaying = false;  ///< the current sequence has ended (or was stopped)
    unsigned curIndex = 0;     ///< the sheet frame shown
    unsigned curFrame = 0;     ///< the position within the current sequence
    bool Centered = false;
    double frameTimer = 0;
    double fakeElapsed = 0.016;

    /// Keeps the table, makes the canvas, turns smoothing on, clears the current sequence and
    /// draws frame 0; nothing for null.
    void initialize(AnimTextureSheetPtr table);
    /// Appends a sequence; names may repeat.
    void addSequence(const std::string& name, std::vector<int> frames, double rate = 0, bool loop = true);
    std::shared_ptr<AnimSeqData> findSequence(const std::string& name) const;
    std::shared_ptr<AnimSeqData> getSequenceData(int i) const;
    std::string getSequence(int i) const;
    int numSequences() const { return int(mSequences.size()); }
    int numFrames() const { return mAnimSheet ? mAnimSheet->numFrames() : 0; }
    const AnimTextureSheetPtr& tileSheet() const { return mAnimSheet; }
    unsigned seqFrame() const { return curFrame; }

    /// The sheet frame shown.
    unsigned frame() const { return curIndex; }
    /// A position of the current sequence when it has more than one frame, otherwise a sheet
    /// frame index; marks a redraw. A position past the sequence's end is logged and shows nothing new.
    void setFrame(unsigned value);

    /// Starts the sequence from its first position; an unknown name is logged and leaves no
    /// current sequence. A one-frame (or empty) sequence is done at once.
    void play(const std::string& name);
    /// Resumes the current sequence where it stands.
    void play();
    void stop() { donePlaying = true; }
    bool isPlaying() const { return !donePlaying; }
    /// One position forward or back, held within the sequence.
    void frameAdvance(bool forward);
    /// Redraws now when forced or when a redraw is pending.
    void drawFrame(bool force = false);
    /// One update: pacing, then the pending redraw.
    void updateAnimation();
    /// Frees the canvas pixels.
    void destroy();

    /// Draws what the canvas holds: the last drawn frame's region from the atlas, at its offset.
    void collectContent(pb::RenderList& list, const pb::RenderState& state) const override;

private:
    void advance();
    void redraw();

    int drawnIndex_ = -1;  // the frame the canvas holds, -1 when it holds none
};

using AnimSpritePtr = std::shared_ptr<AnimSprite>;
