// Small atlases and rectangle sheets written into a temporary app folder, and the frame queue pump.
#pragma once
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/BitmapData.h"
#include "platform/Files.h"
#include "platform/FrameQueue.h"
#include "support/TraceCapture.h"

// Gives each test a temporary folder that serves as the app folder while the test runs. A test
// writes its files first, starts a load, then pumps the frame queue so the results arrive. The
// picture and JSON helpers only build values in memory; a write call puts them on disk.
class SheetFixture : public ::testing::Test {
public:
    void SetUp() override {
        // mkdtemp overwrites the X characters in place, so this has to be a writable array, not a
        // pointer to a literal.
        char tmpl[] = "/tmp/pb-anim-XXXXXX";
        ASSERT_NE(mkdtemp(tmpl), nullptr);
        dir = tmpl;
        oldApp = pb::Files::appFolder();
        pb::Files::setAppFolder(dir.string());
    }
    void TearDown() override {
        // Work still queued runs while the folder and the app setting are in place; both are
        // undone only afterwards.
        pump();
        pb::Files::setAppFolder(oldApp);
        std::filesystem::remove_all(dir);
    }

    void write(const std::string& relative, const std::string& text) const {
        std::filesystem::create_directories((dir / relative).parent_path());
        // Binary mode keeps PNG bytes unchanged, and the unnamed stream closes at the end of this
        // statement, so the file is complete on return.
        std::ofstream(dir / relative, std::ios::binary) << text;
    }
    void writePng(const std::string& relative, const pb::BitmapData& picture) const {
        auto bytes = picture.encodePng();
        write(relative, std::string(bytes.begin(), bytes.end()));
    }
    /// Runs the frame queue until loads have finished.
    static void pump(int rounds = 50) {
        for (int i = 0; i < rounds; ++i) pb::FrameQueue::main().drain();
    }

    /// A picture filled with `colour`, with `blocks` (x, y, w, h, colour) painted on it.
    struct Block {
        int x, y, w, h;
        uint32_t argb;
    };
    static pb::BitmapDataPtr picture(int w, int h, const std::vector<Block>& blocks, uint32_t colour = 0) {
        auto p = pb::BitmapData::create(w, h, true, colour);
        for (const auto& b : blocks) p->fillRect({double(b.x), double(b.y), double(b.w), double(b.h)}, b.argb);
        return p;
    }

    /// One "frames" member of a JSON hash atlas.
    static std::string frameJson(const std::string& key, int x, int y, int w, int h, int srcW, int srcH,
                             int offX = 0, int offY = 0, bool trimmed = false, bool rotated = false) {
        // The source rectangle reuses the frame's w and h. A 4 x 4 cut sitting at (2, 2) in an 8 x
        // 8 source takes srcW = srcH = 8 and offX = offY = 2. The key is not escaped.
        return "\"" + key + "\": {\"frame\": {\"x\": " + std::to_string(x) + ", \"y\": " + std::to_string(y) +
               ", \"w\": " + std::to_string(w) + ", \"h\": " + std::to_string(h) + "}, \"trimmed\": " +
               (trimmed ? "true" : "false") + ", \"spriteSourceSize\": {\"x\": " + std::to_string(offX) +
               ", \"y\": " + std::to_string(offY) + ", \"w\": " + std::to_string(w) + ", \"h\": " +
               std::to_string(h) + "}, \"sourceSize\": {\"w\": " + std::to_string(srcW) + ", \"h\": " +
               std::to_string(srcH) + "}, \"rotated\": " + (rotated ? "true" : "false") + "}";
    }
    static std::string atlas(const std::vector<std::string>& frames) {
        std::string out = "{\"frames\": {";
        // The comma goes before every entry but the first, so an empty list still yields a valid
        // empty object.
        for (size_t i = 0; i < frames.size(); ++i) out += (i ? ", " : "") + frames[i];
        return out + "}, \"meta\": {\"app\": \"test\"}}";
    }

    std::filesystem::path dir;
    std::string oldApp;
};

constexpr uint32_t kRed = 0xFFFF0000, kGreen = 0xFF00FF00, kBlue = 0xFF0000FF, kClear = 0;
