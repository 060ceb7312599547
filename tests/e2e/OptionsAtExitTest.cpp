// A save queued as the app ends is on disk once the process is gone. The app runs in a child
// process (this test binary run again), started as the program's entry point starts it, and the
// process ends right after its last save while the disk is still busy with an earlier write.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>

#include "asData/clsOptions.h"
#include "platform/BackgroundWriter.h"
#include "platform/HeadlessHost.h"
#include "shell/BookApp.h"

namespace fs = std::filesystem;

namespace {

constexpr const char* kChildVariable = "PB_OPTIONS_AT_EXIT_CHILD";

TEST(OptionsAtExit, ChildRun) {
    if (!std::getenv(kChildVariable)) GTEST_SKIP() << "the child process of ASaveQueuedAsTheProcessEndsIsOnDisk";
    {
        pb::HeadlessHost host(1024, 768);
        auto app = BookApp::start(host.stage());
        for (int i = 0; i < 600 && !app->gc; ++i) host.step();
        ASSERT_TRUE(app->gc) << "the app did not start";
        pb::BackgroundWriter::shared().queue("slow disk", [] {
            std::this_thread::sleep_for(std::chrono::milliseconds(300));
            return true;
        });
        clsOptions::lastPage = 5;
        ASSERT_TRUE(clsOptions::Save());
    }
    std::exit(0);  // as main's return ends the program
}

TEST(OptionsAtExit, ASaveQueuedAsTheProcessEndsIsOnDisk) {
    const fs::path storage = fs::temp_directory_path() / ("pb-options-at-exit-" + std::to_string(::getpid()));
    fs::remove_all(storage);
    fs::create_directories(storage);
    const std::string exe = fs::read_symlink("/proc/self/exe").string();
    const std::string cmd = std::string(kChildVariable) + "=1 PB_STORAGE_DIR='" + storage.string() +
                            "' SDL_AUDIODRIVER=dummy '" + exe + "' --gtest_filter=OptionsAtExit.ChildRun 2>&1";
    FILE* child = ::popen(cmd.c_str(), "r");
    ASSERT_TRUE(child);
    std::string output;
    char buf[4096];
    for (size_t n; (n = fread(buf, 1, sizeof buf, child)) > 0;) output.append(buf, n);
    const int status = ::pclose(child);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << output;
    ASSERT_NE(output.find("[ RUN      ] OptionsAtExit.ChildRun"), std::string::npos) << output;

    std::ifstream in(storage / "Options.xml");
    const std::string saved(std::istreambuf_iterator<char>(in), {});
    EXPECT_NE(saved.find("<lastPage>5</lastPage>"), std::string::npos) << "on disk:\n" << saved << "\nchild:\n" << output;
    EXPECT_FALSE(fs::exists(storage / "Options.xml.tmp"));
    fs::remove_all(storage);
}

}  // namespace
