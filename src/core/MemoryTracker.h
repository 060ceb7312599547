// A leak checker: remembers objects under labels without keeping them alive and, on request,
// frees what the allocator can and lists the tracked objects still alive.
#pragma once
#include <cxxabi.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <typeinfo>
#include <vector>

#include "platform/Stage.h"
#include "platform/TextField.h"

class MemoryTracker {
public:
    /// Remembers `object` under `label`, weakly; it leaves the list once it is gone.
    template <class T>
    static void track(const std::shared_ptr<T>& object, const std::string& label) {
        if (!object) return;
        const char* raw = typeid(T).name();
        if constexpr (std::is_polymorphic_v<T>) raw = typeid(*object).name();
        trackObject(object, "[object " + demangle(raw) + "]", label);
    }
    static void trackObject(std::weak_ptr<void> object, const std::string& description, const std::string& label);

    /// Without a stage, logs that one must be set. Otherwise on the next frame asks the allocator
    /// to give back free memory and, 40 ms later, logs every tracked object still alive between
    /// two dashed lines, with the count.
    static void gcAndCheck();
    /// Setters of the stage (whose frames time the check) and of the console's text field.
    static void stage(pb::Stage* stage);
    static void debugTextField(const std::shared_ptr<pb::TextField>& field) { m_debug = field; }

    /// Tracked objects still alive.
    static size_t aliveCount();
    /// Forgets everything (tests).
    static void Reset();

private:
    struct Entry {
        std::weak_ptr<void> object;
        std::string description;
        std::string label;
    };
    static std::string demangle(const char* name);
    static void report();

    static std::vector<Entry> m_tracking;
    static std::weak_ptr<pb::Stage> m_stage;
    static std::weak_ptr<pb::TextField> m_debug;
    static int m_count;
};
