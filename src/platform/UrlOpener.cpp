// Outside links: a scheme allow-list, then posix_spawnp of the desktop opener with an argument vector.
#include "platform/UrlOpener.h"

#include <spawn.h>
#include <sys/wait.h>

#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <thread>

#include "platform/Log.h"

extern char** environ;

namespace pb {
namespace {
std::function<void(const std::string&)> g_recorder;
std::string g_program = "xdg-open";

// Link text as it may appear in a log line: control characters shown as \xNN.
std::string printable(const std::string& s) {
    std::string out;
    for (unsigned char c : s) {
        if (c < 0x20 || c == 0x7F) {
            char buf[8];
            std::snprintf(buf, sizeof buf, "\\x%02X", c);
            out += buf;
        } else {
            out += char(c);
        }
    }
    return out;
}
}  // namespace

bool UrlOpener::isAllowed(const std::string& url) {
    if (url.empty() || url[0] == '-') return false;  // the opener would read it as an option
    for (unsigned char c : url)
        if (c < 0x20 || c == 0x7F) return false;
    // Scheme per RFC 3986: a letter, then letters, digits, '+', '-', '.', up to the first ':'.
    size_t colon = url.find(':');
    if (colon == std::string::npos || colon == 0 || !std::isalpha(static_cast<unsigned char>(url[0])))
        return false;
    std::string scheme;
    for (size_t i = 0; i < colon; ++i) {
        unsigned char c = url[i];
        if (!std::isalnum(c) && c != '+' && c != '-' && c != '.') return false;
        scheme += char(std::tolower(c));
    }
    std::string rest = url.substr(colon + 1);
    if (scheme == "http" || scheme == "https") return rest.size() > 2 && rest.compare(0, 2, "//") == 0;
    if (scheme == "mailto" || scheme == "market" || scheme == "itms" || scheme == "itms-apps")
        return !rest.empty();
    return false;
}

bool UrlOpener::open(const std::string& url) {
    if (!isAllowed(url)) {
        trace("Refused to open link '" + printable(url) + "': only http, https, mailto and store links are opened");
        return false;
    }
    if (g_recorder) {
        auto rec = g_recorder;
        rec(url);
        return true;
    }
    std::string program = g_program;
    std::string arg = url;
    char* argv[] = {program.data(), arg.data(), nullptr};
    pid_t pid = 0;
    int rc = posix_spawnp(&pid, program.c_str(), nullptr, nullptr, argv, environ);
    if (rc != 0) {
        trace("Could not open link '" + url + "': cannot start '" + program + "': " + std::strerror(rc));
        return false;
    }
    // The opener exits soon after handing the link on; reap it without holding up the frame.
    std::thread([pid] {
        int status = 0;
        while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {}
    }).detach();
    return true;
}

void UrlOpener::setRecorder(std::function<void(const std::string&)> recorder) { g_recorder = std::move(recorder); }

void UrlOpener::setProgram(const std::string& program) { g_program = program.empty() ? "xdg-open" : program; }

}  // namespace pb
