// Program entry point: reads the command line, opens a window (or runs headless) and shows the
// placeholder scene until the app shell takes over the stage.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/AppOptions.h"
#include "platform/ClipLibrary.h"
#include "platform/HeadlessHost.h"
#include "platform/Log.h"
#include "platform/SdlHost.h"

namespace {

bool haveDisplay() {
    const char* x = std::getenv("DISPLAY");
    const char* w = std::getenv("WAYLAND_DISPLAY");
    return (x && *x) || (w && *w);
}

void showDemo(pb::Stage& stage) {
    auto library = pb::ClipLibrary::load("scenes/demo.xml");
    if (auto demo = library->create("Demo")) stage.addChild(demo);
    else pb::trace("The demo scene could not be shown; the stage stays empty");
}

}  // namespace

int main(int argc, char** argv) {
    std::string program = argc > 0 ? std::filesystem::path(argv[0]).filename().string() : "picturebook";
    std::string error;
    auto options = pb::AppOptions::parse(std::vector<std::string>(argv + std::min(argc, 1), argv + argc), error);
    if (!options) {
        std::fprintf(stderr, "%s: %s\n%s", program.c_str(), error.c_str(), pb::AppOptions::usage(program).c_str());
        return 2;
    }
    if (options->help) {
        std::fputs(pb::AppOptions::usage(program).c_str(), stdout);
        return 0;
    }

    if (!options->headless && haveDisplay()) {
        pb::SdlHost window(options->width, options->height);
        if (window.ok()) {
            showDemo(window.stage());
            return window.run(options->frames);
        }
        pb::trace("No window could be opened; running headless instead");
    }

    pb::HeadlessHost host(options->width, options->height);
    showDemo(host.stage());
    host.run(options->frames ? options->frames : pb::AppOptions::kDefaultHeadlessFrames);
    std::string dir = options->screenshotDir.empty() ? pb::AppOptions::defaultScreenshotDir() : options->screenshotDir;
    std::string path = (std::filesystem::path(dir) / ("frame-" + std::to_string(host.frames()) + ".png")).string();
    if (!host.saveScreenshot(path)) return 1;
    std::printf("Screenshot of frame %llu: %s\n", static_cast<unsigned long long>(host.frames()), path.c_str());
    return 0;
}
