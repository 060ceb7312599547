// The loader queue: one completion after good, broken and missing items, frame-loop delivery, roots, web items, disposal.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <future>
#include <map>
#include <thread>

#include "platform/AudioDevice.h"
#include "platform/Files.h"
#include "platform/FrameQueue.h"
#include "platform/LoaderQueue.h"
#include "platform/Log.h"
#include "platform/Sound.h"
#include "platform/TestHttpServer.h"
#include "platform/WorkerPool.h"

using pb::LoaderQueue;
using pb::test::pumpFrames;
using pb::test::pumpFramesUntil;
using pb::test::TestHttpServer;
using Kind = LoaderQueue::Kind;
using Source = LoaderQueue::Source;
namespace fs = std::filesystem;

namespace {

// A picture of one colour, encoded by the platform itself, so a test can check a decoded pixel
// against the colour it passed in.
std::vector<uint8_t> pngBytes(int w, int h, uint32_t argb) { return pb::BitmapData::create(w, h, true, argb)->encodePng(); }

// A short 16-bit mono PCM WAV, which Sound::fromBytes accepts like MP3.
std::vector<uint8_t> wavBytes() {
    // 800 samples at 8000 a second last 100 ms, the length the sound tests expect. At two bytes a
    // sample the data takes 1600 bytes.
    const uint32_t rate = 8000, samples = 800, dataSize = samples * 2;
    std::vector<uint8_t> b;
    // Writes exactly four characters, so each tag must have that length; "fmt " needs its trailing
    // space.
    auto put = [&](const char* s) { for (int i = 0; i < 4; ++i) b.push_back(uint8_t(s[i])); };
    // Numbers go out lowest byte first, as WAV requires, whatever the byte order of the machine
    // running the test.
    auto u32 = [&](uint32_t v) { for (int i = 0; i < 4; ++i) b.push_back(uint8_t(v >> (8 * i))); };
    auto u16 = [&](uint16_t v) { b.push_back(uint8_t(v)); b.push_back(uint8_t(v >> 8)); };
    // The RIFF size leaves out its own first 8 bytes: the header is 44 bytes long, so 36 of them
    // plus the data are counted.
    put("RIFF"); u32(36 + dataSize); put("WAVE");
    // In order: chunk length 16, PCM, one channel, the sample rate, bytes per second, bytes per
    // sample frame and bits per sample. The fields must agree with each other, so a change to the
    // rate or the width touches several of them.
    put("fmt "); u32(16); u16(1); u16(1); u32(rate); u32(rate * 2); u16(2); u16(16);
    put("data"); u32(dataSize);
    // A square wave that repeats every 40 samples, so 200 Hz. The cast keeps the bit pattern of
    // -8000, which is what a signed 16-bit sample needs.
    for (uint32_t i = 0; i < samples; ++i) u16(uint16_t((i % 40) < 20 ? 8000 : -8000));
    return b;
}

std::vector<uint8_t> bytesOf(const std::string& s) { return {s.begin(), s.end()}; }

// Gives each test its own app and storage folders on disk, captures the trace lines in `log`, and
// counts callbacks through the two watch() overloads. The folders and the trace hook are
// process-wide settings, so SetUp and TearDown must stay in step.
class LoaderQueueTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id and the test name keep tests that run side by side in separate folders.
        // Removing the folder first clears what an interrupted run with the same name may have
        // left.
        root = fs::temp_directory_path() /
               ("pb-loader-" + std::to_string(::getpid()) + "-" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(root);
        fs::create_directories(root / "app");
        fs::create_directories(root / "storage");
        pb::Files::setAppFolder((root / "app").string());
        pb::Files::setStorageFolder((root / "storage").string());
        // Lies next to both roots and inside neither. The refused paths point at this file, and
        // its text must never turn up in an item or in the log.
        write(root / "secret.txt", bytesOf("outside both roots"));
        pb::setTraceQuiet(true);
        pb::setTraceHook([this](const std::string& l) { log.push_back(l); });
    }
    void TearDown() override {
        // The hook comes off first because it writes into this fixture's `log`, which is about to
        // go away; a later trace line would otherwise reach a dead object.
        pb::setTraceHook({});
        pb::setTraceQuiet(false);
        pb::Files::setAppFolder("");
        pb::Files::setStorageFolder("");
        fs::remove_all(root);
    }
    static void write(const fs::path& p, const std::vector<uint8_t>& b) {
        fs::create_directories(p.parent_path());
        // The stream is a temporary, so the file is flushed and closed by the end of this
        // statement and a queue started afterwards reads it whole.
        std::ofstream(p, std::ios::binary).write(reinterpret_cast<const char*>(b.data()), std::streamsize(b.size()));
    }
    bool logged(const std::string& part) const {
        for (auto& l : log)
            if (l.find(part) != std::string::npos) return true;
        return false;
    }
    // Counts every callback of the queue and its items.
    void watch(LoaderQueue& q) {
        // Runs when the queue completes and requires each watched item to have reported exactly
        // once by then, so an item that reports late or twice fails here. The callback refers to
        // `q`, which must outlive it.
        q.onComplete = [this, &q] {
            ++completions;
            for (auto& [name, n] : itemCalls) EXPECT_EQ(n, 1) << name << " finished other than once before the queue";
            EXPECT_EQ(q.progress().itemsDone, q.progress().itemsTotal);
        };
        q.onProgress = [this](const LoaderQueue::Progress& p) { progress.push_back(p); };
    }
    void watch(LoaderQueue::Item* it) {
        // A failed ASSERT leaves only this helper, not the test: a null item is reported here and
        // the test goes on without watching it.
        ASSERT_NE(it, nullptr);
        // Enters the item with zero calls before the start. Without this entry, an item that never
        // calls back would be absent from the map and go unnoticed in the check at completion.
        itemCalls[it->name] = 0;
        it->onComplete = [this](const LoaderQueue::Item& i) { ++itemCalls[i.name]; outcome[i.name] = true; };
        it->onFail = [this](const LoaderQueue::Item& i) { ++itemCalls[i.name]; outcome[i.name] = false; };
    }

    fs::path root;
    std::vector<std::string> log;
    int completions = 0;
    std::map<std::string, int> itemCalls;
    // True for loaded, false for failed. An item has no entry until it finishes, so comparing the
    // whole map also exposes one that never did.
    std::map<std::string, bool> outcome;
    std::vector<LoaderQueue::Progress> progress;
};

}  // namespace

TEST_F(LoaderQueueTest, CompletesOnceAfterGoodBrokenMissingAndRefusedItems) {
    auto png = pngBytes(3, 2, 0xFF336699);
    std::vector<uint8_t> blob = {0, 1, 2, 0, 255, 254, 0, 0, 7};
    std::string deep;  // elements nested deeper than any real file, refused before any reader recurses
    for (int i = 0; i < 300; ++i) deep += "<a>";
    for (int i = 0; i < 300; ++i) deep += "</a>";
    std::string wide = "P6\n16385 1\n255\n" + std::string(16385 * 3, '\x40');  // beyond the picture limit
    // The PNG signature takes 8 bytes and the header chunk 25, so a cut at 40 keeps a readable
    // size but no pixel data.
    std::vector<uint8_t> corrupt = png;
    corrupt.resize(40);  // a PNG signature and header, then nothing
    struct Case {
        std::string name; Source source; std::string path; Kind kind;
        std::vector<uint8_t> content;  // written under the source's root when not empty
        bool loads;
    } cases[] = {
        {"pic", Source::App, "images/pic.png", Kind::Image, png, true},
        {"corrupt", Source::App, "images/corrupt.png", Kind::Image, corrupt, false},
        {"textAsPic", Source::App, "images/notes.png", Kind::Image, bytesOf("not a picture"), false},
        {"doc", Source::App, "data/doc.xml", Kind::Xml, bytesOf("<root><a x=\"1\"/></root>"), true},
        {"badXml", Source::App, "data/bad.xml", Kind::Xml, bytesOf("<root><a></root>"), false},
        {"emptyXml", Source::App, "data/empty.xml", Kind::Xml, bytesOf("  "), false},
        {"deepXml", Source::App, "data/deep.xml", Kind::Xml, bytesOf(deep), false},
        {"widePic", Source::App, "images/wide.png", Kind::Image, bytesOf(wide), false},
        {"missing", Source::App, "images/none.png", Kind::Image, {}, false},
        {"words", Source::Storage, "notes/words.txt", Kind::Text, bytesOf("h\xC3\xA9llo\nworld"), true},
        {"blob", Source::Storage, "blob.bin", Kind::Binary, blob, true},
        {"beep", Source::App, "sounds/beep.wav", Kind::Sound, wavBytes(), true},
        {"badSound", Source::App, "sounds/bad.mp3", Kind::Sound, bytesOf("ID3 but not really"), false},
        {"climbApp", Source::App, "../secret.txt", Kind::Text, {}, false},
        {"climbStorage", Source::Storage, "notes/../../secret.txt", Kind::Text, {}, false},
        {"absolute", Source::App, (root / "secret.txt").string(), Kind::Text, {}, false},
        {"folder", Source::App, "images", Kind::Binary, {}, false},
    };
    LoaderQueue q;
    for (auto& c : cases) {
        // Cases without content write nothing. "images" is still a real directory by the time the
        // queue starts, because the picture cases created it, so the "folder" case asks for
        // something that exists but is no file.
        if (!c.content.empty()) write(root / (c.source == Source::App ? "app" : "storage") / c.path, c.content);
        watch(q.add(c.name, c.source, c.path, c.kind));
    }
    watch(q);
    q.start();
    ASSERT_TRUE(pumpFramesUntil([&] { return completions > 0; }));
    // Further frames after the first completion give a second one the chance to show up before the
    // count is checked.
    pumpFrames(10);
    EXPECT_EQ(completions, 1);

    for (auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(itemCalls[c.name], 1);
        EXPECT_EQ(outcome[c.name], c.loads);
        // The stored state has to agree with the callback that was called. A failed item also has
        // to leave a trace line with its name in quotes.
        EXPECT_EQ(q.item(c.name)->state, c.loads ? LoaderQueue::State::Loaded : LoaderQueue::State::Failed);
        if (!c.loads) {
            EXPECT_TRUE(logged("'" + c.name + "'")) << "no log line for a failed item";
        }
    }
    EXPECT_TRUE(logged("leaves its folder"));
    EXPECT_TRUE(logged("'deepXml' from 'app:data/deep.xml': XML nested deeper than 256 levels")) << log.size();
    // A refused file must not leak through an error message either.
    EXPECT_FALSE(logged("outside both roots"));

    auto pic = q.getBitmap("pic");
    ASSERT_NE(pic, nullptr);
    EXPECT_EQ(pic->width(), 3);
    // (2, 1) is the last pixel of the 3 x 2 picture, so this also shows that the decode reached
    // the end.
    EXPECT_EQ(pic->getPixel32(2, 1), 0xFF336699u);
    ASSERT_NE(q.getXml("doc"), nullptr);
    EXPECT_EQ(q.getXml("doc")->child("root").child("a").attribute("x").as_int(), 1);
    ASSERT_NE(q.getText("words"), nullptr);
    EXPECT_EQ(*q.getText("words"), "h\xC3\xA9llo\nworld");
    ASSERT_NE(q.getBytes("blob"), nullptr);
    // The blob holds zero bytes at the start, in the middle and near the end; a reader that
    // treated it as a C string would cut it short.
    EXPECT_EQ(*q.getBytes("blob"), blob);
    EXPECT_NE(q.getSound("beep"), nullptr);
    for (auto name : {"corrupt", "textAsPic", "missing"}) EXPECT_EQ(q.getBitmap(name), nullptr) << name;
    EXPECT_EQ(q.getXml("badXml"), nullptr);
    EXPECT_EQ(q.getText("climbApp"), nullptr);
    EXPECT_EQ(q.getSound("badSound"), nullptr);
    // A name that was never added gives the same null as a failed item, so a caller can ask
    // without checking first.
    EXPECT_EQ(q.getBitmap("never added"), nullptr);

    ASSERT_FALSE(progress.empty());
    // Snapshots may repeat a count but must not go backwards.
    for (size_t i = 1; i < progress.size(); ++i) EXPECT_GE(progress[i].itemsDone, progress[i - 1].itemsDone);
    EXPECT_EQ(progress.back().itemsDone, int(std::size(cases)));
    EXPECT_EQ(progress.back().itemsTotal, int(std::size(cases)));
    EXPECT_EQ(progress.back().bytesLoaded, progress.back().bytesTotal);
    // A lower bound only, as the texts, XML files and sounds add bytes of their own.
    EXPECT_GE(progress.back().bytesLoaded, png.size() + blob.size());
}

TEST_F(LoaderQueueTest, CompletesOnlyFromTheFrameLoopNeverInsideStart) {
    TestHttpServer server;
    server.route("/a.txt", {200, "web text"});
    write(root / "app/a.txt", bytesOf("local text"));
    struct { const char* what; std::vector<std::pair<Source, std::string>> items; } cases[] = {
        {"empty", {}},
        {"local", {{Source::App, "a.txt"}}},
        {"missing local", {{Source::App, "nothing.txt"}}},
        {"refused local", {{Source::App, "../secret.txt"}}},
        {"web", {{Source::Url, server.url("/a.txt")}}},
        {"refused web", {{Source::Url, "file:///etc/hostname"}}},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The fixture lives through the whole table, so the counts of the previous case must be
        // cleared by hand.
        completions = 0;
        itemCalls.clear();
        LoaderQueue q;
        for (size_t i = 0; i < c.items.size(); ++i)
            watch(q.add("item" + std::to_string(i), c.items[i].first, c.items[i].second, Kind::Text));
        watch(q);
        q.start();
        // This holds even where the outcome needs no waiting, as for a refused path or an empty
        // queue. Callers may rely on no callback running before start() returns.
        EXPECT_EQ(completions, 0) << "completed inside start()";
        for (auto& [name, n] : itemCalls) EXPECT_EQ(n, 0) << name << " called back inside start()";
        if (c.items.empty()) {
            // There is no item to wait for here, so a single drain has to deliver the completion.
            // The pump below then finds its condition already met.
            pb::FrameQueue::main().drain();
            EXPECT_EQ(completions, 1) << "an empty queue completes at the next drain";
        }
        ASSERT_TRUE(pumpFramesUntil([&] { return completions > 0; }));
        pumpFrames(5);
        EXPECT_EQ(completions, 1);
        EXPECT_TRUE(q.complete());
    }
}

TEST_F(LoaderQueueTest, XmlDropsCommentsInstructionsAndBlankText) {
    write(root / "app/t.xml",
          bytesOf("<?xml version=\"1.0\"?>\n<!-- head -->\n<root>\n  <?tool x?>\n  <!-- inner -->\n"
                  "  <a> keep me </a>\n  <b>\n  </b>\n</root>\n"));
    LoaderQueue q;
    q.add("t", Source::App, "t.xml", Kind::Xml);
    watch(q);
    q.start();
    ASSERT_TRUE(pumpFramesUntil([&] { return completions > 0; }));
    auto doc = q.getXml("t");
    ASSERT_NE(doc, nullptr);
    std::vector<std::string> top, kids;
    // Only the root element is left at the top level: the declaration and the comment before it
    // are dropped. Code that walks the children can therefore take each node for an element or for
    // real text.
    for (auto n : doc->children()) top.push_back(n.name());
    for (auto n : doc->child("root").children()) kids.push_back(n.name());
    EXPECT_EQ(top, std::vector<std::string>{"root"});
    EXPECT_EQ(kids, (std::vector<std::string>{"a", "b"}));
    // Blanks around real text are kept as written. Only text made entirely of blanks goes, which
    // leaves <b> with no child at all.
    EXPECT_EQ(std::string(doc->child("root").child("a").text().get()), " keep me ");
    EXPECT_FALSE(doc->child("root").child("b").first_child());
}

TEST_F(LoaderQueueTest, WebItemsLoadFailAndReportProgress) {
    TestHttpServer server;
    auto png = pngBytes(40, 30, 0xFF00AA00);
    std::string blob(50000, '\0');
    // i * 7 alone would repeat every 256 bytes. Adding i >> 8 shifts each block by one, so byte 0
    // is 0 and byte 256 is 1, and a block lost or put in the wrong place changes the comparison.
    for (size_t i = 0; i < blob.size(); ++i) blob[i] = char(i * 7 + (i >> 8));
    server.route("/pic.png", {200, std::string(png.begin(), png.end()), 4, 20});
    server.route("/blob.bin", {200, blob, 8, 25});
    server.route("/feed.xml", {200, "<list><App/><App/></list>"});
    server.route("/bad.xml", {200, "<list><App></list>"});
    // Nothing listens on this port, so the item fails while connecting. "missing" instead reaches
    // the server and is answered with a 404; the two errors are told apart below.
    const std::string closed = "http://127.0.0.1:" + std::to_string(TestHttpServer::closedPort()) + "/x.png";
    // A local file joins the web items, so the queue has to wait for both kinds before its one
    // completion.
    write(root / "storage/local.bin", {9, 8, 7});

    LoaderQueue q;
    watch(q.add("pic", Source::Url, server.url("/pic.png"), Kind::Image));
    watch(q.add("blob", Source::Url, server.url("/blob.bin"), Kind::Binary));
    watch(q.add("feed", Source::Url, server.url("/feed.xml"), Kind::Xml));
    watch(q.add("badFeed", Source::Url, server.url("/bad.xml"), Kind::Xml));
    watch(q.add("missing", Source::Url, server.url("/missing.png"), Kind::Image));
    watch(q.add("closed", Source::Url, closed, Kind::Image));
    watch(q.add("local", Source::Storage, "local.bin", Kind::Binary));
    watch(q);
    q.start();
    ASSERT_TRUE(pumpFramesUntil([&] { return completions > 0; }));
    pumpFrames(10);
    EXPECT_EQ(completions, 1);

    std::map<std::string, bool> expected = {{"pic", true},     {"blob", true},    {"feed", true}, {"badFeed", false},
                                            {"missing", false}, {"closed", false}, {"local", true}};
    // Compares the whole map, so an item without an outcome or one too many fails as clearly as a
    // wrong result.
    EXPECT_EQ(outcome, expected);
    for (auto& [name, n] : itemCalls) EXPECT_EQ(n, 1) << name;
    EXPECT_NE(q.item("missing")->error.find("404"), std::string::npos) << q.item("missing")->error;
    EXPECT_NE(q.item("closed")->error.find("connect"), std::string::npos) << q.item("closed")->error;

    ASSERT_NE(q.getBytes("blob"), nullptr);
    EXPECT_EQ(std::string(q.getBytes("blob")->begin(), q.getBytes("blob")->end()), blob);
    ASSERT_NE(q.getBitmap("pic"), nullptr);
    EXPECT_EQ(q.getBitmap("pic")->getPixel32(39, 29), 0xFF00AA00u);
    EXPECT_EQ(std::distance(q.getXml("feed")->child("list").children("App").begin(),
                            q.getXml("feed")->child("list").children("App").end()), 2);

    // Bytes were reported while downloads were still running, and the totals end up whole.
    bool midway = false;
    // Looks for a snapshot with items still open and bytes already counted; one is enough, since
    // how many arrive depends on timing.
    for (auto& p : progress) midway |= p.itemsDone < p.itemsTotal && p.bytesLoaded > 0;
    EXPECT_TRUE(midway);
    // The 3 stands for the bytes of local.bin. The feeds add more, so this too is a lower bound.
    EXPECT_GE(progress.back().bytesLoaded, png.size() + blob.size() + 3);
    EXPECT_EQ(progress.back().bytesLoaded, progress.back().bytesTotal);
}

TEST_F(LoaderQueueTest, DownloadsAreDecodedOnTheWorkersAndCompleteInTheOrderTheyEnded) {
    pb::AudioDevice::shutdown();  // a downloaded sound opens it, on the frame thread
    TestHttpServer server;
    auto png = pngBytes(40, 30, 0xFF00AA00);
    auto wav = wavBytes();
    server.route("/pic.png", {200, std::string(png.begin(), png.end())});
    server.route("/beep.wav", {200, std::string(wav.begin(), wav.end())});
    server.route("/bad.png", {200, "not a picture"});
    server.route("/late.txt", {200, "late", 2, 150});  // ends well after the others
    // Real time, as in a window: frames do not wait for the workers, which are all held until
    // the gate opens, so what was downloaded cannot be decoded meanwhile.
    auto& handoff = pb::FrameQueue::main();
    // The queue of frame work is shared by the whole process, so the old setting is kept and put
    // back at the end.
    const bool waited = handoff.waitsForBackground();
    handoff.setWaitsForBackground(false);
    std::promise<void> opener;
    std::shared_future<void> gate = opener.get_future().share();
    // Opens the gate at the latest when the test is left, so a failed ASSERT does not leave the
    // workers blocked for good. The flag is needed because setting a promise twice throws.
    struct Open {
        std::promise<void>& p;
        bool done = false;
        void now() { if (!done) p.set_value(), done = true; }
        ~Open() { now(); }
    } open{opener};
    // One waiting job for each thread occupies the whole pool, so whatever is handed to the
    // workers after this stays queued until the gate opens.
    for (int i = 0; i < pb::WorkerPool::shared().threads(); ++i) pb::WorkerPool::shared().run([gate] { gate.wait(); });
    // The counter belongs to the calling thread, here the one that runs the frames. If it is
    // unchanged at the end, the sounds were decoded elsewhere.
    const uint64_t before = pb::Sound::decodedOnThisThread();

    LoaderQueue q;
    std::vector<std::string> order;
    for (const char* name : {"pic", "beep", "bad", "late"}) {
        const std::string n = name;
        const Kind kind = n == "beep" ? Kind::Sound : n == "late" ? Kind::Text : Kind::Image;
        // The served name follows from the item's: ".wav" for "beep", ".txt" for "late" and ".png"
        // for the other two.
        auto* it = q.add(n, Source::Url, server.url("/" + n + (n == "beep" ? ".wav" : n == "late" ? ".txt" : ".png")), kind);
        it->onComplete = [&order](const LoaderQueue::Item& i) { order.push_back(i.name); };
        it->onFail = [&order](const LoaderQueue::Item& i) { order.push_back("failed " + i.name); };
    }
    q.start();
    // "late" is 4 bytes long, so this waits until its whole body has arrived. Being the slowest
    // route, it shows that the other downloads are in as well and now wait for the workers.
    ASSERT_TRUE(pumpFramesUntil([&] { return q.item("late")->bytesLoaded == 4; }));
    pumpFrames(20);
    // The message is built only when the check fails, so order.front() is not reached while
    // `order` is empty.
    EXPECT_TRUE(order.empty()) << "completed while the workers were held: " << order.front()
                               << " (decoded on the frame thread, or the text that ended last overtook them)";
    open.now();
    ASSERT_TRUE(pumpFramesUntil([&] { return order.size() == 4; }));
    // The text had to wait for the three items that ended before it, although they needed the
    // workers. The failed picture keeps its turn in that order like the rest.
    EXPECT_EQ(order.back(), "late");
    EXPECT_EQ(std::count(order.begin(), order.end(), "failed bad"), 1);
    EXPECT_EQ(pb::Sound::decodedOnThisThread(), before) << "a downloaded sound was decoded on the frame thread";
    ASSERT_TRUE(q.getBitmap("pic"));
    EXPECT_EQ(q.getBitmap("pic")->getPixel32(39, 29), 0xFF00AA00u);
    ASSERT_TRUE(q.getSound("beep"));
    EXPECT_NEAR(q.getSound("beep")->lengthMs(), 100, 1);
    EXPECT_EQ(*q.getText("late"), "late");
    EXPECT_NE(q.item("bad")->error.find("not a PNG or JPEG picture"), std::string::npos) << q.item("bad")->error;
    handoff.setWaitsForBackground(waited);
    pb::AudioDevice::shutdown();
}

TEST_F(LoaderQueueTest, CallbacksMayDisposeOrDestroyTheQueue) {
    TestHttpServer server;
    server.route("/slow.bin", {200, std::string(40000, 'x'), 20, 25});
    // The web client is shared by the process, so the check below compares with this count and
    // does not assume zero.
    size_t webBefore = pb::WebClient::instance().active();

    // A failing download cancels the rest, as the more-apps icons do.
    {
        LoaderQueue q;
        watch(q.add("slow", Source::Url, server.url("/slow.bin"), Kind::Binary));
        auto bad = q.add("bad", Source::Url, server.url("/missing"), Kind::Binary);
        bool failed = false;
        // The queue is disposed from inside a callback of one of its own items. The flag is set
        // first, because dispose() removes the items and this callback belongs to one of them.
        bad->onFail = [&](const LoaderQueue::Item&) { failed = true; q.dispose(); };
        watch(q);
        q.start();
        ASSERT_TRUE(pumpFramesUntil([&] { return failed; }));
        // Enough frames for the slow download to report if it were still running. Neither the item
        // nor the queue may call back after dispose().
        pumpFrames(60);
        EXPECT_EQ(completions, 0);
        EXPECT_EQ(itemCalls["slow"], 0);
        EXPECT_EQ(q.size(), 0u);
        EXPECT_EQ(pb::WebClient::instance().active(), webBefore) << "the disposed queue left a download running";
    }
    // A queue destroyed from an item callback while local items remain.
    {
        for (int i = 0; i < 5; ++i) write(root / "app" / ("p" + std::to_string(i) + ".png"), pngBytes(2, 2, 0xFF000000));
        auto q = std::make_unique<LoaderQueue>();
        int calls = 0;
        for (int i = 0; i < 5; ++i) {
            auto it = q->add("p" + std::to_string(i), Source::App, "p" + std::to_string(i) + ".png", Kind::Image);
            // Here the callback destroys the queue that is calling it. The reset comes last
            // because the lambda's captures live in the item it belongs to, so nothing captured
            // should be used after it.
            it->onComplete = [&](const LoaderQueue::Item&) { ++calls; q.reset(); };
        }
        q->start();
        ASSERT_TRUE(pumpFramesUntil([&] { return calls > 0; }));
        pumpFrames(5);
        // One call for five pictures: the four that remained are dropped along with the queue.
        EXPECT_EQ(calls, 1);
    }
    // dispose() frees the pixels; destroying the queue leaves pictures held elsewhere alone.
    {
        write(root / "app/keep.png", pngBytes(4, 4, 0xFFFF0000));
        pb::BitmapDataPtr disposed, kept;
        // The same picture is loaded twice, and a reference to it is held outside the queue each
        // time. The first pass disposes the queue before destroying it, the second only destroys
        // it, so the difference comes from dispose() alone.
        for (bool dispose : {true, false}) {
            auto q = std::make_unique<LoaderQueue>();
            q->add("keep", Source::App, "keep.png", Kind::Image);
            bool done = false;
            q->onComplete = [&] { done = true; };
            q->start();
            ASSERT_TRUE(pumpFramesUntil([&] { return done; }));
            (dispose ? disposed : kept) = q->getBitmap("keep");
            if (dispose) {
                q->dispose();
                EXPECT_EQ(q->getBitmap("keep"), nullptr);
            }
            q.reset();
        }
        ASSERT_TRUE(disposed && kept);
        // The outside reference keeps the object alive but not its pixels. Code that takes a
        // picture from a queue must therefore not use it past that queue's dispose().
        EXPECT_TRUE(disposed->disposed());
        EXPECT_FALSE(kept->disposed());
        EXPECT_EQ(kept->getPixel32(3, 3), 0xFFFF0000u);
    }
}

TEST_F(LoaderQueueTest, ItemsAreFixedOnceStarted) {
    write(root / "app/a.txt", bytesOf("a"));
    LoaderQueue q;
    q.add("a", Source::App, "a.txt", Kind::Text);
    watch(q);
    q.start();
    // Null is the answer for an item added too late, so a caller that uses the result directly
    // must add before start(). The item is not kept, as the size and the lookup below confirm.
    EXPECT_EQ(q.add("late", Source::App, "a.txt", Kind::Text), nullptr);
    EXPECT_TRUE(logged("'late' added after start"));
    // A second start() must neither load the items again nor bring a second completion.
    q.start();
    ASSERT_TRUE(pumpFramesUntil([&] { return completions > 0; }));
    pumpFrames(5);
    EXPECT_EQ(completions, 1);
    EXPECT_EQ(q.size(), 1u);
    EXPECT_EQ(q.item("late"), nullptr);
}

TEST_F(LoaderQueueTest, WorkersDecodeWhileCompletionsStayOnTheFrameThreadOnceEachInQueueOrder) {
    // As a real-time host runs it: drains never wait for the workers, so results come back in
    // whatever order the workers finish (big pictures after small ones added later).
    pb::FrameQueue::main().setWaitsForBackground(false);
    // A destructor puts the setting back, so it also happens when an ASSERT leaves the test early.
    struct Restore {
        ~Restore() { pb::FrameQueue::main().setWaitsForBackground(true); }
    } restore;
    const auto frameThread = std::this_thread::get_id();
    std::vector<std::string> order, expected;
    bool offThread = false;
    LoaderQueue q;
    // Six sorts of item take turns four times over, so slow pictures, quick files and outright
    // failures lie next to each other and the workers finish them out of order.
    for (int i = 0; i < 24; ++i) {
        const std::string name = "item" + std::to_string(i);
        std::string path;
        Kind kind = Kind::Image;
        switch (i % 6) {
            // The colour changes with i, so the big pictures differ from one another; for item0 it
            // is exactly 0xFF00FF00, the value checked at the end.
            case 0: path = "big" + std::to_string(i) + ".png"; write(root / "app" / path, pngBytes(1200, 900, 0xFF00FF00 + i)); break;
            case 1: path = "small" + std::to_string(i) + ".png"; write(root / "app" / path, pngBytes(2, 2, 0xFF0000FF)); break;
            case 2: path = "doc" + std::to_string(i) + ".xml"; kind = Kind::Xml; write(root / "app" / path, bytesOf("<a><b/></a>")); break;
            case 3: path = "missing" + std::to_string(i) + ".png"; break;
            case 4: path = "../outside.txt"; kind = Kind::Text; break;
            case 5: path = "beep" + std::to_string(i) + ".wav"; kind = Kind::Sound; write(root / "app" / path, wavBytes()); break;
        }
        LoaderQueue::Item* it = q.add(name, Source::App, path, kind);
        ASSERT_NE(it, nullptr);
        expected.push_back(name);
        auto record = [&](const LoaderQueue::Item& item) {
            order.push_back(item.name);
            // Once true, the flag stays true, so a single callback on another thread is enough to
            // fail the test.
            offThread = offThread || std::this_thread::get_id() != frameThread;
        };
        it->onComplete = record;
        it->onFail = record;
    }
    watch(q);
    q.start();
    EXPECT_TRUE(order.empty()) << "nothing is called back inside start()";
    ASSERT_TRUE(pumpFramesUntil([&] { return completions > 0; }, 20000));
    pumpFrames(5);
    EXPECT_EQ(completions, 1);
    EXPECT_FALSE(offThread);
    // Missing and refused files also wait for their turn, although nothing has to be decoded for
    // them. Local items report in the order added, where downloads report in the order they ended.
    EXPECT_EQ(order, expected) << "every item once, in the order added";
    EXPECT_EQ(q.getBitmap("item0")->width(), 1200);
    EXPECT_EQ(q.getBitmap("item0")->getPixel32(5, 5), 0xFF00FF00u);
    EXPECT_TRUE(q.getXml("item2"));
    EXPECT_TRUE(q.getSound("item5"));
    EXPECT_EQ(q.item("item3")->error, "file not found");
    EXPECT_EQ(q.item("item4")->error, "path leaves its folder, refused");
}

TEST_F(LoaderQueueTest, AQueueGoneOrDisposedWhileWorkersDecodeHearsNothingMore) {
    pb::FrameQueue::main().setWaitsForBackground(false);
    struct Restore {
        ~Restore() { pb::FrameQueue::main().setWaitsForBackground(true); }
    } restore;
    // Pictures of 800 x 800 take the workers some time, so the queues below are destroyed or
    // disposed with work still under way.
    for (int i = 0; i < 8; ++i) write(root / "app" / ("p" + std::to_string(i) + ".png"), pngBytes(800, 800, 0xFF112233));
    int calls = 0;
    {
        auto gone = std::make_unique<LoaderQueue>();
        for (int i = 0; i < 8; ++i)
            gone->add("p" + std::to_string(i), Source::App, "p" + std::to_string(i) + ".png", Kind::Image)->onComplete =
                [&](const LoaderQueue::Item&) { ++calls; };
        gone->onComplete = [&] { ++calls; };
        // No frame runs between this and the end of the block, so no callback can have been
        // delivered before the queue is gone.
        gone->start();
    }  // destroyed while its files are being decoded
    LoaderQueue disposed;
    for (int i = 0; i < 8; ++i)
        disposed.add("p" + std::to_string(i), Source::App, "p" + std::to_string(i) + ".png", Kind::Image)->onComplete =
            [&](const LoaderQueue::Item&) { ++calls; };
    disposed.onComplete = [&] { ++calls; };
    disposed.start();
    disposed.dispose();
    // Waits until the workers have handed everything back. Checking the count sooner would prove
    // little, as late results could still be on their way.
    ASSERT_TRUE(pumpFramesUntil([] { return pb::FrameQueue::main().backgroundPending() == 0; }, 20000));
    pumpFrames(5);
    EXPECT_EQ(calls, 0);
    // A disposed queue can be filled and started again, and completes as usual.
    int done = 0;
    // dispose() also lifts the rule that items are fixed once started, so add() accepts items
    // again.
    disposed.add("again", Source::App, "p0.png", Kind::Image);
    disposed.onComplete = [&] { ++done; };
    disposed.start();
    ASSERT_TRUE(pumpFramesUntil([&] { return done > 0; }, 20000));
    EXPECT_TRUE(disposed.getBitmap("again"));
}

TEST_F(LoaderQueueTest, SoundsAreDecodedOnTheWorkersForTheDeviceTheQueueOpens) {
    pb::AudioDevice::shutdown();  // closed: start() opens it on the frame thread
    // The narration is read from the source tree, found through the environment variable or else
    // from the working directory; the ASSERT prints the path when neither leads there.
    const fs::path narration = fs::path(std::getenv("PB_SOURCE_DIR") ? std::getenv("PB_SOURCE_DIR") : ".") /
                               "_data/languages/en/narration.mp3";
    ASSERT_TRUE(fs::exists(narration)) << narration;
    fs::copy_file(narration, root / "app" / "narration.mp3");
    write(root / "app" / "beep.wav", wavBytes());
    write(root / "app" / "bad.mp3", bytesOf("ID3 but not really"));
    const uint64_t before = pb::Sound::decodedOnThisThread();
    LoaderQueue q;
    watch(q.add("narration", Source::App, "narration.mp3", Kind::Sound));
    watch(q.add("beep", Source::App, "beep.wav", Kind::Sound));
    watch(q.add("bad", Source::App, "bad.mp3", Kind::Sound));
    watch(q);
    q.start();
    // The device has to be open before the workers begin, since the sounds are decoded for it.
    ASSERT_TRUE(pb::AudioDevice::isOpen()) << "the test driver's device opens in start()";
    ASSERT_TRUE(pumpFramesUntil([&] { return completions > 0; }, 20000));
    EXPECT_EQ(pb::Sound::decodedOnThisThread(), before) << "a sound was decoded on the frame thread";
    ASSERT_TRUE(q.getSound("narration"));
    EXPECT_GT(q.getSound("narration")->lengthMs(), 5000);
    ASSERT_TRUE(q.getSound("beep"));
    EXPECT_NEAR(q.getSound("beep")->lengthMs(), 100, 1);
    EXPECT_FALSE(q.getSound("bad"));
    // The text written to bad.mp3 is 18 characters long, so the byte count in the message shows
    // that the whole file was read before it was turned down.
    EXPECT_TRUE(logged("could not load 'bad' from 'app:bad.mp3': not a playable sound (cannot decode 18 bytes"));
    // Played on the device they were decoded for.
    EXPECT_TRUE(q.getSound("beep")->play());

    // The device closed while the workers decode: each sound still loads, decoded on the frame
    // thread for the device opened again where the workers found it closed.
    LoaderQueue again;
    watch(again.add("beep2", Source::App, "beep.wav", Kind::Sound));
    int done = 0;
    again.onComplete = [&] { ++done; };
    again.start();
    // Comes straight after start() and before a frame is pumped, so the workers may find the
    // device closed at any stage of their work. The sound has to load in each of these cases, and
    // its length must come out the same.
    pb::AudioDevice::shutdown();
    ASSERT_TRUE(pumpFramesUntil([&] { return done > 0; }, 20000));
    ASSERT_TRUE(again.getSound("beep2"));
    EXPECT_NEAR(again.getSound("beep2")->lengthMs(), 100, 1);
    pb::AudioDevice::shutdown();
}
