// The entry object's shared state: the fit of the screen, the callback lists and the modal stack.
#include "core/EntryObject.h"

#include <algorithm>
#include <exception>

#include "core/App.h"

// Holds the screen measures and the current instance as statics, and the modal stack and callback
// lists per object. Modal screens drive the pause flag through pushModal and popModal. The add and
// remove methods only forward to their list, which handles repeated keys and changes made during a
// dispatch.
int32_t EntryObject::screenWidth = 0;
int32_t EntryObject::screenHeight = 0;
double EntryObject::screenRatio = 0;
double EntryObject::movieRatio = 0;
double EntryObject::diffRatio = 0;
int32_t EntryObject::localWidth = EntryObject::MOVIE_WIDTH;
int32_t EntryObject::localHeight = EntryObject::MOVIE_HEIGHT;
double EntryObject::offsetX = 0;
double EntryObject::offsetY = 0;
bool EntryObject::isSlow = true;
EntryObject* EntryObject::Main = nullptr;

EntryObject::EntryObject() { Main = this; }

EntryObject::~EntryObject() {
    // A newer object may have taken over Main since, and destroying the older one must not clear
    // it.
    if (Main == this) Main = nullptr;
}

void EntryObject::pushModal(const std::shared_ptr<pb::DisplayObject>& screen) {
    Paused = true;
    Modal.push_back(screen);
}

void EntryObject::popModal(const pb::DisplayObject* screen) {
    auto it = std::find_if(Modal.begin(), Modal.end(), [&](const auto& m) { return m.get() == screen; });
    if (it != Modal.end()) Modal.erase(it);
    // Worked out from what is left: with A and B open, closing A keeps the app paused until B
    // closes. It also runs when `screen` was not found.
    Paused = !Modal.empty();
}

void EntryObject::addEnterFrame(const void* key, FrameCallback callback) { EnterFrameCallbacks.add(key, std::move(callback)); }
void EntryObject::removeEnterFrame(const void* key) { EnterFrameCallbacks.remove(key); }
void EntryObject::addStageMouseDown(const void* key, MouseCallback callback) {
    StageMouseDownCallbacks.add(key, std::move(callback));
}
void EntryObject::removeStageMouseDown(const void* key) { StageMouseDownCallbacks.remove(key); }
void EntryObject::addStageMouseUp(const void* key, MouseCallback callback) {
    StageMouseUpCallbacks.add(key, std::move(callback));
}
void EntryObject::removeStageMouseUp(const void* key) { StageMouseUpCallbacks.remove(key); }
void EntryObject::addOptionsChanged(const void* key, OptionsCallback callback) {
    OptionsChangedCallbacks.add(key, std::move(callback));
}
void EntryObject::removeOptionsChanged(const void* key) { OptionsChangedCallbacks.remove(key); }

void EntryObject::Options_Changed() {
    // The guard wraps each callback separately, so an exception ends only the callback that threw
    // it and the dispatch goes on to the next.
    OptionsChangedCallbacks.dispatch([](const std::function<void()>& call) {
        try {
            call();
        } catch (...) {
            App::Log("OptionChangedCallbacks error: " + App::ErrorText(std::current_exception()));
        }
    });
}
