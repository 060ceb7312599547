// The colouring book's saved files: their text, how bad files are read, and that a save is never
// half done, even when the process dies in the middle of it.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <thread>

#include "colouring/SavedWork.h"
#include "platform/Files.h"
#include "support/TraceCapture.h"

namespace fs = std::filesystem;

namespace {

// A file that is missing or cannot be opened reads as an empty vector, not as an error, so two
// missing files would compare equal.
std::vector<uint8_t> readAll(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

// A canvas with enough detail that its PNG takes a while to write.
pb::BitmapDataPtr busyCanvas(uint32_t seed) {
    // The picture depends on the seed alone. The kill test needs this, since parent and child each
    // draw their own copies and the files are compared byte for byte.
    auto c = pb::BitmapData::create(1366, 768, false, 0xFFFFFFFF);
    std::mt19937 rng(seed);
    // The largest rectangle is 67 pixels a side and starts at most at (1299, 699), so it ends by
    // (1366, 766) and stays on the canvas.
    for (int i = 0; i < 400; ++i)
        c->fillRect({double(rng() % 1300), double(rng() % 700), double(8 + rng() % 60), double(8 + rng() % 60)},
                    0xFF000000u | (rng() & 0xFFFFFF));
    return c;
}

class SavedWorkTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id and test name keep tests that run at the same time out of each other's
        // files.
        storage = fs::temp_directory_path() / ("pb-colour-saved-" + std::to_string(::getpid()) + "-" +
                                               ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // Clears whatever an earlier run with the same process id left behind, since the tests
        // check which files exist.
        fs::remove_all(storage);
        fs::create_directories(storage);
        pb::Files::setStorageFolder(storage.string());
    }
    void TearDown() override {
        pb::Files::setStorageFolder("");
        fs::remove_all(storage);
    }
    fs::path storage;
};

}  // namespace

TEST_F(SavedWorkTest, StickerTextIsOneElementALineWithShortestNumbers) {
    EXPECT_EQ(SavedWork::stickerText({}), "<Stickers>\n</Stickers>");
    // Whole numbers are written without a decimal point, and the stickers keep the order of the
    // list.
    EXPECT_EQ(SavedWork::stickerText({{4, 700.5, 300, 0.83}, {5, 12, -3, 1}}),
              "<Stickers>\n<ThisSticker>\n<IdIndex>4</IdIndex>\n<pX>700.5</pX>\n<pY>300</pY>\n<cS>0.83</cS>\n"
              "</ThisSticker>\n<ThisSticker>\n<IdIndex>5</IdIndex>\n<pX>12</pX>\n<pY>-3</pY>\n<cS>1</cS>\n"
              "</ThisSticker>\n</Stickers>");
}

TEST_F(SavedWorkTest, ReadingKeepsGoodEntriesAndLeavesOutBadOnes) {
    // Built by the writer itself, so the first case also checks that written text can be read
    // back. 12.5 becomes 12, 300.9 becomes 300 and -7.5 becomes -7, while the scale keeps its
    // fraction.
    const std::string good = SavedWork::stickerText({{4, 12.5, 300.9, 0.83}, {6, -7.5, 8, 0.66}});
    struct Case {
        const char* name;
        std::string text;
        bool parsed;
        std::vector<SavedWork::Sticker> want;
        int skipped;
        // Null means that nothing at all may be logged.
        const char* logged;
    } cases[] = {
        {"positions truncate toward zero", good, true, {{4, 12, 300, 0.83}, {6, -7, 8, 0.66}}, 0, nullptr},
        {"no stickers", "<Stickers>\n</Stickers>", true, {}, 0, nullptr},
        {"no ThisSticker elements, other content", "<Stickers><Other/></Stickers>", true, {}, 0, nullptr},
        {"not well-formed", "<Stickers>\n<ThisSticker>\n<IdIndex>4</Id", false, {}, 0, "is not well-formed XML"},
        {"empty file", "", false, {}, 0, "is not well-formed XML"},
        {"IdIndex names no sticker",
         "<Stickers><ThisSticker><IdIndex>99</IdIndex><pX>1</pX><pY>2</pY><cS>1</cS></ThisSticker>"
         "<ThisSticker><IdIndex>5</IdIndex><pX>3</pX><pY>4</pY><cS>1</cS></ThisSticker></Stickers>",
         true, {{5, 3, 4, 1}}, 1, "which the sticker sheet does not have"},
        {"IdIndex below the first picture",
         "<Stickers><ThisSticker><IdIndex>3</IdIndex><pX>1</pX><pY>2</pY><cS>1</cS></ThisSticker></Stickers>", true,
         {}, 1, "which the sticker sheet does not have"},
        {"a value that is no number",
         "<Stickers><ThisSticker><IdIndex>4</IdIndex><pX>left</pX><pY>2</pY><cS>1</cS></ThisSticker></Stickers>", true,
         {}, 1, "has a missing or bad value"},
        {"a missing value",
         "<Stickers><ThisSticker><IdIndex>4</IdIndex><pX>1</pX><cS>1</cS></ThisSticker></Stickers>", true, {}, 1,
         "has a missing or bad value"},
    };
    for (const auto& c : cases) {
        TraceCapture log;
        // Starts at a value no case expects, so a parse that succeeds without setting the count
        // fails the check.
        int skipped = -1;
        // The 4 is the lowest IdIndex accepted: the cases keep 4, 5 and 6 and leave out 3 and 99.
        auto got = SavedWork::parseStickers(c.text, 4, 7, "Sticker_1.xml", &skipped);
        ASSERT_EQ(got.has_value(), c.parsed) << c.name;
        if (got) {
            EXPECT_EQ(*got, c.want) << c.name;
            EXPECT_EQ(skipped, c.skipped) << c.name;
        }
        // Text that is not well-formed skips no entry but still logs once, hence the minimum of 1.
        // Otherwise there is one message for each entry left out.
        if (c.logged)
            EXPECT_EQ(log.count(c.logged), std::max(1, c.skipped)) << c.name;
        else
            EXPECT_TRUE(log.lines.empty()) << c.name;
    }
}

TEST_F(SavedWorkTest, AFailedWriteKeepsTheFilesSavedBefore) {
    auto first = busyCanvas(1), second = busyCanvas(2);
    ASSERT_TRUE(SavedWork::save(3, *first, {{4, 10, 20, 1}}));
    const auto png = readAll(storage / "Page_3.png");
    const auto xml = readAll(storage / "Sticker_3.xml");
    // Without this, an unreadable file would be empty both before and after, and the comparison
    // below would pass on nothing.
    ASSERT_FALSE(png.empty());
    TraceCapture log;
    // Armed only after the first save, which has to succeed. The failure hits the paint alone, and
    // the sticker write that follows goes through.
    pb::Files::failNextWriteAfter(1000);  // the paint's write breaks off part-way
    // The result is false even though one of the two files was saved.
    EXPECT_FALSE(SavedWork::save(3, *second, {{5, 1, 2, 0.7}}));
    EXPECT_EQ(readAll(storage / "Page_3.png"), png);
    EXPECT_EQ(log.count("could not save 'Page_3.png'; the file saved before is kept"), 1);
    EXPECT_NE(readAll(storage / "Sticker_3.xml"), xml);  // the other file is still written
    EXPECT_FALSE(fs::exists(storage / "Page_3.png.tmp"));
    // The kept file must still decode to the first picture, not merely have the same bytes as
    // before.
    auto back = pb::BitmapData::decode(readAll(storage / "Page_3.png"));
    ASSERT_TRUE(back);
    EXPECT_EQ(back->getPixel32(700, 400), first->getPixel32(700, 400));
}

// The child of the kill test: saves two versions of two pages, turn about, until it is killed.
[[noreturn]] static void saveForever(const std::string& storage) {
    pb::Files::setStorageFolder(storage);
    auto a = busyCanvas(1), b = busyCanvas(2);
    // Only the kill ends this loop, so the forked child never returns into the test body to run
    // the parent's checks.
    for (;;) {
        // Version b goes first because the parent has already saved version a, so the child's
        // first finished save shows as a change. Both sticker lists must match sb and sa in the
        // test below.
        for (int page : {1, 2}) SavedWork::save(page, *b, {{5, 2, 3, 0.5}, {4, 9, 9, 1}});
        for (int page : {1, 2}) SavedWork::save(page, *a, {{4, 1, 1, 1}});
    }
}

TEST_F(SavedWorkTest, AProcessKilledMidSaveLeavesEveryFileOldOrNewAndWhole) {
    auto a = busyCanvas(1), b = busyCanvas(2);
    const std::vector<SavedWork::Sticker> sa{{4, 1, 1, 1}}, sb{{5, 2, 3, 0.5}, {4, 9, 9, 1}};
    // Puts every checked file in place before the first kill, as a child killed early may not have
    // saved anything.
    for (int page : {1, 2}) ASSERT_TRUE(SavedWork::save(page, *a, sa));
    // The files are compared with these bytes, so a save has to write exactly what encodePng
    // returns.
    const auto pngA = a->encodePng(), pngB = b->encodePng();
    const std::string xmlA = SavedWork::stickerText(sa), xmlB = SavedWork::stickerText(sb);
    // How long one save takes here, so the kills spread over whole cycles of the child.
    const auto t0 = std::chrono::steady_clock::now();
    // Page 9 is never checked, so the timing leaves pages 1 and 2 at version a.
    SavedWork::save(9, *b, sb);
    const double saveMs = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();

    std::mt19937 rng(17);
    int midWrite = 0, sawNew = 0;
    const int kills = 100;
    for (int i = 0; i < kills; ++i) {
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) saveForever(storage.string());
        // One cycle of the child is four saves, two pages in two versions. If a save takes 50 ms,
        // the waits run from 0 to 200 ms. The child draws both canvases first, so the shortest
        // waits can end before it saves.
        std::uniform_real_distribution<double> wait(0, 4 * saveMs);
        std::this_thread::sleep_for(std::chrono::duration<double, std::milli>(wait(rng)));
        ::kill(child, SIGKILL);
        // Waiting for the child makes sure it is gone before its files are read, and leaves no
        // dead process behind in each of the 100 rounds.
        int status = 0;
        ::waitpid(child, &status, 0);
        for (int page : {1, 2}) {
            const std::string p = "Page_" + std::to_string(page);
            // A leftover temporary file is allowed; only the files under their final names have to
            // be whole.
            if (fs::exists(storage / (p + ".png.tmp"))) ++midWrite;
            const auto png = readAll(storage / (p + ".png"));
            ASSERT_TRUE(png == pngA || png == pngB) << "kill " << i << ": " << p << ".png is neither version";
            // The parent saved version b only to page 9, so finding it here proves that a child
            // finished a save.
            if (png == pngB) ++sawNew;
            // Paint and stickers are checked apart, because a kill between the two writes may
            // leave a page with one file new and the other old.
            const auto xmlBytes = readAll(storage / ("Sticker_" + std::to_string(page) + ".xml"));
            const std::string xml(xmlBytes.begin(), xmlBytes.end());
            ASSERT_TRUE(xml == xmlA || xml == xmlB) << "kill " << i << ": sticker file of page " << page << " is neither";
            ASSERT_TRUE(pb::BitmapData::decode(png)) << "kill " << i;
        }
    }
    // The child got saves done between the kills; how many kills landed mid-write depends on the
    // machine's load, so it is reported, not required.
    EXPECT_GT(sawNew, 0);
    RecordProperty("kills_mid_write", midWrite);
}
