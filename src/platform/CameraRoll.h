// The device's camera roll; on the desktop, the user's pictures folder.
#pragma once
#include <string>

#include "platform/BitmapData.h"

namespace pb {

/// Pictures the app hands to the user's photo collection. On the desktop a picture becomes a new
/// PNG file in the pictures folder: $XDG_PICTURES_DIR, else ~/Pictures.
class CameraRoll {
public:
    /// The folder pictures go to; empty when neither the variable nor a home folder is set.
    static std::string folder();
    /// Whether pictures can be added: a folder is known (it is made on the first picture).
    static bool supportsAddBitmapData();
    /// Writes `picture` as a new file "<prefix>-<date>-<time>.png" (a number added when that name
    /// is taken) through a temporary file; false, with a trace line, when it could not be saved.
    /// The path written is kept in lastPath().
    bool addBitmapData(const BitmapData& picture, const std::string& prefix = "Picture");
    const std::string& lastPath() const { return lastPath_; }

private:
    std::string lastPath_;
};

}  // namespace pb
