// A host without any video: frames step on virtual time at the stage's frame rate, input comes
// from scripts or direct calls, and the stage is drawn into a picture only when asked.
#pragma once
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "platform/BitmapData.h"
#include "platform/CairoRenderer.h"
#include "platform/FrameLoop.h"
#include "platform/Host.h"

namespace pb {

class HeadlessHost : public Host {
public:
    using Script = std::function<void(HeadlessHost&)>;

    /// A screen of this many pixels (the stage fits the design area into it).
    explicit HeadlessHost(int screenWidth = 1366, int screenHeight = 768);

    Stage& stage() override { return *stage_; }
    StagePtr stagePtr() override { return stage_; }
    /// Runs scripted input due for each frame, then the frame with dt = 1 / frame rate.
    void step(int frames = 1) override;
    /// Steps until the app asks to exit or `maxFrames` frames have run (0: until exit). Returns 0.
    int run(uint64_t maxFrames = 0) override;
    uint64_t frames() const override { return loop_.frames(); }
    /// Seconds of virtual time run so far.
    double elapsed() const { return elapsed_; }

    /// Runs `script` just before frame `frame` (counting from 1) is advanced; several scripts
    /// for one frame run in the order they were added, including ones added by those scripts.
    /// A frame that has already run is refused with a trace line.
    void at(uint64_t frame, Script script);

    // Input delivered at once, in screen pixels.
    void press(double x, double y) { stage_->pointerDown(x, y); }
    void move(double x, double y) { stage_->pointerMove(x, y); }
    void release(double x, double y) { stage_->pointerUp(x, y); }
    void touchBegin(int id, double x, double y) { stage_->touchBegin(id, x, y); }
    void touchMove(int id, double x, double y) { stage_->touchMove(id, x, y); }
    void touchEnd(int id, double x, double y) { stage_->touchEnd(id, x, y); }
    /// Key down then up; returns false when a listener prevented the key's default action.
    bool key(int keyCode);
    void keyDown(int keyCode) { stage_->keyDown(keyCode); }
    void keyUp(int keyCode) { stage_->keyUp(keyCode); }
    void text(const std::string& utf8) { stage_->textInput(utf8); }
    void deactivate() { stage_->setActive(false); }
    void activate() { stage_->setActive(true); }
    void resize(int width, int height) { stage_->setScreenSize(width, height); }

    /// The stage as it would show now, drawn into an opaque picture of the screen size.
    BitmapDataPtr screenshot();
    /// Writes screenshot() as a PNG file (folders made as needed); false with a trace line on failure.
    bool saveScreenshot(const std::string& path);

private:
    StagePtr stage_;
    FrameLoop loop_;
    CairoRenderer renderer_;
    double elapsed_ = 0;
    std::map<uint64_t, std::vector<Script>> scripts_;
};

}  // namespace pb
