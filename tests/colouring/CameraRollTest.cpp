// The desktop camera roll: pictures become PNG files in the user's pictures folder.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "platform/CameraRoll.h"
#include "support/ScopedEnv.h"
#include "support/TraceCapture.h"

namespace fs = std::filesystem;

TEST(CameraRoll, APictureBecomesANewFileInThePicturesFolder) {
    // The process id keeps test runs going on at the same time out of each other's folders, and
    // the removal clears what an earlier run with the same id left behind.
    const fs::path dir = fs::temp_directory_path() / ("pb-camroll-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    ScopedEnv env("XDG_PICTURES_DIR", (dir / "Pictures").string());
    EXPECT_EQ(pb::CameraRoll::folder(), (dir / "Pictures").string());
    EXPECT_TRUE(pb::CameraRoll::supportsAddBitmapData());
    auto picture = pb::BitmapData::create(64, 32, false, 0xFF336699);
    pb::CameraRoll roll;
    ASSERT_TRUE(roll.addBitmapData(*picture, "Colouring"));
    ASSERT_TRUE(roll.addBitmapData(*picture, "Colouring"));  // same second: a second name
    EXPECT_EQ(std::distance(fs::directory_iterator(dir / "Pictures"), {}), 2);
    // The last path is that of the second save, so this reads back the file that had to take
    // another name.
    auto back = pb::BitmapData::load(roll.lastPath());
    ASSERT_TRUE(back);
    EXPECT_EQ(back->width(), 64);
    EXPECT_EQ(back->getPixel32(10, 10), 0xFF336699u);
    fs::remove_all(dir);
}

TEST(CameraRoll, HomePicturesWithoutTheVariableAndFailuresReportFalse) {
    const fs::path dir = fs::temp_directory_path() / ("pb-camroll-home-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    {
        // An empty variable counts as unset, so the folder falls back to Pictures under HOME. Both
        // settings end with this block, before the variable is set again below.
        ScopedEnv noVar("XDG_PICTURES_DIR", "");
        ScopedEnv home("HOME", dir.string());
        EXPECT_EQ(pb::CameraRoll::folder(), (dir / "Pictures").string());
    }
    // A file where the folder should be: nothing can be saved, and it says so.
    std::ofstream(dir / "blocked") << "x";
    // The path names a regular file, so no folder can be made there. The capture starts before the
    // save so that its one failure line is counted.
    ScopedEnv env("XDG_PICTURES_DIR", (dir / "blocked").string());
    TraceCapture log;
    pb::CameraRoll roll;
    EXPECT_FALSE(roll.addBitmapData(*pb::BitmapData::create(8, 8), "Colouring"));
    EXPECT_EQ(log.count("Camera roll: cannot make the pictures folder"), 1);
    fs::remove_all(dir);
}
