// Saved options in app storage: first run, round trip of every field, bad files, safe saving off
// the frame thread.
#include <gtest/gtest.h>

#include <stdlib.h>
#include <unistd.h>

#include <chrono>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <future>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "asData/clsOptions.h"
#include "core/App.h"
#include "platform/BackgroundWriter.h"
#include "platform/Files.h"
#include "platform/Log.h"

namespace fs = std::filesystem;

namespace {

// Checks how clsOptions keeps its values in Options.xml, using a temporary folder as the app's
// storage. The options are static fields, so a restart is imitated by ResetToDefaults() followed
// by Load(), after which a value can only have come from the file. Save() merely queues the text
// for a background writer, and flush() waits for that writer and tells whether a write failed. The
// tests therefore look at the file in two ways: readFile() flushes first, while onDisk() shows
// what is there at that moment. The text below is the exact layout expected for a first run, tabs
// and line breaks included.
const char* const kDefaultsText =
    "<Options>\t<Version>12</Version>\n"
    "\t<soundVolume>0.5</soundVolume>\n"
    "\t<musicVolume>0.125</musicVolume>\n"
    "\t<voiceVolume>1</voiceVolume>\n"
    "\t<bookCompleted>0</bookCompleted>\n"
    "\t<interactive>1</interactive>\n"
    "\t<language>en</language>\n"
    "\t<lastPage>0</lastPage>\n"
    "\t<lastStaticPage>0</lastStaticPage>\n"
    "\t<readToMe>1</readToMe>\n"
    "\t<reviewHit>0</reviewHit>\n"
    "\t<reviewPrompts>0</reviewPrompts>\n"
    "\t<moreAppsVersion>0</moreAppsVersion>\n"
    "\t<moreAppsShown>0</moreAppsShown>\t<showMoreApps>1</showMoreApps>\t<pixelPostback>0</pixelPostback>"
    "\t<deviceTracked>0</deviceTracked></Options>\n";

// Gives each test an empty folder, default options and its own log. The option fields and the
// trace hook are global, so both are put back in TearDown; otherwise one test's values would leak
// into the next.
class Options : public ::testing::Test {
protected:
    void SetUp() override {
        // mkdtemp overwrites the six X's in place, so this has to be a writable array and not a
        // pointer to a literal.
        char tmpl[] = "/tmp/pb_options_XXXXXX";
        dir_ = mkdtemp(tmpl);
        setenv("PB_STORAGE_DIR", dir_.c_str(), 1);
        pb::Files::setStorageFolder("");
        App::Reset();
        clsOptions::ResetToDefaults();
        pb::setTraceQuiet(true);
        // The hook captures this fixture, so it must be removed before the fixture goes away.
        // TearDown does so only after its flush, which lets messages from the last writes still
        // reach a live log_.
        pb::setTraceHook([this](const std::string& l) { log_.push_back(l); });
    }
    void TearDown() override {
        clsOptions::flush();  // nothing lands in the folder after it is gone
        pb::setTraceHook({});
        pb::setTraceQuiet(false);
        pb::Files::failNextWriteAfter(-1);
        clsOptions::ResetToDefaults();
        unsetenv("PB_STORAGE_DIR");
        fs::remove_all(dir_);
    }

    std::string path() const { return dir_ + "/Options.xml"; }
    // Writes directly, past the background writer. The temporary stream closes at the end of the
    // statement, so the text is complete on disk before a following Load().
    void writeFile(const std::string& text) const { std::ofstream(path(), std::ios::binary) << text; }
    /// The file once the saves queued so far are written.
    std::string readFile() const {
        clsOptions::flush();
        return onDisk();
    }
    /// The file as it is now.
    std::string onDisk() const {
        std::ifstream in(path(), std::ios::binary);
        std::stringstream ss;
        ss << in.rdbuf();
        return ss.str();
    }
    bool logged(const std::string& part) const {
        for (const auto& l : log_)
            if (l.find(part) != std::string::npos) return true;
        return false;
    }

    std::string dir_;
    std::vector<std::string> log_;
};

// With no file present, Load() keeps the defaults, sets firstRun and queues a save of them by
// itself; the test never calls Save().
TEST_F(Options, FirstRunWritesTheDefaultsInTheFileLayout) {
    clsOptions::Load();
    EXPECT_TRUE(clsOptions::firstRun);
    EXPECT_EQ(readFile(), kDefaultsText);
    EXPECT_TRUE(logged("Failed to load file 'Options.xml'. "));

    // The next start finds the file: not a first run, nothing rewritten.
    clsOptions::ResetToDefaults();
    // Emptied so that the check below covers the second Load() alone, which must find nothing to
    // report.
    log_.clear();
    clsOptions::Load();
    EXPECT_FALSE(clsOptions::firstRun);
    EXPECT_TRUE(log_.empty());
}

TEST_F(Options, EverySavedFieldSurvivesARestart) {
    // One non-default value per field; the language holds characters that XML must escape.
    struct Field {
        const char* name;
        std::function<void()> set;
        std::function<bool()> check;
    };
    // The values lie inside the ranges Load() enforces, or they would come back changed: 0.3 is
    // under the sound limit of 0.5 and 1.7 is under the voice limit of 2. The doubles are compared
    // with ==, so the saved text must parse back to the very same number. The -3 shows that
    // negative integers are kept, and 2147483647 is the largest 32-bit int. A new saved option
    // needs a row here.
    const std::vector<Field> fields = {
        {"soundVolume", [] { clsOptions::soundVolume = 0.3; }, [] { return clsOptions::soundVolume == 0.3; }},
        {"musicVolume", [] { clsOptions::musicVolume = 0.1; }, [] { return clsOptions::musicVolume == 0.1; }},
        {"voiceVolume", [] { clsOptions::voiceVolume = 1.7; }, [] { return clsOptions::voiceVolume == 1.7; }},
        {"bookCompleted", [] { clsOptions::bookCompleted = true; }, [] { return clsOptions::bookCompleted; }},
        {"interactive", [] { clsOptions::interactive = false; }, [] { return !clsOptions::interactive; }},
        {"language", [] { clsOptions::language = "a<b&c>"; }, [] { return clsOptions::language == "a<b&c>"; }},
        {"lastPage", [] { clsOptions::lastPage = 7; }, [] { return clsOptions::lastPage == 7; }},
        {"lastStaticPage", [] { clsOptions::lastStaticPage = -3; }, [] { return clsOptions::lastStaticPage == -3; }},
        {"readToMe", [] { clsOptions::readToMe = false; }, [] { return !clsOptions::readToMe; }},
        {"reviewHit", [] { clsOptions::reviewHit = true; }, [] { return clsOptions::reviewHit; }},
        {"reviewPrompts", [] { clsOptions::reviewPrompts = 2; }, [] { return clsOptions::reviewPrompts == 2; }},
        {"moreAppsVersion", [] { clsOptions::moreAppsVersion = 2147483647; },
         [] { return clsOptions::moreAppsVersion == 2147483647; }},
        {"moreAppsShown", [] { clsOptions::moreAppsShown = 4; }, [] { return clsOptions::moreAppsShown == 4; }},
        {"showMoreApps", [] { clsOptions::showMoreApps = false; }, [] { return !clsOptions::showMoreApps; }},
        {"pixelPostback", [] { clsOptions::pixelPostback = true; }, [] { return clsOptions::pixelPostback; }},
        {"deviceTracked", [] { clsOptions::deviceTracked = true; }, [] { return clsOptions::deviceTracked; }},
    };
    for (const auto& f : fields) {
        // A test value equal to the default would pass the check after the reload even if the
        // field were never saved.
        ASSERT_FALSE(f.check()) << f.name << " must start at its default";
        f.set();
    }
    ASSERT_TRUE(clsOptions::Save());
    EXPECT_NE(readFile().find("<language>a&lt;b&amp;c&gt;</language>"), std::string::npos);

    clsOptions::ResetToDefaults();
    clsOptions::Load();
    for (const auto& f : fields) EXPECT_TRUE(f.check()) << f.name;
    EXPECT_FALSE(clsOptions::firstRun);
    EXPECT_FALSE(logged("does not match"));
}

TEST_F(Options, BadOrOldFilesLoadTheDefaultsForWhatIsBadAndKeepTheRest) {
    struct Case {
        const char* what;
        std::string file;
        std::function<void()> check;
        bool firstRun;
        const char* logPart;  // a line that must appear, or null
        bool rewritten;       // the file afterwards is the current format
    };
    // Three outcomes are told apart. A wrong version or broken XML is logged and the file is
    // replaced in the current format. A bad value in a readable file of the current version
    // changes only the field in memory, and the file keeps its bytes. An empty file is treated
    // like a missing one, so it alone sets firstRun.
    const std::vector<Case> cases = {
        {"version 11 without showMoreApps",
         "<Options><Version>11</Version><soundVolume>0.3</soundVolume><showMoreApps_old>0</showMoreApps_old>"
         "<lastPage>5</lastPage></Options>",
         [] {
             // Values from an older version are carried over, the unknown showMoreApps_old element
             // is ignored, and fields the file lacks, such as musicVolume, stay at their defaults.
             EXPECT_EQ(clsOptions::soundVolume, 0.3);
             EXPECT_EQ(clsOptions::lastPage, 5);
             EXPECT_TRUE(clsOptions::showMoreApps);
             EXPECT_EQ(clsOptions::musicVolume, 0.125);
         },
         false, "Version in the options file (11) does not match", true},
        {"no Version element counts as version 0",
         "<Options><readToMe>0</readToMe></Options>", [] { EXPECT_FALSE(clsOptions::readToMe); }, false,
         "Version in the options file (0) does not match", true},
        {"volume that is not a number",
         "<Options><Version>12</Version><soundVolume>loud</soundVolume><musicVolume>0.25</musicVolume></Options>",
         [] {
             EXPECT_EQ(clsOptions::soundVolume, 0.5);
             EXPECT_EQ(clsOptions::musicVolume, 0.25);
         },
         false, "'soundVolume' is not a number", false},
        {"volumes cut to their ranges",
         "<Options><Version>12</Version><soundVolume>0.9</soundVolume><musicVolume>0</musicVolume>"
         "<voiceVolume>1.5</voiceVolume></Options>",
         [] {
             EXPECT_EQ(clsOptions::soundVolume, 0.5);
             EXPECT_EQ(clsOptions::musicVolume, 0);
             EXPECT_EQ(clsOptions::voiceVolume, 1.5);
         },
         false, nullptr, false},
        {"voice above 2 and a negative volume",
         "<Options><Version>12</Version><voiceVolume>7</voiceVolume><musicVolume>-1</musicVolume></Options>",
         [] {
             // Both results differ from the defaults of 1 and 0.125, which shows that the numbers
             // were cut to the nearest limit and not thrown away.
             EXPECT_EQ(clsOptions::voiceVolume, 2);
             EXPECT_EQ(clsOptions::musicVolume, 0);
         },
         false, nullptr, false},
        {"booleans are true only for 1, integers cut",
         "<Options><Version>12</Version><bookCompleted>true</bookCompleted><reviewHit> 1 </reviewHit>"
         "<lastPage>3.9</lastPage><reviewPrompts>many</reviewPrompts></Options>",
         [] {
             // The word "true" counts as false, while " 1 " counts as true because the spaces
             // around it are ignored. 3.9 loses its fraction, and text that is no number gives 0.
             EXPECT_FALSE(clsOptions::bookCompleted);
             EXPECT_TRUE(clsOptions::reviewHit);
             EXPECT_EQ(clsOptions::lastPage, 3);
             EXPECT_EQ(clsOptions::reviewPrompts, 0);
         },
         false, nullptr, false},
        {"not XML at all", "this is not xml <<<",
         [] {
             EXPECT_EQ(clsOptions::soundVolume, 0.5);
             EXPECT_EQ(clsOptions::language, "en");
         },
         false, "not valid XML", true},
        {"truncated XML", "<Options>\t<Version>12</Version>\n\t<soundVol",
         [] { EXPECT_EQ(clsOptions::soundVolume, 0.5); }, false, "not valid XML", true},
        {"empty file is a first run", "", [] {}, true, nullptr, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        clsOptions::ResetToDefaults();
        log_.clear();
        writeFile(c.file);
        clsOptions::Load();
        c.check();
        EXPECT_EQ(clsOptions::firstRun, c.firstRun);
        if (c.logPart) { EXPECT_TRUE(logged(c.logPart)) << c.logPart; }
        if (c.rewritten) {
            // The expected text is built from the fields in memory, so it also proves that values
            // rescued from an old file were written back.
            EXPECT_EQ(readFile(), clsOptions::ToXmlText());
        } else {
            EXPECT_EQ(readFile(), c.file);
        }
    }
}

TEST_F(Options, AFailedWriteIsLoggedReportedByFlushAndKeepsThePreviousFile) {
    clsOptions::lastPage = 4;
    ASSERT_TRUE(clsOptions::Save());
    ASSERT_TRUE(clsOptions::flush());
    const std::string before = onDisk();

    // The temporary file cannot be made where a folder has its name.
    fs::create_directory(dir_ + "/Options.xml.tmp");
    clsOptions::lastPage = 9;
    // True only means that the text was handed over; the failure shows up in the next flush().
    EXPECT_TRUE(clsOptions::Save()) << "queued";
    EXPECT_FALSE(clsOptions::flush());
    EXPECT_TRUE(logged("Failed to save file 'Options.xml'. The file could not be written; the previous file is kept."));
    EXPECT_EQ(onDisk(), before);
    EXPECT_TRUE(clsOptions::flush()) << "the failure was reported once; nothing failed since";

    fs::remove(dir_ + "/Options.xml.tmp");
    // Neither the failed save nor the earlier good one may leave a temporary file behind.
    for (const auto& e : fs::directory_iterator(dir_)) EXPECT_EQ(e.path().filename(), "Options.xml");
    clsOptions::ResetToDefaults();
    clsOptions::Load();
    // 4 is the page from the good save; a 9 would mean that the failed one had reached the file.
    EXPECT_EQ(clsOptions::lastPage, 4);
}

// The frame thread hands the text over and goes on: while the writer is busy the file is not
// touched, and once it is free the last of many saves is what the file holds.
TEST_F(Options, SavesReturnWithoutWritingAndTheFileEndsAsTheLastOfThem) {
    ASSERT_TRUE(clsOptions::Save());
    ASSERT_TRUE(clsOptions::flush());
    const std::string before = onDisk();

    std::promise<void> release;
    // Occupies the writer until the promise is fulfilled. share() makes the future copyable, and
    // with it the lambda. Should an ASSERT below leave the test early, destroying the promise also
    // ends the wait, so the flush in TearDown does not hang.
    pb::BackgroundWriter::shared().queue("held", [done = release.get_future().share()] {
        done.wait();
        return true;
    });
    for (int page = 1; page <= 40; ++page) {
        clsOptions::lastPage = page;
        ASSERT_TRUE(clsOptions::Save());
    }
    // This must be onDisk(): readFile() would flush, and so wait for the held job that is released
    // only on the next line.
    EXPECT_EQ(onDisk(), before) << "a save wrote the file on the saving thread";
    release.set_value();
    EXPECT_TRUE(clsOptions::flush());
    EXPECT_EQ(onDisk(), clsOptions::ToXmlText());

    // With the writer free, quick saves race it; the file still ends as the last one.
    for (int page = 100; page < 300; ++page) {
        clsOptions::lastPage = page;
        clsOptions::language = "l" + std::to_string(page);
        ASSERT_TRUE(clsOptions::Save());
    }
    EXPECT_TRUE(clsOptions::flush());
    EXPECT_EQ(onDisk(), clsOptions::ToXmlText());
    clsOptions::ResetToDefaults();
    clsOptions::Load();
    EXPECT_EQ(clsOptions::lastPage, 299);
    EXPECT_EQ(clsOptions::language, "l299");
}

// Load reads what was saved last, even while the disk is slow to take it.
TEST_F(Options, ALoadRightAfterASaveReadsThatSave) {
    clsOptions::lastPage = 2;
    ASSERT_TRUE(clsOptions::Save());
    ASSERT_TRUE(clsOptions::flush());

    // Queued ahead of the save, this keeps page 6 from reaching the disk for about 150 ms while
    // the file still says 2. The page then tells what Load() used: 6 is the pending save, 2 the
    // older file and 0 the defaults.
    pb::BackgroundWriter::shared().queue("slow disk", [] {
        std::this_thread::sleep_for(std::chrono::milliseconds(150));
        return true;
    });
    clsOptions::lastPage = 6;
    ASSERT_TRUE(clsOptions::Save());
    clsOptions::ResetToDefaults();
    clsOptions::Load();
    EXPECT_EQ(clsOptions::lastPage, 6);
    EXPECT_FALSE(clsOptions::firstRun);
}

}  // namespace
