// Collects the log lines written while it lives, and keeps them off the console.
#pragma once
#include <algorithm>
#include <string>
#include <vector>

#include "platform/Log.h"

struct TraceCapture {
    std::vector<std::string> lines;
    TraceCapture() {
        pb::setTraceQuiet(true);
        pb::setTraceHook([this](const std::string& l) { lines.push_back(l); });
    }
    ~TraceCapture() {
        pb::setTraceHook({});
        pb::setTraceQuiet(false);
    }
    TraceCapture(const TraceCapture&) = delete;
    TraceCapture& operator=(const TraceCapture&) = delete;
    /// How many lines contain `part`.
    int count(const std::string& part) const {
        return int(std::count_if(lines.begin(), lines.end(),
                                 [&](const std::string& l) { return l.find(part) != std::string::npos; }));
    }
};
