// Opens a web, mail or store link outside the app, for the schemes the app is allowed to hand out.
#pragma once
#include <functional>
#include <string>

namespace pb {

/// Frame-thread only. On the desktop a link is handed to `xdg-open` as a single argument (no shell).
class UrlOpener {
public:
    /// Opens `url` outside the app. False, with a log line, when the link is refused or the opener
    /// program could not be started. Line breaks in a mail body must be percent-encoded (%0A).
    static bool open(const std::string& url);
    /// True for http, https, mailto, market, itms and itms-apps links that hold no control
    /// character and do not start with '-'.
    static bool isAllowed(const std::string& url);
    /// Test mode: allowed links go to `recorder` instead of being opened; an empty function ends it.
    static void setRecorder(std::function<void(const std::string& url)> recorder);
    /// The program that opens links, looked up on PATH (default "xdg-open"); empty restores it.
    static void setProgram(const std::string& program);
};

}  // namespace pb
