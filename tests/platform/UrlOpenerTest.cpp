// Outside links: which links may leave the app, recording in tests, and spawning without a shell.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

#include "platform/Log.h"
#include "platform/UrlOpener.h"

using pb::UrlOpener;
namespace fs = std::filesystem;

namespace {

class UrlOpenerTest : public ::testing::Test {
protected:
    void SetUp() override {
        pb::setTraceQuiet(true);
        pb::setTraceHook([this](const std::string& l) { log.push_back(l); });
        UrlOpener::setRecorder([this](const std::string& u) { opened.push_back(u); });
    }
    void TearDown() override {
        UrlOpener::setRecorder({});
        UrlOpener::setProgram("");
        pb::setTraceHook({});
        pb::setTraceQuiet(false);
    }
    std::vector<std::string> log, opened;
};

}  // namespace

TEST_F(UrlOpenerTest, OnlyWebMailAndStoreLinksAreOpened) {
    struct { std::string url; bool allowed; } cases[] = {
        {"https://example.org/app?id=1", true},
        {"http://example.org/", true},
        {"HTTPS://EXAMPLE.ORG/", true},
        {"mailto:help@example.org?subject=Hi&body=Line%0AVersion%201.0", true},
        {"MailTo:help@example.org", true},
        {"market://details?id=org.example.book", true},
        {"itms-apps://apps.example.com/app/id123", true},
        {"itms://apps.example.com/app/id123", true},
        {"javascript:alert(1)", false},
        {"file:///etc/passwd", false},
        {"data:text/html,<b>x</b>", false},
        {"ftp://example.org/", false},
        {"sms:12345", false},
        {"itms-services://?action=download-manifest&url=x", false},
        {"http:", false},
        {"http:example.org", false},
        {"mailto:", false},
        {"", false},
        {"example.org", false},
        {"1http://example.org", false},
        {"-http://example.org", false},
        {"--help", false},
        {"https://example.org/a\nb", false},
        {"mailto:a@b?body=line\r\nnext", false},
        {"\thttps://example.org", false},
        {"https://example.org/\x7f", false},
    };
    std::vector<std::string> expected;
    for (auto& c : cases) {
        SCOPED_TRACE(c.url);
        size_t logged = log.size();
        EXPECT_EQ(UrlOpener::isAllowed(c.url), c.allowed);
        EXPECT_EQ(UrlOpener::open(c.url), c.allowed);
        if (c.allowed) {
            expected.push_back(c.url);
            EXPECT_EQ(log.size(), logged);
        } else {
            ASSERT_EQ(log.size(), logged + 1);
            EXPECT_NE(log.back().find("Refused to open link"), std::string::npos) << log.back();
            EXPECT_EQ(log.back().find('\n'), std::string::npos) << "control characters reach the log";
        }
    }
    EXPECT_EQ(opened, expected);
}

TEST_F(UrlOpenerTest, SpawnsTheOpenerWithTheLinkAsOneArgument) {
    UrlOpener::setRecorder({});
    fs::path dir = fs::temp_directory_path() / ("pb-opener-" + std::to_string(::getpid()));
    fs::create_directories(dir);
    fs::path out = dir / "args.txt", script = dir / "opener.sh";
    {
        std::ofstream s(script);
        s << "#!/bin/sh\nprintf '%s|' \"$#\" \"$@\" > '" << out.string() << ".tmp' && mv '" << out.string()
          << ".tmp' '" << out.string() << "'\n";
    }
    ::chmod(script.c_str(), 0755);
    UrlOpener::setProgram(script.string());

    // Everything a shell would act on: spaces, ';', '$(...)', quotes, '&' and a backquote.
    const std::string url = "https://example.org/a b;touch " + dir.string() + "/pwned$(id)&x='y'`id`";
    ASSERT_TRUE(UrlOpener::open(url));
    auto end = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (!fs::exists(out) && std::chrono::steady_clock::now() < end)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    ASSERT_TRUE(fs::exists(out)) << "the opener program never ran";
    std::stringstream got;
    got << std::ifstream(out).rdbuf();
    EXPECT_EQ(got.str(), "1|" + url + "|");
    for (auto& e : fs::directory_iterator(dir))
        EXPECT_EQ(e.path().filename().string().find("pwned"), std::string::npos);
    fs::remove_all(dir);
}

TEST_F(UrlOpenerTest, AnOpenerThatCannotStartIsReported) {
    UrlOpener::setRecorder({});
    for (std::string program : {"/nonexistent/pb-opener", "pb-no-such-opener-on-path"}) {
        SCOPED_TRACE(program);
        UrlOpener::setProgram(program);
        size_t logged = log.size();
        EXPECT_FALSE(UrlOpener::open("https://example.org/"));
        ASSERT_EQ(log.size(), logged + 1);
        EXPECT_NE(log.back().find("cannot start"), std::string::npos) << log.back();
    }
}
