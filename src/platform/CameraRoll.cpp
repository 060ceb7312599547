// The device's camera roll; on the desktop, the user's pictures folder.
#include "platform/CameraRoll.h"

#include <cstdlib>
#include <ctime>
#include <filesystem>

#include "platform/Files.h"
#include "platform/Log.h"

namespace fs = std::filesystem;

namespace pb {

// Saves a picture as a new PNG in the user's pictures folder. The availability check and the save
// both look the folder up again on each call, and an environment variable that is set but empty
// counts as unset. A save that fails leaves a trace line and returns before the remembered path
// changes, so that path still names the last picture written.
std::string CameraRoll::folder() {
    if (const char* dir = std::getenv("XDG_PICTURES_DIR"); dir && *dir) return dir;
    if (const char* home = std::getenv("HOME"); home && *home) return (fs::path(home) / "Pictures").string();
    return "";
}

bool CameraRoll::supportsAddBitmapData() { return !folder().empty(); }

bool CameraRoll::addBitmapData(const BitmapData& picture, const std::string& prefix) {
    const std::string dir = folder();
    if (dir.empty()) {
        trace("Camera roll: no pictures folder");
        return false;
    }
    std::error_code ec;
    fs::create_directories(dir, ec);
    if (!fs::is_directory(dir, ec)) {
        trace("Camera roll: cannot make the pictures folder '" + dir + "'");
        return false;
    }
    const std::vector<uint8_t> png = picture.encodePng();
    if (png.empty()) {
        trace("Camera roll: the picture could not be encoded");
        return false;
    }
    char stamp[32];
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &local);
    std::string path;
    // The stamp counts whole seconds, so a second picture saved with the same prefix within that
    // second finds its name taken and ends in -2, the next one in -3.
    for (int n = 1; n < 1000; ++n) {
        path = (fs::path(dir) / (prefix + "-" + stamp + (n > 1 ? "-" + std::to_string(n) : "") + ".png")).string();
        if (!fs::exists(path, ec)) break;
    }
    if (!Files::writeFileAtomic(path, png.data(), png.size())) {
        trace("Camera roll: could not write '" + path + "'");
        return false;
    }
    lastPath_ = path;
    return true;
}

}  // namespace pb
