// Rooted file access with atomic writes.
#include "platform/Files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include <cstdlib>
#include <filesystem>
#include <system_error>

#include "platform/Log.h"

namespace fs = std::filesystem;

namespace pb {
namespace {
// Maps root-relative names to real paths and does all reading, writing and deleting beneath them.
// Calls that take a relative path pass it through `resolve`, which picks the root folder and
// refuses paths that climb out. Writes and deletes fix the root to storage, and both write calls
// end in `writeFileAtomic`. The two override strings are shared by all threads and consulted on
// every lookup, so a changed override applies from the next call.
std::string g_app, g_storage;
// Per thread: a test arming a failure for its own write must not have a background save take it.
thread_local long g_failAfter = -1;

std::string exeDir() {
    std::error_code ec;
    auto p = fs::read_symlink("/proc/self/exe", ec);
    return ec ? std::string() : p.parent_path().string();
}
}  // namespace

// Candidates are tried in order: override, environment, the two folders placed relative to the
// executable, then the path compiled in as `PB_SOURCE_DATA_DIR`. A variable that is set but empty
// counts as unset.
std::string Files::appFolder() {
    if (!g_app.empty()) return g_app;
    if (const char* env = std::getenv("PB_APP_DIR"); env && *env) return env;
    std::error_code ec;
    for (auto cand : {fs::path(exeDir()) / "_data", fs::path(exeDir()) / "../share/picturebook/_data"})
        if (fs::is_directory(cand, ec)) return fs::weakly_canonical(cand, ec).string();
    return PB_SOURCE_DATA_DIR;
}

std::string Files::storageFolder() {
    std::string dir = g_storage;
    if (dir.empty()) {
        if (const char* env = std::getenv("PB_STORAGE_DIR"); env && *env) dir = env;
        else if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg) dir = std::string(xdg) + "/picturebook";
        else if (const char* home = std::getenv("HOME"); home && *home) dir = std::string(home) + "/.local/share/picturebook";
        else dir = "/tmp/picturebook";
    }
    std::error_code ec;
    // The error is dropped and the path returned regardless, so a folder that cannot be created
    // shows up later as a failed write.
    fs::create_directories(dir, ec);
    return dir;
}

void Files::setAppFolder(const std::string& path) { g_app = path; }
void Files::setStorageFolder(const std::string& path) { g_storage = path; }

std::optional<std::string> Files::resolve(Root root, const std::string& relative) {
    if (root == Root::Url) return std::nullopt;
    // An embedded NUL would cut the path short once it reaches a system call through `c_str()`, so
    // the file opened would differ from the one checked here.
    if (relative.find('\\') != std::string::npos || relative.find('\0') != std::string::npos) return std::nullopt;
    fs::path rel(relative);
    if (rel.is_absolute() || rel.has_root_name()) return std::nullopt;
    int depth = 0;
    // Normalising first folds inner "..", leaving only those that really climb. "a/../b" becomes
    // "b" and passes, while "a/../../b" becomes "../b", takes depth to -1 and is refused.
    for (auto& part : rel.lexically_normal()) {
        auto s = part.string();
        if (s == "..") { if (--depth < 0) return std::nullopt; }
        else if (!s.empty() && s != ".") ++depth;
    }
    fs::path base(root == Root::App ? appFolder() : storageFolder());
    return (base / rel).lexically_normal().string();
}

bool Files::exists(Root root, const std::string& relative) {
    auto p = resolve(root, relative);
    std::error_code ec;
    return p && fs::exists(*p, ec);
}

bool Files::isFolder(Root root, const std::string& relative) {
    auto p = resolve(root, relative);
    std::error_code ec;
    return p && fs::is_directory(*p, ec);
}

std::vector<std::string> Files::list(Root root, const std::string& relative) {
    std::vector<std::string> out;
    auto p = resolve(root, relative);
    std::error_code ec;
    if (!p || !fs::is_directory(*p, ec)) return out;
    for (auto& e : fs::directory_iterator(*p, ec)) out.push_back(e.path().filename().string());
    // Directory iteration has no defined order, so sorting keeps results the same between runs and
    // machines.
    std::sort(out.begin(), out.end());
    return out;
}

std::optional<std::vector<uint8_t>> Files::readBytes(Root root, const std::string& relative) {
    auto p = resolve(root, relative);
    if (!p) return std::nullopt;
    return readFile(*p);
}

std::optional<std::vector<uint8_t>> Files::readFile(const std::string& path) {
    // Plain reads: a stream throws on a read error (a folder, a failing disk) instead of failing.
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return std::nullopt;
    struct stat st;
    // Opening a folder read-only succeeds, so the type has to be checked. Asking the descriptor
    // instead of the path ensures that the file checked is the one read.
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        return std::nullopt;
    }
    std::vector<uint8_t> out;
    // The size is only a hint for the allocation. The loop reads until `read` returns 0, so a file
    // that grows meanwhile is still read to its end.
    out.reserve(size_t(st.st_size));
    uint8_t buf[64 * 1024];
    for (;;) {
        ssize_t n = ::read(fd, buf, sizeof buf);
        // A signal arriving before any data is no read error; the call is simply repeated.
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            trace("Could not read '" + path + "': " + std::strerror(errno));
            ::close(fd);
            return std::nullopt;
        }
        if (n == 0) break;
        out.insert(out.end(), buf, buf + n);
    }
    ::close(fd);
    return out;
}

std::optional<std::string> Files::readText(Root root, const std::string& relative) {
    auto b = readBytes(root, relative);
    if (!b) return std::nullopt;
    return std::string(b->begin(), b->end());
}

void Files::failNextWriteAfter(long bytes) { g_failAfter = bytes; }

bool Files::writeFileAtomic(const std::string& path, const uint8_t* data, size_t size) {
    std::error_code ec;
    fs::path target(path);
    fs::create_directories(target.parent_path(), ec);
    // Sits in the target's own folder, hence on the same file system, which `rename` needs to
    // replace the target in one step.
    std::string tmp = path + ".tmp";
    int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) {
        trace("Could not write '" + path + "': cannot create temporary file");
        return false;
    }
    size_t limit = size;
    bool injected = false;
    // The hook is disarmed before writing, so it spoils one write only. Armed with 10 for 100
    // bytes, the loop stops at 10, `injected` forces failure, and the target stays untouched.
    // Armed with 0, nothing is written.
    if (g_failAfter >= 0) {
        limit = std::min(size, size_t(g_failAfter));
        injected = true;
        g_failAfter = -1;
    }
    size_t done = 0;
    while (done < limit) {
        ssize_t n = ::write(fd, data + done, limit - done);
        if (n <= 0) break;
        done += size_t(n);
    }
    // Flushing comes before the rename, so the final name never refers to data still waiting to
    // reach the disk.
    bool ok = !injected && done == size && ::fsync(fd) == 0;
    // `close` stands on the left so that it runs even after a failure; its own error also fails
    // the write.
    ok = (::close(fd) == 0) && ok;
    if (!ok) {
        ::unlink(tmp.c_str());
        trace("Could not write '" + path + "': write failed");
        return false;
    }
    if (::rename(tmp.c_str(), path.c_str()) != 0) {
        ::unlink(tmp.c_str());
        trace("Could not write '" + path + "': rename failed");
        return false;
    }
    return true;
}

bool Files::writeBytes(const std::string& relative, const std::vector<uint8_t>& bytes) {
    auto p = resolve(Root::Storage, relative);
    if (!p) {
        trace("Refused to write outside app storage: '" + relative + "'");
        return false;
    }
    return writeFileAtomic(*p, bytes.data(), bytes.size());
}

bool Files::writeText(const std::string& relative, const std::string& text) {
    auto p = resolve(Root::Storage, relative);
    if (!p) {
        trace("Refused to write outside app storage: '" + relative + "'");
        return false;
    }
    return writeFileAtomic(*p, reinterpret_cast<const uint8_t*>(text.data()), text.size());
}

bool Files::makeFolder(const std::string& relative) {
    auto p = resolve(Root::Storage, relative);
    std::error_code ec;
    if (!p) return false;
    fs::create_directories(*p, ec);
    // Asks for the end state because `create_directories` returns false when the folder already
    // exists, which counts as success here.
    return fs::is_directory(*p, ec);
}

bool Files::remove(const std::string& relative) {
    auto p = resolve(Root::Storage, relative);
    std::error_code ec;
    if (!p) return false;
    // "", "." or "a/.." name storage itself, which holds all saved work: never removed.
    if (fs::equivalent(*p, storageFolder(), ec)) {
        trace("Refused to remove app storage itself: '" + relative + "'");
        return false;
    }
    // On error `remove_all` returns the largest unsigned value, which is above 0, so `ec` must be
    // checked too. A missing path removes 0 entries and gives false.
    return fs::remove_all(*p, ec) > 0 && !ec;
}

}  // namespace pb
