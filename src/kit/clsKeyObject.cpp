// Held-key tracking on the stage and key lookup by name.
#include "kit/clsKeyObject.h"

#include <map>

// Collects key-down and key-up events from the stage into one set of held codes shared by the
// instances, so isDown answers the same whichever one is asked. Constructing an instance replaces
// that set, and a key already held then counts as up until its next key-down event. Each instance
// also remembers the stage it listens on, so its listeners can still be removed after another
// instance has changed the shared stage. Looking up a code by name uses none of this state, only
// two fixed tables.
std::weak_ptr<pb::DisplayObject> clsKeyObject::stage_;
// Replaced by a new set but never set to null, so the handlers and isDown use it unchecked.
std::shared_ptr<std::set<uint32_t>> clsKeyObject::held_ = std::make_shared<std::set<uint32_t>>();

namespace {

// Built once, on the first lookup. It repeats the header's KEY_ constants by hand, so a new
// constant can be found by name only after it is added here too.
const std::map<std::string, int>& declaredKeys() {
    static const std::map<std::string, int> table = [] {
        std::map<std::string, int> t;
        for (int i = 0; i < 26; ++i) t[std::string("KEY_") + char('A' + i)] = 65 + i;
        for (int i = 0; i < 10; ++i) {
            t["KEY_" + std::to_string(i)] = 48 + i;
            t["KEY_NUMPAD_" + std::to_string(i)] = 96 + i;
        }
        // F10 is left out because it has no constant: KEY_F9 is 120 and KEY_F11 is 122. "KEY_F10"
        // therefore gives -1, while "F10" finds 121 in the other table.
        for (int i = 1; i <= 15; ++i)
            if (i != 10) t["KEY_F" + std::to_string(i)] = 111 + i;
        const std::pair<const char*, int> rest[] = {
            {"KEY_BACKSPACE", 8},     {"KEY_TAB", 9},          {"KEY_ENTER", 13},        {"KEY_SHIFT", 16},
            {"KEY_CONTROL", 17},      {"KEY_PAUSE", 19},       {"KEY_CAPSLOCK", 20},     {"KEY_ESC", 27},
            {"KEY_SPACEBAR", 32},     {"KEY_PAGEUP", 33},      {"KEY_PAGEDOWN", 34},     {"KEY_END", 35},
            {"KEY_HOME", 36},         {"KEY_LEFT", 37},        {"KEY_UP", 38},           {"KEY_RIGHT", 39},
            {"KEY_DOWN", 40},         {"KEY_INSERT", 45},      {"KEY_DELETE", 46},       {"KEY_NUMPAD_MULTIPLY", 106},
            {"KEY_PLUS", 107},        {"KEY_SUBTRACT", 109},   {"KEY_DOT", 110},         {"KEY_DIVISION", 111},
            {"KEY_NUMLOCK", 144},     {"KEY_SCROLLLOCK", 145}, {"KEY_SEMICOLON", 186},   {"KEY_EQUAL", 187},
            {"KEY_COMMA", 188},       {"KEY_MINUS", 189},      {"KEY_PERIOD", 190},      {"KEY_SLASH", 191},
            {"KEY_BACKQUOTE", 192},   {"KEY_LEFTBRACKET", 219}, {"KEY_BACKSLASH", 220},  {"KEY_RIGHTBRACKET", 221},
            {"KEY_QUOTE", 222},
        };
        for (auto& [name, code] : rest) t[name] = code;
        return t;
    }();
    return table;
}

// The runtime's key names and the codes its key events carry.
const std::map<std::string, int>& keyNames() {
    static const std::map<std::string, int> table = [] {
        std::map<std::string, int> t;
        for (int i = 0; i < 26; ++i) t[std::string(1, char('A' + i))] = 65 + i;
        for (int i = 0; i < 10; ++i) {
            // Digits are found only with a prefix: "NUMBER_7" gives 55 and "NUMPAD_7" 103, but "7"
            // alone is unknown.
            t["NUMBER_" + std::to_string(i)] = 48 + i;
            t["NUMPAD_" + std::to_string(i)] = 96 + i;
        }
        for (int i = 1; i <= 15; ++i) t["F" + std::to_string(i)] = 111 + i;
        const std::pair<const char*, int> rest[] = {
            {"BACKSPACE", 8},   {"TAB", pb::KeyboardEvent::TAB}, {"ENTER", pb::KeyboardEvent::ENTER},
            {"SHIFT", 16},      {"CONTROL", 17},      {"CAPS_LOCK", 20},         {"ESCAPE", pb::KeyboardEvent::ESCAPE},
            {"SPACE", pb::KeyboardEvent::SPACE},      {"PAGE_UP", 33},           {"PAGE_DOWN", 34},
            {"END", 35},        {"HOME", 36},         {"LEFT", 37},              {"UP", 38},
            {"RIGHT", 39},      {"DOWN", 40},         {"INSERT", 45},            {"DELETE", 46},
            {"NUMPAD_MULTIPLY", 106}, {"NUMPAD_ADD", 107}, {"NUMPAD_ENTER", 108}, {"NUMPAD_SUBTRACT", 109},
            {"NUMPAD_DECIMAL", 110},  {"NUMPAD_DIVIDE", 111}, {"SEMICOLON", 186},  {"EQUAL", 187},
            {"COMMA", 188},     {"MINUS", 189},       {"PERIOD", 190},           {"SLASH", 191},
            {"BACKQUOTE", 192}, {"LEFTBRACKET", 219}, {"BACKSLASH", 220},        {"RIGHTBRACKET", 221},
            {"QUOTE", 222},     {"BACK", pb::KeyboardEvent::BACK},
        };
        for (auto& [name, code] : rest) t[name] = code;
        return t;
    }();
    return table;
}

}  // namespace

clsKeyObject::clsKeyObject(pb::Stage* stage) { construct(stage); }

// Taken out at once rather than left to expire: a later instance at the same address would
// otherwise find its registration ignored as a duplicate of the dead one.
clsKeyObject::~clsKeyObject() { removeOwnListeners(); }

// The listener keys 0 and 1 must match those used in construct, or nothing is removed. If the
// stage is already gone there is nothing to remove from.
void clsKeyObject::removeOwnListeners() {
    if (auto s = myStage_.lock()) {
        s->removeEventListener(pb::KeyboardEvent::KEY_DOWN, pb::listenerKey(this, 0));
        s->removeEventListener(pb::KeyboardEvent::KEY_UP, pb::listenerKey(this, 1));
    }
    // Forgetting the stage makes a second call do nothing, so the destructor may follow
    // deconstruct.
    myStage_.reset();
}

// May be called again on a live instance: the old listeners come off first, so a move to another
// stage does not leave the instance hearing both. A null stage leaves it listening to nothing.
void clsKeyObject::construct(pb::Stage* stage) {
    removeOwnListeners();
    held_ = std::make_shared<std::set<uint32_t>>();
    if (!stage) {
        stage_.reset();
        return;
    }
    // The stage has to be owned by a shared_ptr; otherwise this is empty and the later removal
    // cannot find it.
    stage_ = stage->weak_from_this();
    myStage_ = stage_;
    // The handlers capture a bare this, so the token is what keeps them from running once the
    // instance is gone.
    std::weak_ptr<void> owner = alive_.watch();
    stage->addEventListener(pb::KeyboardEvent::KEY_DOWN, [this](pb::Event& e) { onKeyDown(e); },
                            pb::listenerKey(this, 0), false, 0, owner);
    stage->addEventListener(pb::KeyboardEvent::KEY_UP, [this](pb::Event& e) { onKeyUp(e); },
                            pb::listenerKey(this, 1), false, 0, owner);
}

bool clsKeyObject::isDown(uint32_t keyCode) const { return held_->count(keyCode) > 0; }

// Other instances keep their listeners and go on filling the new set. The destructor, by contrast,
// leaves the shared set and stage as they are.
void clsKeyObject::deconstruct() {
    removeOwnListeners();
    held_ = std::make_shared<std::set<uint32_t>>();
    stage_.reset();
}

// Names must match exactly, case included: "KEY_LEFT" and "LEFT" both give 37, "left" gives -1.
int clsKeyObject::operator[](const std::string& name) const {
    if (auto it = declaredKeys().find(name); it != declaredKeys().end()) return it->second;
    if (auto it = keyNames().find(name); it != keyNames().end()) return it->second;
    return -1;
}

// A set holds each code once, so repeated key-downs of a held key, or two instances on one stage,
// still need just one release.
void clsKeyObject::onKeyDown(pb::Event& e) {
    if (auto* k = dynamic_cast<pb::KeyboardEvent*>(&e)) held_->insert(uint32_t(k->keyCode));
}

// Releasing a key that is not in the set, such as one pressed before the set was replaced, changes
// nothing.
void clsKeyObject::onKeyUp(pb::Event& e) {
    if (auto* k = dynamic_cast<pb::KeyboardEvent*>(&e)) held_->erase(uint32_t(k->keyCode));
}
