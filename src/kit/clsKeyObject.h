// Which keys are held down on the stage, and names for the common key codes.
#pragma once
#include <cstdint>
#include <memory>
#include <set>
#include <string>

#include "platform/LifeToken.h"
#include "platform/Stage.h"

class clsKeyObject {
public:
    // Letters and digits.
    static constexpr int KEY_A = 65, KEY_B = 66, KEY_C = 67, KEY_D = 68, KEY_E = 69, KEY_F = 70, KEY_G = 71,
                         KEY_H = 72, KEY_I = 73, KEY_J = 74, KEY_K = 75, KEY_L = 76, KEY_M = 77, KEY_N = 78,
                         KEY_O = 79, KEY_P = 80, KEY_Q = 81, KEY_R = 82, KEY_S = 83, KEY_T = 84, KEY_U = 85,
                         KEY_V = 86, KEY_W = 87, KEY_X = 88, KEY_Y = 89, KEY_Z = 90;
    static constexpr int KEY_0 = 48, KEY_1 = 49, KEY_2 = 50, KEY_3 = 51, KEY_4 = 52, KEY_5 = 53, KEY_6 = 54,
                         KEY_7 = 55, KEY_8 = 56, KEY_9 = 57;
    static constexpr int KEY_NUMPAD_0 = 96, KEY_NUMPAD_1 = 97, KEY_NUMPAD_2 = 98, KEY_NUMPAD_3 = 99,
                         KEY_NUMPAD_4 = 100, KEY_NUMPAD_5 = 101, KEY_NUMPAD_6 = 102, KEY_NUMPAD_7 = 103,
                         KEY_NUMPAD_8 = 104, KEY_NUMPAD_9 = 105;
    // Function keys (there is no constant for F10).
    static constexpr int KEY_F1 = 112, KEY_F2 = 113, KEY_F3 = 114, KEY_F4 = 115, KEY_F5 = 116, KEY_F6 = 117,
                         KEY_F7 = 118, KEY_F8 = 119, KEY_F9 = 120, KEY_F11 = 122, KEY_F12 = 123, KEY_F13 = 124,
                         KEY_F14 = 125, KEY_F15 = 126;
    static constexpr int KEY_BACKSPACE = 8, KEY_TAB = 9, KEY_ENTER = 13;
    static constexpr int KEY_SHIFT = 16, KEY_CONTROL = 17, KEY_PAUSE = 19, KEY_CAPSLOCK = 20, KEY_ESC = 27;
    static constexpr int KEY_SPACEBAR = 32, KEY_PAGEUP = 33, KEY_PAGEDOWN = 34, KEY_END = 35, KEY_HOME = 36;
    static constexpr int KEY_LEFT = 37, KEY_UP = 38, KEY_RIGHT = 39, KEY_DOWN = 40;
    static constexpr int KEY_INSERT = 45, KEY_DELETE = 46;
    // Keypad operators.
    static constexpr int KEY_NUMPAD_MULTIPLY = 106, KEY_PLUS = 107, KEY_SUBTRACT = 109, KEY_DOT = 110,
                         KEY_DIVISION = 111;
    static constexpr int KEY_NUMLOCK = 144, KEY_SCROLLLOCK = 145;
    static constexpr int KEY_SEMICOLON = 186, KEY_EQUAL = 187, KEY_COMMA = 188, KEY_MINUS = 189,
                         KEY_PERIOD = 190, KEY_SLASH = 191, KEY_BACKQUOTE = 192;
    static constexpr int KEY_LEFTBRACKET = 219, KEY_BACKSLASH = 220, KEY_RIGHTBRACKET = 221, KEY_QUOTE = 222;

    /// As construct(stage).
    explicit clsKeyObject(pb::Stage* stage);
    /// Dropping the object ends its listening (they are held weakly), as deconstruct does not.
    ~clsKeyObject();
    clsKeyObject(const clsKeyObject&) = delete;
    clsKeyObject& operator=(const clsKeyObject&) = delete;

    /// Makes `stage` the shared stage, starts a new empty held-key set for every instance, and
    /// listens (weakly, priority 0) to key-down and key-up on the stage.
    void construct(pb::Stage* stage);
    /// Whether the key code is held down (pressed since the newest instance was made, not released).
    bool isDown(uint32_t keyCode) const;
    /// Stops this instance's listening on the shared stage, empties the held-key set and clears
    /// the shared stage.
    void deconstruct();

    /// Reading a key by name: a KEY_ constant's name gives its value, any other name the code
    /// of the key of that name in the runtime's key-name table ("LEFT", "SPACE", "A", ...), and
    /// an unknown name -1.
    int operator[](const std::string& name) const;

private:
    void onKeyDown(pb::Event& e);
    void onKeyUp(pb::Event& e);
    void removeOwnListeners();

    static std::weak_ptr<pb::DisplayObject> stage_;
    static std::shared_ptr<std::set<uint32_t>> held_;
    std::weak_ptr<pb::DisplayObject> myStage_;  // where this instance's listeners are
    pb::LifeToken alive_;  // weak owner of the two listeners
};
