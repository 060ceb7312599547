// The app's one log call and its three volume buses (music, sound effects, voice).
#pragma once
#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "core/clsSoundTransformEX.h"

class EntryObject;

class App {
public:
    /// Receives every log line and its quiet flag once Setup has installed it.
    using LogFunc = std::function<void(const std::string& message, bool quiet)>;

    /// What the entry object hands to Setup: the saved start volumes (a missing one starts its
    /// bus at 1) and its log route (the console's MessageLog).
    struct Settings {
        std::optional<double> musicVolume, soundVolume, voiceVolume;
        LogFunc logFunc;
    };

    /// The entry object, set by Setup.
    static EntryObject* main;
    /// Music of pages and the main menu.
    static std::shared_ptr<clsSoundTransformEX> musicVolume;
    /// Sound effects and interface sounds; also the default bus of sound collections.
    static std::shared_ptr<clsSoundTransformEX> soundVolume;
    /// Narration, spoken words and video sound.
    static std::shared_ptr<clsSoundTransformEX> voiceVolume;

    /// Keeps the entry object, installs the log route and makes the three buses, in the order
    /// music, sound, voice, each at its setting (0 included) or 1 when the setting is absent.
    /// Called once at start-up.
    static void Setup(EntryObject* main, const Settings& settings);

    /// The app's only log call. With a log route installed, hands it the message and `quiet`;
    /// before that (or after Reset) writes the message to the runtime's trace output unless quiet.
    static void Log(const std::string& message, bool quiet = false);

    /// The text of a caught error for a log line: what() of a std::exception, else "unknown error".
    static std::string ErrorText(std::exception_ptr error);

    /// Drops the log route, the buses and the entry object (tests).
    static void Reset();

private:
    static LogFunc logFunc;
};
