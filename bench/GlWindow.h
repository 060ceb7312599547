// A GL renderer of SDL on a window of a frame's size, offscreen without a display, for the benchmarks.
#pragma once
#include <SDL.h>

#include <cstdint>
#include <cstdlib>

struct GlWindow {
    SDL_Window* window = nullptr;
    SDL_Renderer* renderer = nullptr;
    GlWindow(int width, int height) {
        if (!std::getenv("SDL_VIDEODRIVER") && !std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY"))
            SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
        SDL_SetHint(SDL_HINT_RENDER_DRIVER, "opengl");
        if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return;
        window = SDL_CreateWindow("bench", 0, 0, width, height, SDL_WINDOW_OPENGL);
        if (window) renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED);
    }
};

/// Waits until the GPU has drawn what was asked so far (reads one pixel back).
inline void finishGl(SDL_Renderer* r) {
    SDL_Rect one{0, 0, 1, 1};
    uint32_t px;
    SDL_RenderReadPixels(r, &one, SDL_PIXELFORMAT_ARGB8888, &px, 4);
}
