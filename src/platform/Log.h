// The runtime's trace output: one line per call to stderr, with an optional hook the app routes to its console.
#pragma once
#include <functional>
#include <string>

namespace pb {

/// Writes a line to the trace output (stderr) and to the installed hook, if any.
void trace(const std::string& line);
/// Installs (or clears, with an empty function) a hook that receives every traced line after stderr.
void setTraceHook(std::function<void(const std::string&)> hook);
/// Silences stderr output (tests that expect many log lines); the hook still receives them.
void setTraceQuiet(bool quiet);

}  // namespace pb
