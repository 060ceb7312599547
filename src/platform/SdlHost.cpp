// SDL window, GL renderer, event mapping onto the stage and the paced frame loop.
#include "platform/SdlHost.h"

#include "platform/FrameQueue.h"

#include <SDL.h>

#include <algorithm>
#include <cstdlib>
#include <map>

#include "platform/BackgroundWriter.h"
#include "platform/Event.h"
#include "platform/Log.h"
#include "platform/SdlRenderer.h"
#include "platform/TextField.h"

namespace pb {

namespace {
// A long stall (a dragged window, a debugger) must not throw app time far ahead in one frame.
constexpr double kMaxFrameSeconds = 0.25;

// Video up with the driver asked for, the desktop's, or offscreen when there is no display.
// Counted by SDL, so every host that started it can stop it again.
bool startVideo() {
    if (SDL_WasInit(SDL_INIT_VIDEO)) return SDL_InitSubSystem(SDL_INIT_VIDEO) == 0;
    // The device back key arrives as a key, for the app to handle, instead of ending the activity.
    SDL_SetHint(SDL_HINT_ANDROID_TRAP_BACK_BUTTON, "1");
    const char* asked = std::getenv("SDL_VIDEODRIVER");
    bool chosen = asked && *asked;
#if defined(__linux__) && !defined(__ANDROID__)
    if (!chosen && !SdlHost::haveDisplay()) {
        SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
        chosen = true;
    }
#endif
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) == 0) return true;
    std::string err = SDL_GetError();
    if (chosen) {
        trace("SdlHost: video could not start: " + err);
        return false;
    }
    SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) == 0) {
        trace("SdlHost: no desktop video (" + err + "); running offscreen");
        return true;
    }
    trace("SdlHost: video could not start: " + err);
    return false;
}

// GL first, GLES where GL is missing (phones); the software renderer cannot blend premultiplied pictures.
SDL_Renderer* makeRenderer(SDL_Window* window) {
    const char* asked = SDL_GetHint(SDL_HINT_RENDER_DRIVER);
    std::vector<std::string> drivers;
    if (asked && *asked) {
        if (std::string(asked) == "software")
            trace("SdlHost: the software renderer cannot blend premultiplied pictures; using GL instead");
        else
            drivers.push_back(asked);
    }
    for (const char* d : {"opengl", "opengles2"})
        if (drivers.empty() || drivers[0] != d) drivers.push_back(d);
    for (auto& d : drivers) {
        for (int i = 0; i < SDL_GetNumRenderDrivers(); ++i) {
            SDL_RendererInfo info;
            if (SDL_GetRenderDriverInfo(i, &info) != 0 || d != info.name) continue;
            if (SDL_Renderer* r = SDL_CreateRenderer(window, i, SDL_RENDERER_ACCELERATED)) return r;
            trace("SdlHost: renderer " + d + " failed: " + SDL_GetError());
        }
    }
    return nullptr;
}

int keyCodeOf(SDL_Keycode k) {
    switch (k) {
        case SDLK_AC_BACK:
        case SDLK_ESCAPE: return KeyboardEvent::BACK;
        case SDLK_SPACE: return KeyboardEvent::SPACE;
        case SDLK_TAB: return KeyboardEvent::TAB;
        case SDLK_RETURN:
        case SDLK_KP_ENTER: return KeyboardEvent::ENTER;
        default: break;
    }
    // The rest carry the usual desktop key codes that the app's key tables name.
    if (k >= SDLK_a && k <= SDLK_z) return 65 + int(k - SDLK_a);
    if (k >= SDLK_0 && k <= SDLK_9) return 48 + int(k - SDLK_0);
    if (k >= SDLK_F1 && k <= SDLK_F12) return 112 + int(k - SDLK_F1);
    if (k >= SDLK_KP_1 && k <= SDLK_KP_9) return 97 + int(k - SDLK_KP_1);
    switch (k) {
        case SDLK_KP_0: return 96;
        case SDLK_BACKSPACE: return 8;
        case SDLK_LSHIFT: case SDLK_RSHIFT: return 16;
        case SDLK_LCTRL: case SDLK_RCTRL: return 17;
        case SDLK_CAPSLOCK: return 20;
        case SDLK_PAGEUP: return 33;
        case SDLK_PAGEDOWN: return 34;
        case SDLK_END: return 35;
        case SDLK_HOME: return 36;
        case SDLK_LEFT: return 37;
        case SDLK_UP: return 38;
        case SDLK_RIGHT: return 39;
        case SDLK_DOWN: return 40;
        case SDLK_INSERT: return 45;
        case SDLK_DELETE: return 46;
        case SDLK_KP_MULTIPLY: return 106;
        case SDLK_KP_PLUS: return 107;
        case SDLK_KP_MINUS: return 109;
        case SDLK_KP_PERIOD: return 110;
        case SDLK_KP_DIVIDE: return 111;
        case SDLK_SEMICOLON: return 186;
        case SDLK_EQUALS: return 187;
        case SDLK_COMMA: return 188;
        case SDLK_MINUS: return 189;
        case SDLK_PERIOD: return 190;
        case SDLK_SLASH: return 191;
        case SDLK_BACKQUOTE: return 192;
        case SDLK_LEFTBRACKET: return 219;
        case SDLK_BACKSLASH: return 220;
        case SDLK_RIGHTBRACKET: return 221;
        case SDLK_QUOTE: return 222;
        default: return 0;
    }
}

// SDL finger ids are 64-bit and arbitrary; the stage gets small ids, reused once a finger lifts.
int fingerId(std::map<int64_t, int>& fingers, SDL_FingerID f, bool begin) {
    auto it = fingers.find(f);
    if (it != fingers.end()) return it->second;
    if (!begin) return -1;
    int id = 1;
    while (std::any_of(fingers.begin(), fingers.end(), [&](auto& kv) { return kv.second == id; })) ++id;
    fingers[f] = id;
    return id;
}
}  // namespace

bool SdlHost::haveDisplay() {
    const char* x = std::getenv("DISPLAY");
    const char* w = std::getenv("WAYLAND_DISPLAY");
    return (x && *x) || (w && *w);
}

SdlHost::SdlHost(int windowWidth, int windowHeight)
    : stage_(Stage::create(std::max(1, windowWidth), std::max(1, windowHeight))), loop_(*stage_) {
    if (!startVideo()) return;
    ownsVideo_ = true;
    window_ = SDL_CreateWindow(PB_APP_NAME, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, std::max(1, windowWidth),
                               std::max(1, windowHeight), SDL_WINDOW_RESIZABLE | SDL_WINDOW_OPENGL);
    if (!window_) {
        trace(std::string("SdlHost: window could not be made: ") + SDL_GetError());
        return;
    }
    SDL_Renderer* r = makeRenderer(window_);
    if (!r) {
        trace("SdlHost: no GL renderer could be made for the window");
        SDL_DestroyWindow(window_);
        window_ = nullptr;
        return;
    }
    sdlRenderer_ = r;
    renderer_ = std::make_unique<SdlRenderer>(r);
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(r, &w, &h);
    if (w > 0 && h > 0) stage_->setScreenSize(w, h);
}

SdlHost::~SdlHost() {
    renderer_.reset();  // its textures go before the SDL renderer
    if (sdlRenderer_) SDL_DestroyRenderer(sdlRenderer_);
    if (window_) SDL_DestroyWindow(window_);
    if (ownsVideo_) SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

bool SdlHost::ok() const { return renderer_ != nullptr; }

void SdlHost::handleEvent(const SDL_Event& e) {
    Stage& s = *stage_;
    // Window coordinates to renderer pixels (they differ on high-density screens).
    double kx = 1, ky = 1;
    if (window_) {
        int ww = 0, wh = 0;
        SDL_GetWindowSize(window_, &ww, &wh);
        if (ww > 0 && wh > 0) {
            kx = double(s.fullScreenWidth()) / ww;
            ky = double(s.fullScreenHeight()) / wh;
        }
    }
    switch (e.type) {
        case SDL_QUIT: closed_ = true; break;
        // SDL also reports the first finger as the mouse, as the app expects of a touch screen.
        case SDL_MOUSEBUTTONDOWN:
            if (e.button.button == SDL_BUTTON_LEFT) s.pointerDown(e.button.x * kx, e.button.y * ky);
            break;
        case SDL_MOUSEBUTTONUP:
            if (e.button.button == SDL_BUTTON_LEFT) s.pointerUp(e.button.x * kx, e.button.y * ky);
            break;
        case SDL_MOUSEMOTION: s.pointerMove(e.motion.x * kx, e.motion.y * ky); break;
        case SDL_FINGERDOWN:
            s.touchBegin(fingerId(fingers_, e.tfinger.fingerId, true), e.tfinger.x * s.fullScreenWidth(),
                         e.tfinger.y * s.fullScreenHeight());
            break;
        case SDL_FINGERMOTION: {
            int id = fingerId(fingers_, e.tfinger.fingerId, false);
            if (id > 0) s.touchMove(id, e.tfinger.x * s.fullScreenWidth(), e.tfinger.y * s.fullScreenHeight());
            break;
        }
        case SDL_FINGERUP: {
            int id = fingerId(fingers_, e.tfinger.fingerId, false);
            fingers_.erase(e.tfinger.fingerId);
            if (id > 0) s.touchEnd(id, e.tfinger.x * s.fullScreenWidth(), e.tfinger.y * s.fullScreenHeight());
            break;
        }
        case SDL_KEYDOWN: {
            int code = keyCodeOf(e.key.keysym.sym);
            // A held back key must not ask to leave again and again.
            if (code && !(e.key.repeat && code == KeyboardEvent::BACK)) s.keyDown(code);
            break;
        }
        case SDL_KEYUP:
            if (int code = keyCodeOf(e.key.keysym.sym)) s.keyUp(code);
            break;
        case SDL_TEXTINPUT: s.textInput(e.text.text); break;
        case SDL_RENDER_DEVICE_RESET:
            if (renderer_) renderer_->dropTextures();
            break;
        case SDL_RENDER_TARGETS_RESET:
            if (renderer_) renderer_->invalidate();
            break;
        case SDL_APP_DIDENTERFOREGROUND: s.setActive(true); break;
        case SDL_APP_WILLENTERBACKGROUND:
            s.setActive(false);
            // A phone may end the app in the background without another word: saves go to disk now.
            BackgroundWriter::shared().flush();
            break;
        case SDL_APP_TERMINATING: BackgroundWriter::shared().flush(); break;
        case SDL_WINDOWEVENT:
            switch (e.window.event) {
                case SDL_WINDOWEVENT_SIZE_CHANGED: {
                    int w = e.window.data1, h = e.window.data2;
                    if (sdlRenderer_) SDL_GetRendererOutputSize(sdlRenderer_, &w, &h);
                    s.setScreenSize(w, h);
                    if (renderer_) renderer_->invalidate();
                    break;
                }
                case SDL_WINDOWEVENT_EXPOSED:
                    if (renderer_) renderer_->invalidate();
                    break;
                case SDL_WINDOWEVENT_FOCUS_GAINED: s.setActive(true); break;
                case SDL_WINDOWEVENT_FOCUS_LOST: s.setActive(false); break;
                case SDL_WINDOWEVENT_CLOSE: closed_ = true; break;
                default: break;
            }
            break;
        default: break;
    }
}

void SdlHost::pumpEvents() {
    if (!window_) return;
    SDL_Event e;
    while (SDL_PollEvent(&e)) handleEvent(e);
}

void SdlHost::syncTextInput() {
    // Only where typing needs an on-screen keyboard: show it while an input field has focus.
    // Elsewhere text input stays on, as SDL starts it.
    if (!SDL_HasScreenKeyboardSupport()) return;
    auto* field = dynamic_cast<TextField*>(stage_->focus().get());
    bool want = field && field->type() == TextField::Type::Input;
    if (want == bool(SDL_IsTextInputActive())) return;
    if (want)
        SDL_StartTextInput();
    else
        SDL_StopTextInput();
}

void SdlHost::frame(double dt) {
    loop_.advance(dt);
    if (window_) syncTextInput();
    if (!renderer_) return;
    loop_.render(list_);
    renderer_->render(list_);
    // A page about to be shown: its textures go up a slice per frame before it shows.
    loop_.renderAhead(ahead_);
    if (!ahead_.commands.empty()) renderer_->prepare(ahead_, SdlRenderer::kPrepareBytesPerFrame);
}

void SdlHost::step(int n) {
    for (int i = 0; i < n; ++i) {
        pumpEvents();
        frame(1.0 / stage_->frameRate());
    }
}

int SdlHost::run(uint64_t maxFrames) {
    if (!ok()) return 1;
    // Real time: the frame thread never waits for a worker, and what workers hand back is taken
    // between frames as it arrives rather than at the next frame.
    FrameQueue& handoff = FrameQueue::main();
    const bool waited = handoff.waitsForBackground();
    handoff.setWaitsForBackground(false);
    const double freq = double(SDL_GetPerformanceFrequency());
    uint64_t start = SDL_GetPerformanceCounter();
    // The first frame lasts one period, as if the loop had been running.
    uint64_t last = start - uint64_t(freq / stage_->frameRate());
    double next = 0;  // seconds since `start` when the next frame is due
    while (!stage_->exitRequested() && !closed_ && (maxFrames == 0 || loop_.frames() < maxFrames)) {
        pumpEvents();
        if (closed_ || stage_->exitRequested()) break;
        uint64_t now = SDL_GetPerformanceCounter();
        double dt = std::min(kMaxFrameSeconds, (now - last) / freq);
        last = now;
        frame(dt);
        // Pace to the frame rate in force now (the app may lower it for a while).
        double period = 1.0 / stage_->frameRate();
        double elapsed = (SDL_GetPerformanceCounter() - start) / freq;
        next = std::max(next + period, elapsed - period);  // after a stall, do not rush to catch up
        for (double wait = next - elapsed; wait > 0.001; wait = next - (SDL_GetPerformanceCounter() - start) / freq)
            if (handoff.waitForWork(wait)) handoff.drain();
    }
    handoff.setWaitsForBackground(waited);
    return 0;
}

}  // namespace pb
