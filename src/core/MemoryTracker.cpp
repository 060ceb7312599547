// Leak checks on labelled objects.
#include "core/MemoryTracker.h"

#include <malloc.h>

#include <algorithm>

#include "core/App.h"
#include "platform/DelayedCalls.h"

// Lists labelled objects through weak pointers, so tracking does not keep them alive, and logs
// those still there when a check runs. A check needs the stage set first. gcAndCheck then waits
// for the next frame, and that frame schedules report after a short delay, so the result comes
// after the call has returned.
std::vector<MemoryTracker::Entry> MemoryTracker::m_tracking;
std::weak_ptr<pb::Stage> MemoryTracker::m_stage;
std::weak_ptr<pb::TextField> MemoryTracker::m_debug;
int MemoryTracker::m_count = 0;

namespace {
int g_frameKey;  // identity of the one-frame listener
}

std::string MemoryTracker::demangle(const char* name) {
    int status = 0;
    char* plain = abi::__cxa_demangle(name, nullptr, nullptr, &status);
    // The demangled text is a malloc'ed buffer, so it is copied before the free; a name that
    // cannot be demangled is returned as it came. For example, "3App" gives "App".
    std::string out = status == 0 && plain ? plain : name;
    std::free(plain);
    return out;
}

void MemoryTracker::trackObject(std::weak_ptr<void> object, const std::string& description,
                                const std::string& label) {
    // Dead entries are dropped on each addition, which keeps the list from growing with objects
    // long gone.
    std::erase_if(m_tracking, [](const Entry& e) { return e.object.expired(); });
    m_tracking.push_back({std::move(object), description, label});
}

void MemoryTracker::stage(pb::Stage* s) {
    // The stage must already be owned by a shared_ptr for shared_from_this to work.
    if (s) m_stage = std::static_pointer_cast<pb::Stage>(s->shared_from_this());
    else m_stage.reset();
}

size_t MemoryTracker::aliveCount() {
    return size_t(std::count_if(m_tracking.begin(), m_tracking.end(),
                                [](const Entry& e) { return !e.object.expired(); }));
}

void MemoryTracker::gcAndCheck() {
    auto s = m_stage.lock();
    if (!s) {
        App::Log("Please set the Stage reference in MemoryTracker.stage before calling this");
        return;
    }
    m_count = 0;
    // Captured weakly, as the stage holds this listener and a shared pointer would make it keep
    // itself alive.
    std::weak_ptr<pb::Stage> weakStage = s;
    s->addEventListener(
        pb::Event::ENTER_FRAME,
        [weakStage](pb::Event&) {
            // There is no collector to run: giving free heap back is the nearest equivalent.
            try {
                malloc_trim(0);
            } catch (...) {
            }
            // Removing itself on its first call makes this a one-time listener.
            if (auto st = weakStage.lock()) st->removeEventListener(pb::Event::ENTER_FRAME, &g_frameKey);
            pb::DelayedCalls::call(0.04, [] { report(); }, pb::CallKey(&g_frameKey, "report"));
        },
        &g_frameKey);
}

void MemoryTracker::report() {
    const std::string dashes(49, '-');
    App::Log(dashes);
    App::Log("Remaining references in the MemoryTracker:");
    std::erase_if(m_tracking, [](const Entry& e) { return e.object.expired(); });
    for (const Entry& e : m_tracking) {
        App::Log("  Found reference to " + e.description + ", label:'" + e.label + "'");
        ++m_count;
    }
    App::Log("Total references found: " + std::to_string(m_count));
    App::Log(dashes);
}

void MemoryTracker::Reset() {
    // A check may be waiting at either step, so both the frame listener and the delayed report are
    // cancelled.
    if (auto s = m_stage.lock()) s->removeEventListener(pb::Event::ENTER_FRAME, &g_frameKey);
    pb::DelayedCalls::cancel(pb::CallKey(&g_frameKey, "report"));
    m_tracking.clear();
    m_stage.reset();
    m_debug.reset();
    m_count = 0;
}
