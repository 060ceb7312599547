// Command-line parsing for the app binary.
#include "platform/AppOptions.h"

#include <charconv>

#include "platform/Files.h"

namespace pb {

namespace {

// Turns the program's arguments into one AppOptions value, or into an error text and no value.
// parse walks the list once and stops at the first mistake, taking a value either after "=" or
// from the next argument. It reads numbers through wholeNumber, which accepts nothing but digits:
// "", "-1", "+5", "12px" and numbers beyond 64 bits all give no result.
std::optional<uint64_t> wholeNumber(std::string_view s) {
    uint64_t v = 0;
    auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
    if (s.empty() || ec != std::errc() || end != s.data() + s.size()) return std::nullopt;
    return v;
}

}  // namespace

std::optional<AppOptions> AppOptions::parse(const std::vector<std::string>& args, std::string& error) {
    AppOptions o;
    for (size_t i = 0; i < args.size(); ++i) {
        std::string name = args[i], value;
        bool inlineValue = false;
        // Only the first "=" splits, so "--screenshot-dir=a=b" means the folder "a=b". "-h=1" has
        // a single dash, stays whole and is reported as unknown.
        if (auto eq = name.find('='); name.starts_with("--") && eq != std::string::npos) {
            value = name.substr(eq + 1);
            name = name.substr(0, eq);
            inlineValue = true;
        }
        bool takesValue = name == "--frames" || name == "--screenshot-dir" || name == "--size";
        if (!takesValue && name != "--headless" && name != "--help" && name != "-h") {
            error = "unknown option \"" + args[i] + "\"";
            return std::nullopt;
        }
        if (!takesValue) {
            if (inlineValue) {
                error = name + " takes no value";
                return std::nullopt;
            }
            if (name == "--headless") o.headless = true;
            else o.help = true;
            // Help does not end the parsing, so a wrong argument after it is still an error.
            continue;
        }
        if (!inlineValue) {
            if (i + 1 >= args.size()) {
                error = name + " needs a value";
                return std::nullopt;
            }
            // Moves i past the value, so the loop does not read it again as an option.
            value = args[++i];
        }
        if (name == "--frames") {
            auto n = wholeNumber(value);
            if (!n || *n < 1) {
                error = "--frames needs a whole number of at least 1, not \"" + value + "\"";
                return std::nullopt;
            }
            o.frames = *n;
        } else if (name == "--screenshot-dir") {
            if (value.empty()) {
                error = "--screenshot-dir needs a folder";
                return std::nullopt;
            }
            o.screenshotDir = value;
        } else {
            // Reached for "--size" alone, as the last name takesValue lets through; a new option
            // with a value needs its own branch above. "800x600" splits into 800 and 600, while
            // "1x2x3" fails because "2x3" is not a number.
            auto x = value.find_first_of("xX");
            auto w = x == std::string::npos ? std::nullopt : wholeNumber(std::string_view(value).substr(0, x));
            auto h = x == std::string::npos ? std::nullopt : wholeNumber(std::string_view(value).substr(x + 1));
            // The limits are tested on the 64-bit values, before the casts to int below could cut
            // a huge number down to a small one.
            if (!w || !h || *w < 1 || *h < 1 || *w > uint64_t(kMaxSize) || *h > uint64_t(kMaxSize)) {
                error = "--size needs WIDTHxHEIGHT in pixels from 1 to " + std::to_string(kMaxSize) + ", not \"" +
                        value + "\"";
                return std::nullopt;
            }
            o.width = int(*w);
            o.height = int(*h);
        }
    }
    return o;
}

// The default frame count comes from its constant, but the default size is written out in the text
// and must be changed by hand along with the real one.
std::string AppOptions::usage(const std::string& program) {
    return "usage: " + program +
           " [--headless] [--frames N] [--screenshot-dir DIR] [--size WxH]\n"
           "  --headless            run without a window (also the case when neither DISPLAY nor\n"
           "                        WAYLAND_DISPLAY is set, or when no window can be opened)\n"
           "  --frames N            run N frames, then exit; headless runs default to " +
           std::to_string(kDefaultHeadlessFrames) +
           " frames,\n"
           "                        windows run until closed\n"
           "  --screenshot-dir DIR  where a headless run writes the last frame it showed as a PNG file;\n"
           "                        default: the folder \"screenshots\" in app storage\n"
           "                        ($PB_STORAGE_DIR, else $XDG_DATA_HOME/picturebook or\n"
           "                        ~/.local/share/picturebook)\n"
           "  --size WxH            window or headless screen size in pixels (default 1366x768)\n"
           "  --help                show this text\n";
}

std::string AppOptions::defaultScreenshotDir() { return Files::storageFolder() + "/screenshots"; }

}  // namespace pb
