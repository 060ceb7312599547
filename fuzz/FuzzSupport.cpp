// Scratch folders and file helpers for the fuzz targets.
#include "FuzzSupport.h"

#include <stdlib.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "platform/Files.h"
#include "platform/Log.h"

namespace fs = std::filesystem;

namespace fuzz {

// Gives the fuzz targets a folder tree of their own and replaces the files in it. The first
// scratch() call makes the tree, points the app and storage roots at it and quiets the trace, so
// it must run before code that reads through those roots. Later calls return the same path.
const std::string& scratch() {
    static const std::string folder = [] {
        std::string tmpl = (fs::temp_directory_path() / "pb-fuzz-XXXXXX").string();
        // mkdtemp fills in the X's inside tmpl itself, so the paths below are built from the real
        // name.
        if (!mkdtemp(tmpl.data())) abort();
        fs::create_directories(fs::path(tmpl) / "app");
        fs::create_directories(fs::path(tmpl) / "storage");
        pb::Files::setAppFolder(tmpl + "/app");
        pb::Files::setStorageFolder(tmpl + "/storage");
        pb::setTraceQuiet(true);
        // Gone with the process, whichever way it ends normally.
        static struct Cleanup {
            std::string path;
            ~Cleanup() {
                std::error_code ec;
                // The error_code form keeps a failed removal from throwing out of a destructor at
                // exit.
                fs::remove_all(path, ec);
            }
        } cleanup{tmpl};
        return tmpl;
    }();
    return folder;
}

void writeFile(const std::string& path, const uint8_t* data, size_t size) {
    fs::create_directories(fs::path(path).parent_path());
    // Truncation keeps the tail of a longer earlier input out of a shorter one.
    std::ofstream(path, std::ios::binary | std::ios::trunc).write(reinterpret_cast<const char*>(data), std::streamsize(size));
}

void writeFile(const std::string& path, const std::string& text) {
    writeFile(path, reinterpret_cast<const uint8_t*>(text.data()), text.size());
}

void emptyFolder(const std::string& folder) {
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator(folder, ec)) fs::remove_all(entry.path(), ec);
}

}  // namespace fuzz
