// The hidden on-screen log window with its small toggle button, on the entry object.
#pragma once
#include <cstdint>
#include <memory>
#include <string>

#include "platform/DisplayObjectContainer.h"
#include "platform/TextField.h"

class Console {
public:
    static constexpr uint32_t LOC_UPPER_LEFT = 0;
    static constexpr uint32_t LOC_UPPER_RIGHT = 1;
    static constexpr uint32_t LOC_LOWER_LEFT = 2;
    static constexpr uint32_t LOC_LOWER_RIGHT = 3;
    /// Distance of the button from the corner's edges, in pixels.
    static constexpr uint32_t CONSOLE_MARGIN = 5;

    /// Builds the log window (hidden, centred in the visible area) and its "Console" button
    /// (in its corner of the 1024 x 768 movie area; a click flips the window) on `mainClip`, and
    /// hands the window and `mainClip`'s stage to the memory tracker. Called once, first thing.
    static void Setup(const std::shared_ptr<pb::DisplayObjectContainer>& mainClip);
    /// Appends the message and a newline to the window (when it exists) and writes the message
    /// to the trace output.
    static void write(const std::string& message);
    /// Flip the visibility of the button, of the window.
    static void toggleButton();
    static void toggleConsole();
    /// Moves the button, then the window, to the top of the entry object's children.
    static void bringToTop();
    /// Moves the button to another corner (one of the LOC_ codes).
    static void consoleButtonLocation(uint32_t location);

    /// The window and the button (null before Setup).
    static std::shared_ptr<pb::TextField> window() { return _console; }
    static std::shared_ptr<pb::TextField> button() { return _consoleButton; }
    /// Drops the window and the button (tests).
    static void Reset();

private:
    static void placeButton();

    static std::weak_ptr<pb::DisplayObjectContainer> _mainClip;
    static int32_t _appWidth, _appHeight;
    static uint32_t _consoleButtonLocation;
    static std::shared_ptr<pb::TextField> _console;
    static std::shared_ptr<pb::TextField> _consoleButton;
};
