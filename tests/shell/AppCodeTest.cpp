// The language's character sound sets: rebuilt from the language folder, null where a set has no
// folder or no sounds, and replaced (not added to) by each rebuild.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "asData/GlobalData.h"
#include "kit/Images.h"
#include "platform/Files.h"
#include "platform/Log.h"
#include "shell/AppCode.h"
#include "sound/SoundCollection.h"

namespace fs = std::filesystem;

class AppCodeTest : public ::testing::Test {
protected:
    void SetUp() override {
        char tmpl[] = "/tmp/pb_appcode_XXXXXX";
        dir_ = mkdtemp(tmpl);
        setenv("PB_STORAGE_DIR", dir_.c_str(), 1);
        pb::Files::setStorageFolder("");
        pb::setTraceQuiet(true);
        savedFolder_ = GlobalData::langFolder;
        GlobalData::langFolder = "languages/xx/";
    }
    void TearDown() override {
        for (auto* set : {&AppCode::femmiSounds, &AppCode::orbickSounds, &AppCode::tinkopSounds, &AppCode::zindleSounds})
            if (*set) (*set)->Destroy(), set->reset();
        GlobalData::langFolder = savedFolder_;
        Images::defaultExternal = false;
        pb::setTraceQuiet(false);
        unsetenv("PB_STORAGE_DIR");
        pb::Files::setStorageFolder("");
        fs::remove_all(dir_);
    }
    void sound(const std::string& rel) {
        fs::create_directories(fs::path(dir_) / fs::path(rel).parent_path());
        std::ofstream(fs::path(dir_) / rel) << "not decoded until played";
    }

    std::string dir_, savedFolder_;
};

TEST_F(AppCodeTest, SetsComeFromTheLanguageFolderAndAreReplacedOnEachRebuild) {
    sound("languages/xx/sounds/sfx/femmi/b.mp3");
    sound("languages/xx/sounds/sfx/femmi/a.mp3");
    sound("languages/xx/sounds/sfx/femmi/notes.txt");
    fs::create_directories(fs::path(dir_) / "languages/xx/sounds/sfx/orbick");  // a folder without sounds

    AppCode::postLoad();
    ASSERT_TRUE(AppCode::femmiSounds);
    EXPECT_EQ(AppCode::femmiSounds->soundFiles,
              (std::vector<std::string>{"languages/xx/sounds/sfx/femmi/a.mp3", "languages/xx/sounds/sfx/femmi/b.mp3"}));
    EXPECT_FALSE(AppCode::orbickSounds);
    EXPECT_FALSE(AppCode::tinkopSounds);
    EXPECT_FALSE(AppCode::zindleSounds);
    EXPECT_TRUE(Images::defaultExternal) << "page pictures load from files after the first load";

    // A language switch: the new folder's sets replace the old ones, and a set the new language
    // lacks is gone rather than left over from the old one.
    GlobalData::langFolder = "languages/yy/";
    sound("languages/yy/sounds/sfx/zindle/z.mp3");
    AppCode::updateLanguage();
    EXPECT_FALSE(AppCode::femmiSounds);
    ASSERT_TRUE(AppCode::zindleSounds);
    EXPECT_EQ(AppCode::zindleSounds->soundFiles, std::vector<std::string>{"languages/yy/sounds/sfx/zindle/z.mp3"});
}
