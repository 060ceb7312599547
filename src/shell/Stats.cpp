// The frame-rate and memory overlay.
#include "shell/Stats.h"

#include <malloc.h>

#include <cstdio>
#include <fstream>

#include "platform/Clock.h"
#include "platform/Stage.h"

namespace {
// The constructor builds the rows, and being added to the stage puts them on display and starts a
// frame listener that samples the figures and rewrites the texts. Leaving the stage undoes both,
// while the rows and maxima stay with the object for the next time. These values are positions in
// rows_, so they must keep the order of the table in the constructor.
enum RowIndex { FPS, MS, FREE, MEM, MEMMAX, APP, APPMAX, REMMEM, REMAPP, GC };
}

Stats::Memory Stats::systemMemory() {
    Memory m;
    std::ifstream status("/proc/self/status");
    std::string key;
    // Reads the first word of a line and then drops the rest of it, so values are never taken for
    // keys. Without an "RssAnon:" line the private figure stays 0.
    while (status >> key) {
        if (key == "RssAnon:") {
            double kb = 0;
            status >> kb;
            // The system gives the figure in units of 1024 bytes: 2048 becomes 2097152.
            m.privateBytes = kb * 1024;
        }
        status.ignore(1 << 20, '\n');
    }
    struct mallinfo2 info = mallinfo2();
    m.heapBytes = double(info.uordblks);
    m.freeBytes = double(info.fordblks);
    return m;
}

Stats::Stats() {
    // Copies the current figures into the two RMEM and RAPP rows. writeMemoryRows leaves those
    // alone, so they stand for comparison until the next click.
    auto remember = [this] {
        readMemory();
        row(REMMEM).setText("MEM: " + mb(mem_));
        row(REMAPP).setText("APP: " + mb(mem_app_));
    };
    // The maxima show 0.0000 until the next readMemory lifts them to the current figures.
    auto resetMax = [this] {
        mem_max_ = 0;
        mem_app_max_ = 0;
        writeMemoryRows();
    };
    // The order must match RowIndex, because row() looks a field up by position.
    rows_ = {
        {"textFPS", 1, 0xFFFF00, "FPS: ", [this] { changeFrameRate(+1); }, nullptr},
        {"textMS", 13, 0x00FF00, "MS: ", [this] { changeFrameRate(+1); }, nullptr},
        {"textFree", 27, 0x0055FF, "FREE:", [this] { changeFrameRate(-1); }, nullptr},
        {"textMem", 41, 0x00FFFF, "MEM: ", [this] { changeFrameRate(-1); }, nullptr},
        {"textMemMax", 53, 0xFF0000, "MAX: ", [this] { changeFrameRate(-1); }, nullptr},
        {"textApp", 67, 0x00FFFF, "APP: ", resetMax, nullptr},
        {"textAppMax", 79, 0xFF0000, "Max: ", resetMax, nullptr},
        {"textRemMem", 93, 0xFF55FF, "RMEM:", remember, nullptr},
        {"textRemApp", 105, 0xFF55FF, "RAPP:", remember, nullptr},
        {"textGC", 119, 0x0055FF, "**Force GC**", [] { malloc_trim(0); }, nullptr},
    };
    for (size_t i = 0; i < rows_.size(); ++i) {
        auto field = pb::TextField::create();
        field->setName(rows_[i].name);
        pb::TextFormat f;
        f.font = "Arial";
        f.size = 8;
        f.bold = true;
        f.color = rows_[i].color;
        field->setDefaultTextFormat(f);
        field->setSelectable(false);
        field->setBackground(true);
        // The last row alone gets a grey ground instead of black.
        field->setBackgroundColor(i + 1 == rows_.size() ? 0x444444 : 0x000000);
        field->setWidth(WIDTH);
        field->setHeight(TEXTHEIGHT);
        field->setY(rows_[i].y);
        field->setText(rows_[i].first);
        rows_[i].field = field;
    }
}

std::shared_ptr<Stats> Stats::create() {
    auto s = std::make_shared<Stats>();
    // The listeners are stored on the object itself; a shared pointer in them would keep it alive
    // for good.
    std::weak_ptr<Stats> weak = s;
    s->addEventListener(pb::Event::ADDED_TO_STAGE, [weak](pb::Event&) { if (auto t = weak.lock()) t->onAdded(); },
                        pb::listenerKey(s.get(), 1));
    s->addEventListener(pb::Event::REMOVED_FROM_STAGE, [weak](pb::Event&) { if (auto t = weak.lock()) t->onRemoved(); },
                        pb::listenerKey(s.get(), 2));
    return s;
}

void Stats::onAdded() {
    graphics().clear();
    graphics().beginFill(0xFFFFFF);
    // A ground one unit larger than the rows: 71 wide and 119 + 13 + 1 = 133 high.
    graphics().drawRect(0, 0, WIDTH + 1, rows_.back().y + TEXTHEIGHT + 1);
    graphics().endFill();
    for (Row& r : rows_) {
        addChild(r.field);
        auto click = r.click;
        r.field->addEventListener(pb::MouseEvent::CLICK, [click](pb::Event&) { click(); }, this);
    }
    addEventListener(pb::Event::ENTER_FRAME, [this](pb::Event&) { onFrame(); }, pb::listenerKey(this, 3));
}

void Stats::onRemoved() {
    graphics().clear();
    for (Row& r : rows_) {
        r.field->removeEventListener(pb::MouseEvent::CLICK, this);
        removeChild(r.field);
    }
    removeEventListener(pb::Event::ENTER_FRAME, pb::listenerKey(this, 3));
}

void Stats::onFrame() {
    timer_ = uint32_t(pb::Clock::nowMs());
    // The difference is unsigned, so it stays right when the count wraps: 5 minus 4294967290 gives
    // 11.
    if (timer_ - ms_prev_ > 1000) {
        ms_prev_ = timer_;
        readMemory();
        currentFPS = fps_;
        writeFps();
        writeMemoryRows();
        fps_ = 0;
    } else if (UpdateMemoryEveryFrame) {
        readMemory();
        writeMemoryRows();
    }
    // Counted after the reset above, so the frame that closes one second is the first of the next.
    ++fps_;
    row(MS).setText("MS: " + std::to_string(timer_ - ms_));
    ms_ = timer_;
}

void Stats::readMemory() {
    // An empty memorySource gives zeros instead of a failed call.
    Memory m = memorySource ? memorySource() : Memory{};
    mem_ = m.privateBytes;
    mem_app_ = m.heapBytes;
    free_ = m.freeBytes;
    if (mem_ > mem_max_) mem_max_ = mem_;
    if (mem_app_ > mem_app_max_) mem_app_max_ = mem_app_;
}

void Stats::writeFps() {
    std::string rate = "?";
    if (auto* s = stage()) {
        char buf[32];
        std::snprintf(buf, sizeof buf, "%g", s->frameRate());
        rate = buf;
    }
    row(FPS).setText("FPS: " + std::to_string(currentFPS) + " / " + rate);
}

void Stats::writeMemoryRows() {
    row(FREE).setText("FREE: " + mb(free_));
    row(MEM).setText("MEM: " + mb(mem_));
    row(MEMMAX).setText("MAX: " + mb(mem_max_));
    row(APP).setText("APP: " + mb(mem_app_));
    row(APPMAX).setText("Max: " + mb(mem_app_max_));
}

void Stats::changeFrameRate(int delta) {
    // The rate belongs to the stage, so a click changes the speed of everything on it, not of the
    // overlay alone.
    if (auto* s = stage()) s->setFrameRate(s->frameRate() + delta);
    writeFps();
}

std::string Stats::mb(double bytes) {
    char buf[32];
    // 1572864 bytes give "1.5000".
    std::snprintf(buf, sizeof buf, "%.4f", bytes / 1024 / 1024);
    return buf;
}
