// The app binary's command line: headless or windowed, how many frames, where screenshots go, screen size.
#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace pb {

struct AppOptions {
    /// Run on the headless host even when a display is there.
    bool headless = false;
    /// Frames to run; 0: not given (headless runs then use kDefaultHeadlessFrames, windows run until closed).
    uint64_t frames = 0;
    /// Folder for the screenshot of a headless run; empty: not given (see defaultScreenshotDir).
    std::string screenshotDir;
    /// Window (or headless screen) size in pixels.
    int width = 1366, height = 768;
    /// --help was asked for: print usage() and exit 0.
    bool help = false;

    /// Frames a headless run shows when --frames is not given: three seconds at 30 frames a second.
    static constexpr uint64_t kDefaultHeadlessFrames = 90;
    static constexpr int kMaxSize = 16384;

    /// Reads the arguments after the program name; nothing, with `error` set to a one-line reason,
    /// when an option is unknown, lacks its value or has a bad one. Accepts "--opt value" and "--opt=value".
    static std::optional<AppOptions> parse(const std::vector<std::string>& args, std::string& error);
    /// The help text, beginning with "usage: <program> ...".
    static std::string usage(const std::string& program);
    /// Where headless screenshots go by default: "screenshots" in app storage.
    static std::string defaultScreenshotDir();
};

}  // namespace pb
