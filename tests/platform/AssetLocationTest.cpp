// Location texts of the app's settings to a root and a relative path, and the file they name.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/AssetLocation.h"
#include "platform/Files.h"

namespace {

TEST(AssetLocation, DataLocationsMapToTheirRoots) {
    using S = pb::AssetLocation::Root;
    struct Case {
        std::string in;
        S source;
        std::string path;
    };
    // A leading "_data/", bare or behind "app:/", picks the app root and is cut off the path. A
    // web address is kept whole as its own path, and relative text with neither goes to storage
    // unchanged.
    for (const auto& c : std::vector<Case>{{"_data/sounds/a.mp3", S::App, "sounds/a.mp3"},
                                           {"app:/_data/languages/en/x.mp3", S::App, "languages/en/x.mp3"},
                                           {"languages/es/sounds/w.mp3", S::Storage, "languages/es/sounds/w.mp3"},
                                           {"https://example.org/a.mp3", S::Url, "https://example.org/a.mp3"}}) {
        auto where = pb::AssetLocation::parse(c.in);
        EXPECT_EQ(where.root, c.source) << c.in;
        EXPECT_EQ(where.path, c.path) << c.in;
    }
}

TEST(AssetLocation, OnlyALocalPathInsideItsRootNamesAFile) {
    // The prefix has to be gone before the file is looked up, so "_data/app.xml" must give the
    // same result as resolving "app.xml" under the app root.
    EXPECT_EQ(pb::AssetLocation::parse("_data/app.xml").file(), pb::Files::resolve(pb::Files::Root::App, "app.xml"));
    EXPECT_TRUE(pb::AssetLocation::parse("languages/es/local.xml").file());
    EXPECT_FALSE(pb::AssetLocation::parse("https://example.org/a.mp3").file());
    // Climbing out with ".." or starting at "/" still parses, but the location then names no file.
    EXPECT_FALSE(pb::AssetLocation::parse("_data/../outside.txt").file());
    EXPECT_FALSE(pb::AssetLocation::parse("/etc/passwd").file());
}

}  // namespace
