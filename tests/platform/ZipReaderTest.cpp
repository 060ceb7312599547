// ZIP reading and checked unpacking: archives are built with libzip in a temporary folder; every
// name that could escape, links and oversized entries are refused while good entries unpack.
#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <zip.h>

#include <filesystem>
#include <cstring>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include "platform/Log.h"
#include "platform/ZipReader.h"
#include "support/ZipMaker.h"

namespace fs = std::filesystem;
using namespace pb;

namespace {
using Item = pb::test::ZipItem;
using pb::test::bytesOf;
using pb::test::makeZip;
using pb::test::slurp;

/// Every file and folder under `root`, as relative paths.
std::set<std::string> tree(const fs::path& root) {
    std::set<std::string> out;
    for (auto& e : fs::recursive_directory_iterator(root)) out.insert(fs::relative(e.path(), root).string());
    return out;
}

class ZipTest : public ::testing::Test {
protected:
    void SetUp() override {
        char tmpl[] = "/tmp/pb-zip-test-XXXXXX";
        ASSERT_NE(mkdtemp(tmpl), nullptr);
        root_ = tmpl;
        // The destination sits two levels down so that "../" and "../../" land in folders we watch.
        dest_ = root_ / "outer" / "dest";
        fs::create_directories(dest_);
        setTraceQuiet(true);
        setTraceHook([this](const std::string& l) { log_.push_back(l); });
    }
    void TearDown() override {
        setTraceHook(nullptr);
        setTraceQuiet(false);
        std::error_code ec;
        if (!getenv("PB_KEEP")) fs::remove_all(root_, ec);
    }
    fs::path root_, dest_;
    std::vector<std::string> log_;
};
}  // namespace

TEST_F(ZipTest, GoodEntriesUnpackWithTheirFolders) {
    auto zipPath = root_ / "good.zip";
    makeZip(zipPath, {{"en/", "", Item::Folder},
                      {"en/local.xml", "<Local/>"},
                      {"en/images/pages/Page_1.png", std::string(5000, 'p')},
                      {"en/sounds/words/HELLO.mp3", "ID3"},
                      {"en/Version_2.txt", ""}});
    ZipReader zr;
    ASSERT_TRUE(zr.openFile(zipPath.string())) << zr.error();
    ASSERT_EQ(zr.entryCount(), 5u);
    EXPECT_TRUE(zr.entries()[0].isFolder);
    EXPECT_EQ(zr.entries()[2].size, 5000u);
    auto report = zr.unpackAll(dest_.string());
    EXPECT_TRUE(report.ok());
    EXPECT_EQ(report.filesWritten, 4u);
    EXPECT_EQ(report.foldersMade, 1u);
    EXPECT_EQ(report.bytesWritten, 5000u + 8 + 3);
    EXPECT_EQ(slurp(dest_ / "en/local.xml"), "<Local/>");
    EXPECT_EQ(slurp(dest_ / "en/images/pages/Page_1.png"), std::string(5000, 'p'));
    EXPECT_TRUE(fs::exists(dest_ / "en/Version_2.txt"));
    EXPECT_EQ(fs::file_size(dest_ / "en/Version_2.txt"), 0u);
    // No temporary files left behind.
    for (auto& p : tree(dest_)) EXPECT_EQ(p.find(".tmp"), std::string::npos) << p;
}

TEST_F(ZipTest, EveryEscapingOrUnsafeEntryIsRefusedAndNeverWritten) {
    struct Case {
        Item item;
        const char* why;  // a word the refusal reason must hold
    };
    const std::vector<Case> cases = {
        {{"../evil", "x"}, "'..'"},
        {{"../../evil2", "x"}, "'..'"},
        {{"/abs", "x"}, "absolute"},
        {{"/tmp/pb-zip-abs-evil", "x"}, "absolute"},
        {{"C:/x", "x"}, "drive"},
        {{"c:evil", "x"}, "drive"},
        {{"en/a:b", "x"}, "colon"},
        {{"a\\b", "x"}, "backslash"},
        {{"..\\evil3", "x"}, "backslash"},
        {{"a/../../x", "x"}, "'..'"},
        {{"en/../../evil4", "x"}, "'..'"},
        {{"en/./x", "x"}, "'.'"},
        {{"en//x", "x"}, "empty"},
        {{"en/\x01x", "x"}, "control"},
        {{"en/link", "/etc/passwd", Item::Symlink}, "symbolic link"},
        {{"en/pipe", "", Item::Fifo}, "regular"},
        {{"en/big.bin", std::string(4096, 'b')}, "entry cap"},
    };
    std::vector<Item> items = {{"en/ok.txt", "fine"}};
    for (auto& c : cases) items.push_back(c.item);
    items.push_back({"en/ok2.txt", "also fine"});
    auto zipPath = root_ / "evil.zip";
    makeZip(zipPath, items);

    ZipLimits limits;
    limits.maxEntrySize = 1024;
    ZipReader zr(limits);
    ASSERT_TRUE(zr.openBytes(bytesOf(zipPath))) << zr.error();
    ASSERT_EQ(zr.entryCount(), items.size());
    auto report = zr.unpackAll(dest_.string());

    EXPECT_EQ(report.filesWritten, 2u);
    EXPECT_TRUE(report.failed.empty());
    ASSERT_EQ(report.refused.size(), cases.size());
    for (size_t i = 0; i < cases.size(); ++i) {
        EXPECT_EQ(report.refused[i].name, cases[i].item.name);
        EXPECT_NE(report.refused[i].reason.find(cases[i].why), std::string::npos)
            << cases[i].item.name << ": " << report.refused[i].reason;
    }
    // Only the two good files were written, anywhere under the test folder.
    EXPECT_EQ(tree(dest_), (std::set<std::string>{"en", "en/ok.txt", "en/ok2.txt"}));
    EXPECT_EQ(tree(root_ / "outer"), (std::set<std::string>{"dest", "dest/en", "dest/en/ok.txt", "dest/en/ok2.txt"}));
    std::set<std::string> top;
    for (auto& e : fs::directory_iterator(root_)) top.insert(e.path().filename().string());
    EXPECT_EQ(top, (std::set<std::string>{"evil.zip", "outer"}));
    EXPECT_FALSE(fs::exists("/abs"));
    EXPECT_FALSE(fs::exists("/tmp/pb-zip-abs-evil"));
    // Each refusal was traced, with the name made printable.
    size_t refusedLines = 0;
    for (auto& l : log_)
        if (l.find("Zip: refused entry") != std::string::npos) {
            ++refusedLines;
            for (char c : l) EXPECT_GE(static_cast<unsigned char>(c), 0x20) << l;
        }
    EXPECT_EQ(refusedLines, cases.size());
}

TEST_F(ZipTest, NameChecksOnTheirOwn) {
    for (const char* good : {"en/local.xml", "en/", "a", "a/b/c.d", "en/sounds/words/ÉCOLE.mp3", "..a/b..", ".hidden"})
        EXPECT_EQ(ZipReader::nameProblem(good), "") << good;
    for (const char* bad : {"", "/", "..", "../", "a/..", "./a", "/a", "C:", "C:/", "a\\b", "a//b", "a/./b", "a:b"})
        EXPECT_NE(ZipReader::nameProblem(bad), "") << bad;
}

// Names are the stored bytes when those are UTF-8 (flagged or not); only bytes that cannot be
// UTF-8 are read as the CP437 of old archivers.
TEST_F(ZipTest, NamesAreTheStoredBytesUnlessTheyCannotBeUtf8) {
    auto zipPath = root_ / "names.zip";
    makeZip(zipPath, {{"en/\xC3\x89" "COLE.mp3", "utf8"}, {"en/\x90T\x82.txt", "cp437"}});
    ZipReader zr;
    ASSERT_TRUE(zr.openFile(zipPath.string()));
    ASSERT_EQ(zr.entryCount(), 2u);
    EXPECT_EQ(zr.entries()[0].name, "en/\xC3\x89" "COLE.mp3");
    EXPECT_EQ(zr.entries()[1].rawName, "en/\x90T\x82.txt");
    EXPECT_EQ(zr.entries()[1].name, "en/\xC3\x89T\xC3\xA9.txt") << "CP437 0x90 is \u00C9, 0x82 is \u00E9";
    auto report = zr.unpackAll(dest_.string());
    EXPECT_TRUE(report.ok());
    EXPECT_EQ(slurp(dest_ / "en/\xC3\x89" "COLE.mp3"), "utf8");
    EXPECT_EQ(slurp(dest_ / "en/\xC3\x89T\xC3\xA9.txt"), "cp437");
    EXPECT_EQ(tree(dest_).size(), 3u) << "nothing written under the raw bytes";
}

TEST_F(ZipTest, TotalCapRefusesWhatWouldPassIt) {
    auto zipPath = root_ / "total.zip";
    makeZip(zipPath, {{"en/a", std::string(1000, 'a')}, {"en/b", std::string(1000, 'b')}, {"en/c", "small"}});
    ZipLimits limits;
    limits.maxTotalSize = 1500;
    ZipReader zr(limits);
    ASSERT_TRUE(zr.openFile(zipPath.string()));
    auto report = zr.unpackAll(dest_.string());
    EXPECT_EQ(report.filesWritten, 2u);  // a and c
    ASSERT_EQ(report.refused.size(), 1u);
    EXPECT_EQ(report.refused[0].name, "en/b");
    EXPECT_FALSE(fs::exists(dest_ / "en/b"));
    EXPECT_EQ(zr.bytesWritten(), 1005u);
}

TEST_F(ZipTest, LinkAlreadyInTheDestinationDoesNotLeadOut) {
    auto outside = root_ / "outside";
    fs::create_directories(outside);
    fs::create_directory_symlink(outside, dest_ / "en");
    fs::create_symlink(outside / "target.txt", dest_ / "file_link");
    auto zipPath = root_ / "through-link.zip";
    makeZip(zipPath, {{"en/x.txt", "through the link"}, {"file_link", "over the link"}, {"ok.txt", "ok"}});
    ZipReader zr;
    ASSERT_TRUE(zr.openFile(zipPath.string()));
    auto report = zr.unpackAll(dest_.string());
    EXPECT_EQ(report.filesWritten, 1u);
    ASSERT_EQ(report.refused.size(), 2u);
    EXPECT_NE(report.refused[0].reason.find("outside the destination"), std::string::npos);
    EXPECT_NE(report.refused[1].reason.find("link"), std::string::npos);
    EXPECT_TRUE(fs::is_empty(outside));
}

TEST_F(ZipTest, RequiredPrefixKeepsAPackInsideItsLanguage) {
    auto zipPath = root_ / "es.zip";
    makeZip(zipPath, {{"es/local.xml", "es"}, {"en/local.xml", "overwrites English"}, {"Options.xml", "x"}});
    ZipReader zr;
    ASSERT_TRUE(zr.openFile(zipPath.string()));
    auto report = zr.unpackAll(dest_.string(), "es/");
    EXPECT_EQ(report.filesWritten, 1u);
    EXPECT_EQ(report.refused.size(), 2u);
    EXPECT_FALSE(fs::exists(dest_ / "en"));
    EXPECT_FALSE(fs::exists(dest_ / "Options.xml"));
}

TEST_F(ZipTest, EntryByEntryUnpackingAndReading) {
    // The language download writes one entry per frame.
    auto zipPath = root_ / "steps.zip";
    makeZip(zipPath, {{"en/", "", Item::Folder}, {"en/a.txt", "A"}, {"../b.txt", "B"}});
    ZipReader zr;
    ASSERT_TRUE(zr.openBytes(bytesOf(zipPath)));
    EXPECT_EQ(zr.unpackEntry(0, dest_.string()).outcome, ZipReader::Outcome::Folder);
    auto r1 = zr.unpackEntry(1, dest_.string());
    EXPECT_EQ(r1.outcome, ZipReader::Outcome::Written);
    EXPECT_EQ(r1.bytes, 1u);
    EXPECT_EQ(zr.unpackEntry(2, dest_.string()).outcome, ZipReader::Outcome::Refused);
    EXPECT_EQ(zr.unpackEntry(3, dest_.string()).outcome, ZipReader::Outcome::Failed);
    auto idx = zr.find("en/a.txt");
    ASSERT_TRUE(idx);
    auto content = zr.read(*idx);
    ASSERT_TRUE(content);
    EXPECT_EQ(std::string(content->begin(), content->end()), "A");
    EXPECT_FALSE(zr.read(0));  // a folder has no content
}

TEST_F(ZipTest, DamagedOrForeignBytesDoNotOpen) {
    ZipReader zr;
    EXPECT_FALSE(zr.openBytes({'n', 'o', 't', ' ', 'a', ' ', 'z', 'i', 'p'}));
    EXPECT_FALSE(zr.error().empty());
    EXPECT_FALSE(zr.isOpen());
    EXPECT_FALSE(zr.openFile((root_ / "missing.zip").string()));

    auto zipPath = root_ / "cut.zip";
    makeZip(zipPath, {{"en/a.txt", std::string(3000, 'a')}, {"en/b.txt", std::string(3000, 'b')}});
    auto bytes = bytesOf(zipPath);
    bytes.resize(bytes.size() / 2);  // cut off: no central directory
    EXPECT_FALSE(zr.openBytes(bytes));
    EXPECT_EQ(zr.unpackAll(dest_.string()).failed.size(), 1u);
    EXPECT_TRUE(fs::is_empty(dest_));
}

TEST_F(ZipTest, CorruptedContentFailsItsEntryOnly) {
    auto zipPath = root_ / "crc.zip";
    makeZip(zipPath, {{"en/a.txt", std::string(2000, 'a')}, {"en/b.txt", "bbbb"}});
    auto bytes = bytesOf(zipPath);
    // Flip bytes inside the first entry's compressed data, after its local header, name and extra.
    ASSERT_EQ(bytes[0], 'P');
    size_t start = 30 + size_t(bytes[26] | bytes[27] << 8) + size_t(bytes[28] | bytes[29] << 8);
    bytes[start + 2] ^= 0xFF;
    bytes[start + 3] ^= 0xFF;
    ZipReader zr;
    ASSERT_TRUE(zr.openBytes(bytes));
    auto report = zr.unpackAll(dest_.string());
    EXPECT_EQ(report.filesWritten, 1u);
    ASSERT_EQ(report.failed.size(), 1u);
    EXPECT_EQ(report.failed[0].name, "en/a.txt");
    EXPECT_FALSE(fs::exists(dest_ / "en/a.txt"));
    EXPECT_EQ(slurp(dest_ / "en/b.txt"), "bbbb");
}

TEST_F(ZipTest, TooManyEntriesDoNotOpen) {
    auto zipPath = root_ / "many.zip";
    std::vector<Item> items;
    for (int i = 0; i < 20; ++i) items.push_back({"en/f" + std::to_string(i), "x"});
    makeZip(zipPath, items);
    ZipLimits limits;
    limits.maxEntries = 10;
    ZipReader zr(limits);
    EXPECT_FALSE(zr.openFile(zipPath.string()));
    EXPECT_NE(zr.error().find("entries"), std::string::npos);
}

TEST_F(ZipTest, EntriesCompressedOutOfProportionAreRefusedWithinTheSizeCaps) {
    // Text that shrinks like real text (about 3 to 1), filler that shrinks about 1000 to 1, and
    // small filler under the size the ratio applies from.
    std::string text;
    uint32_t seed = 7;
    while (text.size() < 300000) {
        seed = seed * 1103515245u + 12345u;
        text += "word" + std::to_string((seed >> 16) % 5000) + ' ';
    }
    const std::string filler(4u << 20, ' ');
    auto zipPath = root_ / "bomb.zip";
    makeZip(zipPath, {{"en/page.xml", text}, {"en/filler.xml", filler}, {"en/blank.txt", std::string(60000, ' ')}});
    ZipReader zr;  // default caps: every entry is far below the entry and total caps
    ASSERT_TRUE(zr.openFile(zipPath.string()));
    auto report = zr.unpackAll(dest_.string());
    EXPECT_EQ(report.filesWritten, 2u);
    ASSERT_EQ(report.refused.size(), 1u);
    EXPECT_EQ(report.refused[0].name, "en/filler.xml");
    EXPECT_NE(report.refused[0].reason.find("compressed beyond the ratio limit (4194304 bytes from"), std::string::npos)
        << report.refused[0].reason;
    EXPECT_FALSE(fs::exists(dest_ / "en/filler.xml"));
    EXPECT_EQ(slurp(dest_ / "en/page.xml"), text);
    EXPECT_FALSE(zr.read(*zr.find("en/filler.xml"))) << "reading it alone is refused as well";
    EXPECT_NE(zr.error().find("ratio limit"), std::string::npos) << zr.error();

    // The limit is a setting: a reader allowed a higher ratio takes the filler.
    ZipLimits generous;
    generous.maxCompressionRatio = 5000;
    ZipReader lenient(generous);
    ASSERT_TRUE(lenient.openFile(zipPath.string()));
    EXPECT_TRUE(lenient.read(*lenient.find("en/filler.xml")));
}
