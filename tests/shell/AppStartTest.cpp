// The app binary run headless on the sample data: it starts on its entry object, loads the
// three waves, builds the constants and strings, and writes its screenshot.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/DeviceId.h"
#include "support/RunApp.h"

namespace fs = std::filesystem;

// Runs the real app as a child process for 40 headless frames in a temporary folder, then judges
// it by its exit code, its captured output and the files it leaves behind. Because the app runs in
// another process, its storage folder is the only way to learn which device identifier it used.
TEST(AppStart, HeadlessRunLoadsTheSampleDataAndBuildsConstantsAndStrings) {
    // The process id keeps simultaneous runs apart, and the removal clears what an earlier run
    // with the same id may have left.
    const fs::path dir = fs::temp_directory_path() / ("pb-appstart-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    std::string out;
    int rc = runApp(dir / "storage", {"--headless", "--frames", "40", "--screenshot-dir", (dir / "shots").string()}, out);
    ASSERT_EQ(rc, 0) << out;

    const std::vector<std::string> inOrder = {
        "Start-up: loading resources for language 'en'",
        "Resources: settings and texts for 'en' loaded\n",
        "Starting Facebook tracking",
        "User ID: obtained (digest ",
        "Tracking install",
        "Languages set to: en,es",
        "Resources: 27 of 27 bitmaps and icons loaded\n",
        "Resources: 1 of 1 sprite sheets loaded",
        "Start-up: constants, page layer, statistics overlay, strings (7 groups)",
        "Screenshot of frame 40: ",
    };
    // Searching resumes behind the previous match, so a line that appears only earlier counts as
    // missing and one piece of output cannot satisfy two entries.
    size_t at = 0;
    for (const auto& line : inOrder) {
        size_t found = out.find(line, at);
        ASSERT_NE(found, std::string::npos) << "missing or out of order: " << line << "\n" << out;
        at = found + line.size();
    }
    EXPECT_EQ(out.find("could not load"), std::string::npos) << out;
    EXPECT_EQ(out.find("not found!"), std::string::npos) << out;

    std::vector<fs::path> pngs;
    for (auto& e : fs::directory_iterator(dir / "shots"))
        if (e.path().extension() == ".png") pngs.push_back(e.path());
    ASSERT_EQ(pngs.size(), 1u) << out;
    EXPECT_GT(fs::file_size(pngs[0]), 0u);

    // The device identifier this install has must not appear anywhere in the output.
    std::ifstream in(dir / "storage" / pb::DeviceId::kInstallFile);
    // A failed read leaves this empty, and the assertion below then stops the test before an
    // identifier is built from the wrong value.
    std::string installValue;
    in >> installValue;
    ASSERT_FALSE(installValue.empty());
    const std::string id = pb::DeviceId::make(PB_DEVICE_ID_SALT, installValue);
    EXPECT_EQ(out.find(id), std::string::npos) << "the device id was logged in the clear";
    EXPECT_TRUE(fs::exists(dir / "storage" / "Options.xml"));
    fs::remove_all(dir);
}
