// Compares a rendered picture with a stored PNG under tests/<area>/golden/; with PB_UPDATE_GOLDEN=1
// the stored picture is written anew instead.
#pragma once
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "platform/BitmapData.h"

namespace golden {

// PB_SOURCE_DIR, read at run time, wins over the path compiled in as PB_SOURCE_DATA_DIR, whose
// parent serves as the source root.
inline std::string folder(const std::string& area) {
    const char* src = std::getenv("PB_SOURCE_DIR");
    std::filesystem::path root = src ? std::filesystem::path(src) : std::filesystem::path(PB_SOURCE_DATA_DIR) / "..";
    return (root / "tests" / area / "golden").string();
}

/// Same size, and at most 0.5% of the pixels differ by more than 24 in some channel (what a
/// font-rasteriser update may move); a shifted, resized or recoloured text breaks far more.
inline ::testing::AssertionResult matches(const pb::BitmapData& actual, const std::string& area, const std::string& name) {
    const std::string path = folder(area) + "/" + name + ".png";
    const char* update = std::getenv("PB_UPDATE_GOLDEN");
    // Only the exact value 1 rewrites; any other value compares as usual. A rewrite returns before
    // the stored picture is loaded, so it succeeds whatever that picture held.
    if (update && std::string(update) == "1") {
        // Lets the first picture of a new area be written; an existing folder is no error.
        std::filesystem::create_directories(folder(area));
        if (!actual.savePng(path)) return ::testing::AssertionFailure() << "cannot write " << path;
        return ::testing::AssertionSuccess() << "rewrote " << path;
    }
    auto expected = pb::BitmapData::load(path);
    // Written only when a check below fails, so the picture can be looked at beside the stored
    // one.
    const std::string seen = (std::filesystem::temp_directory_path() / ("golden_" + name + ".png")).string();
    if (!expected) {
        actual.savePng(seen);
        return ::testing::AssertionFailure() << "no golden picture " << path << " (run with PB_UPDATE_GOLDEN=1; "
                                             << "this run's picture is " << seen << ")";
    }
    // Must come before the pixel loop, which reads both pictures at the coordinates of the actual
    // one.
    if (expected->width() != actual.width() || expected->height() != actual.height()) {
        actual.savePng(seen);
        return ::testing::AssertionFailure() << name << ": size " << actual.width() << "x" << actual.height()
                                             << " instead of " << expected->width() << "x" << expected->height()
                                             << " (this run's picture: " << seen << ")";
    }
    long off = 0;
    for (int y = 0; y < actual.height(); ++y)
        for (int x = 0; x < actual.width(); ++x) {
            uint32_t a = actual.getPixel32(x, y), e = expected->getPixel32(x, y);
            // Visits the four 8-bit channels of a pixel. The casts to int keep a negative
            // difference from wrapping round as unsigned. A difference of 24 passes and 25 counts,
            // and the break counts a pixel once however many of its channels differ.
            for (int s = 0; s < 32; s += 8)
                if (std::abs(int((a >> s) & 0xFF) - int((e >> s) & 0xFF)) > 24) {
                    ++off;
                    break;
                }
        }
    // Dividing by 200 gives the 0.5%, rounded down: 100 x 50 pixels allow 25, while a picture
    // under 200 pixels allows none. Widening to long comes before the multiplication, so the
    // product is not computed in int.
    const long allowed = long(actual.width()) * actual.height() / 200;
    if (off > allowed) {
        actual.savePng(seen);
        return ::testing::AssertionFailure() << name << ": " << off << " pixels differ (at most " << allowed
                                             << " may); this run's picture: " << seen;
    }
    return ::testing::AssertionSuccess();
}

}  // namespace golden
