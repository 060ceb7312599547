// The host on a real (or offscreen) SDL window: input mapped onto the stage, frames at the
// stage's rate, the stage drawn through the SDL back end.
#pragma once
#include <cstdint>
#include <map>
#include <memory>

#include "platform/FrameLoop.h"
#include "platform/Host.h"
#include "platform/RenderList.h"

struct SDL_Window;
struct SDL_Renderer;
union SDL_Event;

namespace pb {

class SdlRenderer;

class SdlHost : public Host {
public:
    /// Opens a resizable window of this size (x11 or wayland on a desktop, the offscreen driver
    /// without a display) with a GL renderer, and a stage fitted to it. Check ok() afterwards.
    SdlHost(int windowWidth, int windowHeight);
    ~SdlHost() override;
    SdlHost(const SdlHost&) = delete;
    SdlHost& operator=(const SdlHost&) = delete;

    /// Whether there is a desktop to open a window on: DISPLAY or WAYLAND_DISPLAY is set.
    static bool haveDisplay();

    /// False (after a trace line) when no window or renderer could be made; the stage still
    /// exists then, but step() and run() draw nothing and run() returns 1 at once.
    bool ok() const;

    Stage& stage() override { return *stage_; }
    StagePtr stagePtr() override { return stage_; }
    /// Handles pending window events, then runs one frame with dt = 1 / frame rate and draws
    /// it, `frames` times, without waiting between frames.
    void step(int frames = 1) override;
    /// Runs frames paced to the stage's frame rate (dt measured on the wall clock) until the
    /// stage asks to exit, the window closes, or `maxFrames` frames have run (0: no limit).
    /// Returns 0, or 1 when the host is not ok().
    int run(uint64_t maxFrames = 0) override;
    uint64_t frames() const override { return loop_.frames(); }

    /// True once the window was closed (or SDL asked to quit).
    bool closed() const { return closed_; }
    /// The window (title, size, full screen); null when none could be made.
    SDL_Window* window() const { return window_; }
    /// The back end drawing the stage; null when !ok().
    SdlRenderer* renderer() { return renderer_.get(); }

    /// Maps one SDL event onto the stage (pointer, touch, keys, text, resize, focus, close).
    void handleEvent(const SDL_Event& event);

private:
    void pumpEvents();
    void frame(double dt);
    void syncTextInput();

    StagePtr stage_;
    FrameLoop loop_;
    SDL_Window* window_ = nullptr;
    SDL_Renderer* sdlRenderer_ = nullptr;
    std::unique_ptr<SdlRenderer> renderer_;
    RenderList list_, ahead_;
    bool closed_ = false;
    bool ownsVideo_ = false;
    std::map<int64_t, int> fingers_;  // SDL finger id to the small id the stage sees
};

}  // namespace pb
