// The frame-rate and memory overlay: ten small rows that sample every frame while the overlay
// is on the stage; clicking a row changes the frame rate, resets the maxima or remembers the
// current figures.
#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/Sprite.h"
#include "platform/TextField.h"

class Stats : public pb::Sprite {
public:
    static constexpr int WIDTH = 70;
    static constexpr int TEXTHEIGHT = 13;

    /// The three memory figures, in bytes.
    struct Memory {
        double privateBytes = 0;  ///< resident private memory of the process
        double heapBytes = 0;     ///< memory in use by the heap
        double freeBytes = 0;     ///< heap memory held but not in use
    };
    /// Reads the figures from the system (/proc/self/status and the allocator).
    static Memory systemMemory();

    /// Use create(): it needs a shared owner for its stage listeners.
    Stats();
    static std::shared_ptr<Stats> create();

    /// Frames counted in the last full second.
    uint32_t currentFPS = 0;
    /// Refresh the memory rows on every frame, not only once a second.
    bool UpdateMemoryEveryFrame = true;
    /// Where the figures come from (the system unless replaced, e.g. by a test).
    std::function<Memory()> memorySource = systemMemory;

    double mem_max() const { return mem_max_; }
    double mem_app_max() const { return mem_app_max_; }

private:
    struct Row {
        std::string name;
        double y;
        uint32_t color;
        std::string first;
        std::function<void()> click;
        std::shared_ptr<pb::TextField> field;
    };
    void onAdded();
    void onRemoved();
    void onFrame();
    void readMemory();
    void writeFps();
    void writeMemoryRows();
    void changeFrameRate(int delta);
    static std::string mb(double bytes);
    pb::TextField& row(int index) { return *rows_[size_t(index)].field; }

    std::vector<Row> rows_;
    uint32_t timer_ = 0, fps_ = 0, ms_ = 0, ms_prev_ = 0;
    double free_ = 0, mem_ = 0, mem_max_ = 0, mem_app_ = 0, mem_app_max_ = 0;
};
