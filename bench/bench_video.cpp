// The video player on the second sample folder's video, in one run:
//  - decoding: the decoder opening the file (header, cue points, text, the whole sound track) and
//    decoding every picture as fast as it can, against the video's own length (times real time);
//  - the frame thread: a frame of the app while the video plays (the stream's update, the
//    picture copied and uploaded, the screen drawn on SDL's GL renderer) against an idle frame of
//    the same screen with the video paused, and against an idle frame of the main menu.
// Frames are paced at 30 a second, as a real host runs them, and the host does not wait for the
// decoder (as in a window); only the work of each frame is timed.
#include <SDL.h>
#include <stdlib.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "GlWindow.h"
#include "menus/ZND_VideoBox.h"
#include "platform/BitmapData.h"
#include "platform/FrameLoop.h"
#include "platform/FrameQueue.h"
#include "platform/HeadlessHost.h"
#include "platform/Log.h"
#include "platform/RenderList.h"
#include "platform/SdlRenderer.h"
#include "platform/VideoDecoder.h"
#include "shell/BookApp.h"
#include "shell/clsMain.h"

namespace {

using Clock = std::chrono::steady_clock;
double msSince(Clock::time_point t0) { return std::chrono::duration<double, std::milli>(Clock::now() - t0).count(); }

const std::string kFolder = std::filesystem::path(PB_SOURCE_DATA_DIR).parent_path() / "_data_extra";
const std::string kVideo = kFolder + "/_videos_android/sunrise.mkv";

double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[v.size() / 2];
}

// Opening plus every picture, taken as soon as it is decoded; the wall time in ms.
double decodeAll(double& lengthMs, int64_t& pictures) {
    const auto t0 = Clock::now();
    pb::VideoDecoder d(kVideo);
    if (d.state(true) != pb::VideoDecoder::State::Ready) return -1;
    auto target = pb::BitmapData::create(d.info().width, d.info().height, false);
    while (!d.drained()) d.frameAt(1e12, *target, true);
    lengthMs = d.info().durationMs;
    pictures = d.decodedFrames();
    return msSince(t0);
}

// Mean work of `frames` frames paced at 30 a second: step, walk, draw (always, even unchanged).
double frames(pb::HeadlessHost& host, pb::SdlRenderer& sdl, SDL_Renderer* r, int count) {
    double work = 0;
    auto next = Clock::now();
    for (int i = 0; i < count; ++i) {
        next += std::chrono::microseconds(33333);
        const auto t0 = Clock::now();
        host.step();
        pb::RenderList list;
        pb::FrameLoop(host.stage()).render(list);
        sdl.invalidate();
        sdl.draw(list);
        finishGl(r);
        sdl.present();
        work += msSince(t0);
        std::this_thread::sleep_until(next);
    }
    return work / count;
}

}  // namespace

int main() {
    pb::setTraceQuiet(true);
    // Decoding, five runs.
    std::vector<double> times;
    double lengthMs = 0;
    int64_t pictures = 0;
    for (int i = 0; i < 5; ++i) {
        const double t = decodeAll(lengthMs, pictures);
        if (t < 0) {
            std::printf("the sample video %s could not be opened\n", kVideo.c_str());
            return 1;
        }
        times.push_back(t);
    }
    const double decodeMs = median(times);
    std::printf("decoding %s: %lld pictures, %.0f ms of video in %.1f ms (median of 5)\n", kVideo.c_str(),
                static_cast<long long>(pictures), lengthMs, decodeMs);
    std::printf("  decode_speed_vs_real_time = %.1f x (above 1: keeps up at the video's rate)\n", lengthMs / decodeMs);

    // The app on the second folder, booted to the main menu on a wide screen.
    setenv("PB_APP_DIR", kFolder.c_str(), 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    const auto storage = std::filesystem::temp_directory_path() / ("pb-bench-video-" + std::to_string(::getpid()));
    std::filesystem::create_directories(storage);
    setenv("PB_STORAGE_DIR", storage.c_str(), 1);
    GlWindow gl(1366, 768);
    if (!gl.renderer) {
        std::printf("no GL renderer\n");
        return 1;
    }
    pb::SdlRenderer sdl(gl.renderer);
    auto host = std::make_unique<pb::HeadlessHost>(1366, 768);
    auto main = BookApp::start(host->stage());
    for (int i = 0; i < 900 && !(main->cMainMenu && !main->cSplashScreens && !main->bmBlack); ++i) host->step();
    if (!main->cMainMenu) {
        std::printf("the main menu did not show\n");
        return 1;
    }
    pb::FrameQueue::main().setWaitsForBackground(false);  // a real-time host never waits for workers
    host->step(60);
    const double menuMs = frames(*host, sdl, gl.renderer, 60);

    main->playVideo(0);
    auto box = main->cVideoBox;
    const double playMs = frames(*host, sdl, gl.renderer, int(lengthMs / 1000 * 30) - 6);
    const bool played = box->_playing && box->picture->bitmapData();
    box->pauseVideo();
    const double pausedMs = frames(*host, sdl, gl.renderer, 60);
    std::printf("frame thread, 1366x768 on SDL's GL renderer (%s):\n", played ? "the video played" : "THE VIDEO DID NOT PLAY");
    std::printf("  playing %.3f ms, paused %.3f ms, main menu %.3f ms a frame\n", playMs, pausedMs, menuMs);
    std::printf("  playback_frame_vs_paused_frame = %.2f\n", playMs / pausedMs);
    std::printf("  playback_frame_vs_menu_frame = %.2f\n", playMs / menuMs);
    box->closeClick(nullptr);
    main.reset();
    host.reset();
    std::filesystem::remove_all(storage);
    return played ? 0 : 1;
}
