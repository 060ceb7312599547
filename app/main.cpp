// Program entry point: reads the command line, opens a window (or runs headless) and starts the
// app on its entry object.
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/AppOptions.h"
#include "platform/HeadlessHost.h"
#include "platform/Log.h"
#include "platform/SdlHost.h"
#include "shell/BookApp.h"

// Parses the arguments, then takes one of two routes: a window whose run result becomes the exit
// code, or a headless host that runs its frames and saves one screenshot. A window that fails to
// open falls through to the headless route. Rejected arguments exit with 2, a failed screenshot
// with 1.
int main(int argc, char** argv) {
    std::string program = argc > 0 ? std::filesystem::path(argv[0]).filename().string() : "picturebook";
    std::string error;
    // With argc 0 the min keeps both ends of the range equal, giving an empty list.
    auto options = pb::AppOptions::parse(std::vector<std::string>(argv + std::min(argc, 1), argv + argc), error);
    if (!options) {
        std::fprintf(stderr, "%s: %s\n%s", program.c_str(), error.c_str(), pb::AppOptions::usage(program).c_str());
        return 2;
    }
    if (options->help) {
        std::fputs(pb::AppOptions::usage(program).c_str(), stdout);
        return 0;
    }

    if (!options->headless && pb::SdlHost::haveDisplay()) {
        pb::SdlHost window(options->width, options->height);
        if (window.ok()) {
            // Declared after window, so it is released first.
            auto app = BookApp::start(window.stage());
            return window.run(options->frames);
        }
        pb::trace("No window could be opened; running headless instead");
    }

    pb::HeadlessHost host(options->width, options->height);
    auto app = BookApp::start(host.stage());
    // Zero frames selects the default count here, whereas the window receives the zero unchanged.
    host.run(options->frames ? options->frames : pb::AppOptions::kDefaultHeadlessFrames);
    std::string dir = options->screenshotDir.empty() ? pb::AppOptions::defaultScreenshotDir() : options->screenshotDir;
    // Built after the run because the name carries the final count: 90 gives frame-90.png.
    std::string path = (std::filesystem::path(dir) / ("frame-" + std::to_string(host.frames()) + ".png")).string();
    if (!host.saveScreenshot(path)) return 1;
    std::printf("Screenshot of frame %llu: %s\n", static_cast<unsigned long long>(host.frames()), path.c_str());
    return 0;
}
