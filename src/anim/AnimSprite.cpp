// Sequence stepping and drawing of the frame-sheet player's canvas.
#include "anim/AnimSprite.h"

#include "core/App.h"

// Steps through sequences of sheet frames and keeps the current one drawn on a canvas. The playing
// and positioning methods only change curFrame and curIndex and mark the canvas dirty;
// updateAnimation or drawFrame then redraws it and records the result in drawnIndex_.
// collectContent works from drawnIndex_, not curIndex, so a new position stays off the screen
// until that redraw. initialize supplies the table and canvas all this relies on.
AnimSprite::AnimSprite(pb::BitmapDataPtr pixels, bool centered) : pb::Bitmap(std::move(pixels)), Centered(centered) {}

void AnimSprite::initialize(AnimTextureSheetPtr table) {
    if (!table) return;
    mAnimSheet = std::move(table);
    const pb::Rect& size = mAnimSheet->maxRect();
    // An atlas without frames gets no canvas: there is nothing to draw.
    if (size.width >= 1 && size.height >= 1)
        setBitmapData(pb::BitmapData::create(int(size.width), int(size.height), true, 0x00000000));
    setSmoothing(true);
    drawnIndex_ = -1;
    // Cleared before setFrame, which would otherwise read 0 as a position in the old sequence
    // instead of sheet frame 0.
    curAnim = nullptr;
    setFrame(0);
    drawFrame();
}

void AnimSprite::addSequence(const std::string& name, std::vector<int> frames, double rate, bool loop) {
    mSequences.push_back(std::make_shared<AnimSeqData>(name, std::move(frames), rate, loop));
}

std::shared_ptr<AnimSeqData> AnimSprite::findSequence(const std::string& name) const {
    for (const auto& s : mSequences)
        if (s->seqName == name) return s;
    return nullptr;
}

std::shared_ptr<AnimSeqData> AnimSprite::getSequenceData(int i) const {
    return i >= 0 && i < numSequences() ? mSequences[i] : nullptr;
}

std::string AnimSprite::getSequence(int i) const {
    auto s = getSequenceData(i);
    return s ? s->seqName : std::string();
}

void AnimSprite::setFrame(unsigned value) {
    // Stored even when it lies past the sequence's end; advance and frameAdvance bring it back
    // into range before they index with it.
    curFrame = value;
    if (curAnim && curAnim->arFrames.size() > 1) {
        // With arFrames {4, 7, 9}, value 1 shows sheet frame 7, while value 3 is logged and leaves
        // curIndex alone.
        if (value < curAnim->arFrames.size()) curIndex = unsigned(curAnim->arFrames[value]);
        else App::Log("AnimSprite: position " + std::to_string(value) + " is past the end of sequence '" +
                      curAnim->seqName + "'");
    } else {
        curIndex = value;
    }
    dirty = true;
}

void AnimSprite::play(const std::string& name) {
    curFrame = 0;
    curIndex = 0;
    frameTimer = 0;
    auto seq = findSequence(name);
    if (!seq) {
        App::Log("play: cannot find sequence: " + name);
        curAnim = nullptr;
        return;
    }
    curAnim = seq;
    if (!seq->arFrames.empty()) curIndex = unsigned(seq->arFrames.front());
    donePlaying = false;
    dirty = true;
    // A sequence of one frame has nothing to step through; an empty one has nothing at all.
    if (seq->arFrames.size() <= 1) donePlaying = true;
}

void AnimSprite::play() {
    donePlaying = false;
    dirty = true;
    frameTimer = 0;
}

void AnimSprite::frameAdvance(bool forward) {
    if (!curAnim || curAnim->arFrames.empty()) return;
    const unsigned last = unsigned(curAnim->arFrames.size() - 1);
    // Stops at the last position even for a looping sequence; only advance wraps round.
    if (forward) curFrame = curFrame < last ? curFrame + 1 : last;
    else curFrame = curFrame > 0 ? std::min(curFrame - 1, last) : 0;
    curIndex = unsigned(curAnim->arFrames[curFrame]);
    dirty = true;
}

// Needs a current sequence, which updateAnimation checks before calling.
void AnimSprite::advance() {
    const size_t size = curAnim->arFrames.size();
    // play() without a name clears donePlaying even for an empty sequence, so one can get this
    // far.
    if (size == 0) {
        donePlaying = true;
        return;
    }
    if (curFrame + 1 >= size) {
        if (curAnim->loop) curFrame = 0;
        else {
            donePlaying = true;
            curFrame = unsigned(size - 1);
        }
    } else {
        ++curFrame;
    }
    curIndex = unsigned(curAnim->arFrames[curFrame]);
    dirty = true;
}

void AnimSprite::updateAnimation() {
    if (curAnim && curAnim->delay > 0 && !donePlaying) {
        frameTimer += fakeElapsed;
        // The remainder carries over: at 30 steps per second the delay is about 0.0333, so the
        // first step comes on the third update (0.048) and leaves about 0.0147. A delay shorter
        // than one update takes several steps here.
        while (frameTimer > curAnim->delay) {
            frameTimer -= curAnim->delay;
            advance();
        }
    }
    if (dirty) redraw();
}

void AnimSprite::drawFrame(bool force) {
    if (force || dirty) redraw();
}

void AnimSprite::redraw() {
    dirty = false;
    const auto& canvas = bitmapData();
    if (!canvas || canvas->disposed()) return;
    canvas->fillRect(canvas->rect(), 0x00000000);
    // An index outside the table becomes -1, which leaves the canvas cleared and makes
    // collectContent draw nothing.
    drawnIndex_ = mAnimSheet && int(curIndex) < mAnimSheet->numFrames() ? int(curIndex) : -1;
    if (drawnIndex_ >= 0) mAnimSheet->drawFrame(drawnIndex_, *canvas);
    if (Centered) {
        // Every redraw sets the position again, so a centred sprite keeps no x or y given from
        // outside: a 100 by 60 canvas sits at -50, -30.
        setX(-canvas->width() / 2.0);
        setY(-canvas->height() / 2.0);
    }
}

void AnimSprite::destroy() {
    // The disposed bitmap stays attached, which is why redraw and collectContent test disposed()
    // as well as null.
    if (bitmapData()) bitmapData()->dispose();
    drawnIndex_ = -1;
}

void AnimSprite::collectContent(pb::RenderList& list, const pb::RenderState& state) const {
    const auto& canvas = bitmapData();
    if (!canvas || canvas->disposed() || drawnIndex_ < 0 || !mAnimSheet) return;
    const pb::Rect& region = mAnimSheet->region(drawnIndex_);
    const pb::Point& offset = mAnimSheet->offset(drawnIndex_);
    // The canvas's own bounds clip the region, as its copy into the canvas did.
    const pb::Rect shown = pb::Rect{offset.x, offset.y, region.width, region.height}.intersected(canvas->rect());
    if (shown.isEmpty()) return;
    // Moves the visible part back into atlas coordinates. A 50 by 40 region at 200, 0 with offset
    // -10, 5 on a 40 by 45 canvas shows 0, 5, 40, 40, so the source is 210, 0, 40, 40 and the
    // translation -210, 5 puts it back at 0, 5.
    const pb::Rect source{region.x + shown.x - offset.x, region.y + shown.y - offset.y, shown.width, shown.height};
    list.add(state, mAnimSheet->pixels(), source, pb::Matrix::translation(offset.x - region.x, offset.y - region.y),
             smoothing());
}
