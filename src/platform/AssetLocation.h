// Where a file of the app lies: a root (the application folder, app storage or the web) and a
// path relative to it, read once from the location texts the app's settings write.
#pragma once
#include <optional>
#include <string>

namespace pb {

struct AssetLocation {
    /// The application folder (read-only `_data`), app storage (read-write), or an http/https address.
    enum class Root { App, Storage, Url };

    Root root = Root::App;
    /// Relative to the root; the whole address for Url.
    std::string path;

    /// Reads a location text: an http or https address is on the web; "app-storage:/" in front
    /// means app storage; otherwise "app:/" in front is dropped, a path beginning "_data/" is in
    /// the application folder (the rest of the path) and anything else is in app storage
    /// (downloaded language packs).
    static AssetLocation parse(const std::string& location);

    /// The absolute file of a local location (Files::resolve); nothing for a web address or a
    /// path that is absolute or leaves its root.
    std::optional<std::string> file() const;

    bool operator==(const AssetLocation&) const = default;
};

}  // namespace pb
