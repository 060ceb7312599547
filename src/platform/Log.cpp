// Trace output to stderr and an app-installed hook.
#include "platform/Log.h"

#include <cstdio>

namespace pb {
namespace {
std::function<void(const std::string&)>& hook() {
    // Never destroyed: the background writer may trace a failed save while the process exits.
    static auto* h = new std::function<void(const std::string&)>;
    return *h;
}
bool g_quiet = false;
}  // namespace

void trace(const std::string& line) {
    if (!g_quiet) std::fprintf(stderr, "%s\n", line.c_str());
    if (auto& h = hook()) h(line);
}
void setTraceHook(std::function<void(const std::string&)> h) { hook() = std::move(h); }
void setTraceQuiet(bool quiet) { g_quiet = quiet; }

}  // namespace pb
