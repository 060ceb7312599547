// The two file roots of the app: the read-only application folder (`_data`) and read-write app
// storage. Every path is relative to a root and never leaves it.
#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/AssetLocation.h"

namespace pb {

class Files {
public:
    /// The roots of AssetLocation; Url is no file root: every call given it finds nothing.
    using Root = AssetLocation::Root;

    /// The application folder: $PB_APP_DIR, else the `_data` folder beside the executable's
    /// install or of the source checkout.
    static std::string appFolder();
    /// App storage: $PB_STORAGE_DIR, else $XDG_DATA_HOME/picturebook (~/.local/share/picturebook).
    /// Created on first use.
    static std::string storageFolder();
    /// Overrides a root (tests); an empty string returns to the default.
    static void setAppFolder(const std::string& path);
    static void setStorageFolder(const std::string& path);

    /// Absolute path of `relative` under `root`, or nothing when the path is absolute or climbs
    /// out of the root with "..". Backslashes are refused as well.
    static std::optional<std::string> resolve(Root root, const std::string& relative);

    static bool exists(Root root, const std::string& relative);
    static bool isFolder(Root root, const std::string& relative);
    /// Names (not paths) in a folder, sorted; empty when missing.
    static std::vector<std::string> list(Root root, const std::string& relative);
    /// A file's bytes; nothing when it is missing, not a regular file, or cannot be read.
    static std::optional<std::vector<uint8_t>> readBytes(Root root, const std::string& relative);
    /// The same for an absolute path already resolved under a root.
    static std::optional<std::vector<uint8_t>> readFile(const std::string& path);
    static std::optional<std::string> readText(Root root, const std::string& relative);

    /// Writes to app storage through a temporary file that is flushed and renamed over the old
    /// one, so a failure part-way leaves the old file whole. Creates missing folders.
    static bool writeBytes(const std::string& relative, const std::vector<uint8_t>& bytes);
    static bool writeText(const std::string& relative, const std::string& text);
    static bool makeFolder(const std::string& relative);
    /// Deletes a file or a folder with its contents from app storage; a path naming storage
    /// itself ("", ".", "a/..") is refused.
    static bool remove(const std::string& relative);

    /// Atomic write to an absolute path (used by the above); false with a trace line on failure.
    static bool writeFileAtomic(const std::string& path, const uint8_t* data, size_t size);
    /// Test hook: makes the next atomic write on the calling thread fail after writing this many
    /// bytes (-1: off).
    static void failNextWriteAfter(long bytes);
};

}  // namespace pb
