// Web loads against a local server: exact bytes, progress, failures, time-outs and cancelling.
#include <gtest/gtest.h>

#include <memory>

#include "platform/UrlLoader.h"
#include "platform/TestHttpServer.h"

using pb::UrlLoader;
using pb::WebClient;
using pb::test::pumpFrames;
using pb::test::pumpFramesUntil;
using pb::test::TestHttpServer;

namespace {

struct Outcome {
    std::vector<std::pair<uint64_t, uint64_t>> progress;
    int completed = 0, failed = 0;
    std::vector<uint8_t> bytes;
    std::string message;
    bool finished() const { return completed + failed > 0; }
};

void watch(UrlLoader& l, Outcome& o) {
    l.onProgress = [&o](uint64_t a, uint64_t b) { o.progress.emplace_back(a, b); };
    l.onComplete = [&o](const std::vector<uint8_t>& b) { ++o.completed; o.bytes = b; };
    l.onFailure = [&o](const std::string& m) { ++o.failed; o.message = m; };
}

std::string binaryBody(size_t n) {
    std::string s(n, '\0');
    uint32_t x = 12345;
    for (auto& c : s) { x = x * 1103515245 + 12345; c = char(x >> 24); }  // zeros and high bytes included
    return s;
}

}  // namespace

TEST(UrlLoader, DownloadsExactBytesAndReportsProgress) {
    TestHttpServer server;
    const std::string body = binaryBody(96 * 1024);
    struct { bool chunked; uint64_t announced; } cases[] = {{false, body.size()}, {true, 0}};
    for (auto& c : cases) {
        SCOPED_TRACE(c.chunked ? "chunked" : "content-length");
        server.route("/slow", {200, body, 6, 30, c.chunked});
        UrlLoader loader;
        Outcome o;
        watch(loader, o);
        loader.load(server.url("/slow"), 5000);
        EXPECT_TRUE(loader.loading());
        ASSERT_TRUE(pumpFramesUntil([&] { return o.finished(); }));
        ASSERT_EQ(o.completed, 1) << o.message;
        EXPECT_EQ(o.failed, 0);
        EXPECT_EQ(std::string(o.bytes.begin(), o.bytes.end()), body);
        EXPECT_EQ(loader.bytes(), o.bytes);
        EXPECT_FALSE(loader.loading());
        // The body came in pauses, so several progress reports arrived, growing, ending at the full size.
        ASSERT_GE(o.progress.size(), 2u);
        for (size_t i = 1; i < o.progress.size(); ++i) EXPECT_GE(o.progress[i].first, o.progress[i - 1].first);
        EXPECT_LT(o.progress.front().first, body.size());
        EXPECT_EQ(o.progress.back().first, body.size());
        for (auto& p : o.progress) EXPECT_EQ(p.second, c.announced);
    }
}

TEST(UrlLoader, TextComesBackAsSent) {
    TestHttpServer server;
    server.route("/t.xml", {200, "<a>h\xC3\xA9llo</a>\n"});
    UrlLoader loader;
    Outcome o;
    watch(loader, o);
    loader.load(server.url("/t.xml"));
    ASSERT_TRUE(pumpFramesUntil([&] { return o.finished(); }));
    EXPECT_EQ(loader.text(), "<a>h\xC3\xA9llo</a>\n");
}

TEST(UrlLoader, FailuresAreReportedOnceAndNeverAsSuccess) {
    TestHttpServer server;
    server.route("/broken", {500, "oops"});
    TestHttpServer::Response hang;
    hang.hang = true;
    server.route("/hang", hang);
    const std::string closed = "http://127.0.0.1:" + std::to_string(TestHttpServer::closedPort()) + "/x";
    struct { const char* what; std::string url; long timeoutMs; const char* expect; } cases[] = {
        {"404", server.url("/missing"), 5000, "HTTP 404"},
        {"500", server.url("/broken"), 5000, "HTTP 500"},
        {"closed port", closed, 5000, "connect"},
        {"time-out", server.url("/hang"), 300, "imeout"},
        {"file scheme", "file:///etc/hostname", 0, "Refused address"},
        {"ftp scheme", "ftp://127.0.0.1/x", 0, "Refused address"},
        {"no scheme", "127.0.0.1/x", 0, "Refused address"},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.what);
        UrlLoader loader;
        Outcome o;
        watch(loader, o);
        loader.load(c.url, c.timeoutMs);
        EXPECT_FALSE(o.finished()) << "reported inside load()";
        ASSERT_TRUE(pumpFramesUntil([&] { return o.finished(); }));
        pumpFrames(5);
        EXPECT_EQ(o.completed, 0);
        EXPECT_EQ(o.failed, 1);
        EXPECT_NE(o.message.find(c.expect), std::string::npos) << o.message;
        EXPECT_FALSE(loader.loading());
    }
}

TEST(UrlLoader, ClosedOrDestroyedMidTransferCallsNothingMore) {
    TestHttpServer server;
    server.route("/slow", {200, binaryBody(64 * 1024), 16, 20});
    size_t before = WebClient::instance().active();

    // close() after the first progress report.
    {
        UrlLoader loader;
        Outcome o;
        watch(loader, o);
        loader.onProgress = [&](uint64_t a, uint64_t b) { o.progress.emplace_back(a, b); loader.close(); };
        loader.load(server.url("/slow"));
        ASSERT_TRUE(pumpFramesUntil([&] { return !o.progress.empty(); }));
        pumpFrames(80);
        EXPECT_EQ(o.progress.size(), 1u);
        EXPECT_EQ(o.completed + o.failed, 0);
        EXPECT_FALSE(loader.loading());
    }
    // The loader destroys itself from inside its own progress callback.
    {
        auto loader = std::make_unique<UrlLoader>();
        int progress = 0, other = 0;
        loader->onProgress = [&](uint64_t, uint64_t) { ++progress; loader.reset(); };
        loader->onComplete = [&](const std::vector<uint8_t>&) { ++other; };
        loader->onFailure = [&](const std::string&) { ++other; };
        loader->load(server.url("/slow"));
        ASSERT_TRUE(pumpFramesUntil([&] { return progress > 0; }));
        pumpFrames(80);
        EXPECT_EQ(progress, 1);
        EXPECT_EQ(other, 0);
    }
    // Destroyed while a refused address waits to be reported.
    {
        int calls = 0;
        {
            UrlLoader loader;
            loader.onFailure = [&](const std::string&) { ++calls; };
            loader.load("gopher://x");
        }
        pumpFrames(3);
        EXPECT_EQ(calls, 0);
    }
    EXPECT_EQ(WebClient::instance().active(), before) << "a cancelled transfer was left running";
}
