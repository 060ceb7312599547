// Keyboard state: the named key codes, lookup by name, and which keys count as held.
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>

#include "kit/clsKeyObject.h"
#include "platform/Stage.h"

namespace {

// Every declared name with the code the key table gives it, built from the ranges and the table rows.
std::map<std::string, int> expectedConstants() {
    std::map<std::string, int> t;
    for (int i = 0; i < 26; ++i) t[std::string("KEY_") + char('A' + i)] = 65 + i;
    for (int i = 0; i < 10; ++i) t["KEY_" + std::to_string(i)] = 48 + i;
    for (int i = 0; i < 10; ++i) t["KEY_NUMPAD_" + std::to_string(i)] = 96 + i;
    for (int i = 1; i <= 9; ++i) t["KEY_F" + std::to_string(i)] = 111 + i;
    for (int i = 11; i <= 15; ++i) t["KEY_F" + std::to_string(i)] = 111 + i;
    const std::pair<const char*, int> rows[] = {
        {"KEY_BACKSPACE", 8},   {"KEY_TAB", 9},           {"KEY_ENTER", 13},        {"KEY_SHIFT", 16},
        {"KEY_CONTROL", 17},    {"KEY_PAUSE", 19},        {"KEY_CAPSLOCK", 20},     {"KEY_ESC", 27},
        {"KEY_SPACEBAR", 32},   {"KEY_PAGEUP", 33},       {"KEY_PAGEDOWN", 34},     {"KEY_END", 35},
        {"KEY_HOME", 36},       {"KEY_LEFT", 37},         {"KEY_UP", 38},           {"KEY_RIGHT", 39},
        {"KEY_DOWN", 40},       {"KEY_INSERT", 45},       {"KEY_DELETE", 46},       {"KEY_NUMPAD_MULTIPLY", 106},
        {"KEY_PLUS", 107},      {"KEY_SUBTRACT", 109},    {"KEY_DOT", 110},         {"KEY_DIVISION", 111},
        {"KEY_NUMLOCK", 144},   {"KEY_SCROLLLOCK", 145},  {"KEY_SEMICOLON", 186},   {"KEY_EQUAL", 187},
        {"KEY_COMMA", 188},     {"KEY_MINUS", 189},       {"KEY_PERIOD", 190},      {"KEY_SLASH", 191},
        {"KEY_BACKQUOTE", 192}, {"KEY_LEFTBRACKET", 219}, {"KEY_BACKSLASH", 220},   {"KEY_RIGHTBRACKET", 221},
        {"KEY_QUOTE", 222},
    };
    for (auto& [name, code] : rows) t[name] = code;
    return t;
}

}  // namespace

TEST(clsKeyObjectTest, NamesReadAsTheirCodes) {
    auto stage = pb::Stage::create();
    clsKeyObject keys(stage.get());
    const auto expected = expectedConstants();
    EXPECT_EQ(expected.size(), 97u);
    for (auto& [name, code] : expected) EXPECT_EQ(keys[name], code) << name;
    EXPECT_EQ(keys["KEY_F10"], -1);  // no constant for F10

    // A few constants read directly, as callers use them.
    EXPECT_EQ(clsKeyObject::KEY_ENTER, 13);
    EXPECT_EQ(clsKeyObject::KEY_F11, 122);
    EXPECT_EQ(keys.KEY_QUOTE, 222);

    // Names that are not declared come from the runtime's key table; anything else is -1.
    const std::pair<const char*, int> lookups[] = {
        {"LEFT", 37}, {"SPACE", pb::KeyboardEvent::SPACE}, {"ENTER", 13}, {"BACK", pb::KeyboardEvent::BACK},
        {"A", 65},    {"F10", 121},                        {"NUMBER_7", 55}, {"NoSuchKey", -1}, {"", -1},
        {"left", -1},
    };
    for (auto& [name, code] : lookups) EXPECT_EQ(keys[name], code) << name;
}

TEST(clsKeyObjectTest, KeysCountAsHeldFromTheirPressUntilTheirRelease) {
    auto stage = pb::Stage::create();
    stage->keyDown(65);  // held before the object exists
    clsKeyObject keys(stage.get());
    EXPECT_FALSE(keys.isDown(65));
    stage->keyUp(65);

    // Auto-repeat sends several key-downs; one key-up ends the key.
    for (int i = 0; i < 3; ++i) stage->keyDown(clsKeyObject::KEY_SPACEBAR);
    stage->keyDown(clsKeyObject::KEY_LEFT);
    EXPECT_TRUE(keys.isDown(32));
    EXPECT_TRUE(keys.isDown(37));
    stage->keyUp(clsKeyObject::KEY_SPACEBAR);
    EXPECT_FALSE(keys.isDown(32));
    EXPECT_TRUE(keys.isDown(37));

    // A new object starts a new set that every object then reads and updates.
    clsKeyObject second(stage.get());
    EXPECT_FALSE(keys.isDown(37));
    EXPECT_FALSE(second.isDown(37));
    stage->keyDown(40);
    EXPECT_TRUE(keys.isDown(40));
    EXPECT_TRUE(second.isDown(40));
}

TEST(clsKeyObjectTest, DeconstructOrDroppingTheObjectEndsItsListening) {
    auto stage = pb::Stage::create();
    clsKeyObject keys(stage.get());
    stage->keyDown(70);
    ASSERT_TRUE(keys.isDown(70));
    keys.deconstruct();
    EXPECT_FALSE(keys.isDown(70));  // emptied
    stage->keyDown(71);
    EXPECT_FALSE(keys.isDown(71));  // no longer listening

    // Made and dropped again and again (as every message box does), each new object hears keys,
    // even one built where a dropped one lived.
    for (int i = 0; i < 5; ++i) {
        auto k = std::make_unique<clsKeyObject>(stage.get());
        stage->keyDown(72 + i);
        EXPECT_TRUE(k->isDown(72 + i)) << i;
    }
    EXPECT_FALSE(stage->hasEventListener(pb::KeyboardEvent::KEY_DOWN));
    EXPECT_FALSE(stage->hasEventListener(pb::KeyboardEvent::KEY_UP));
}
