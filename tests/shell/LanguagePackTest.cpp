// Installing a language pack into app storage: entries go into a staging folder with the version
// marker last, the pack's folder is replaced only once everything is written, and an unsafe entry,
// a failed write or a damaged archive leaves the installed pack as it was and nothing outside.
#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "platform/Files.h"
#include "shell/LanguagePack.h"
#include "shell/ShellFixture.h"
#include "support/ZipMaker.h"

namespace fs = std::filesystem;
using pb::test::makeZip;
using pb::test::slurp;
using Item = pb::test::ZipItem;

namespace {

// The tests here run LanguagePack against the real files of the fixture's temporary storage.
// archive() supplies the zip bytes, open() takes them, write(n) handles one entry for each n below
// count(), and commit() or abort() ends the install. What happened is judged from storageTree()
// for which paths exist and from slurp() for what they hold.
class LanguagePackTest : public ShellFixture {
protected:
    void SetUp() override {
        ShellFixture::SetUp();
        // The limits are static, so a value lowered by one test would carry over into the next.
        // They are put back here and again in TearDown.
        LanguagePack::limits = {};
        // Something outside the pack's folder that a hostile entry would aim at.
        pb::Files::writeText("Options.xml", "<Options/>");
    }
    void TearDown() override {
        LanguagePack::limits = {};
        // A write failure that was armed but not used up could hit a later write, such as the
        // options flush in the base TearDown, so it is switched off first.
        pb::Files::failNextWriteAfter(-1);
        ShellFixture::TearDown();
    }
    std::vector<uint8_t> archive(const std::vector<Item>& items) {
        // The zip is made beside the storage folder and not inside it, so it never shows up in
        // storageTree(). Its name comes from the storage folder's, which carries the process id
        // and the test name.
        const fs::path path = storage.parent_path() / (storage.filename().string() + ".zip");
        makeZip(path, items);
        auto bytes = pb::test::bytesOf(path);
        fs::remove(path);
        return bytes;
    }
    // Every path under app storage.
    std::set<std::string> storageTree() const {
        // Folders are listed as well as files, so a leftover empty staging folder makes two trees
        // differ. Contents are not compared, which is why tests also read local.xml.
        std::set<std::string> out;
        for (auto& e : fs::recursive_directory_iterator(storage)) out.insert(fs::relative(e.path(), storage).string());
        return out;
    }
    // An installed pack "es" of version 1 with one file.
    void installOldPack() {
        // The ASSERT macros return from the function they stand in, so this helper has to stay
        // void.
        LanguagePack pack;
        ASSERT_TRUE(pack.open("es", archive({{"es/local.xml", "old"}, {"es/old_only.txt", "x"}, {"es/Version_1.txt", ""}})));
        for (size_t n = 0; n < pack.count(); ++n) ASSERT_TRUE(pack.write(n)) << pack.error();
        ASSERT_TRUE(pack.commit()) << pack.error();
    }
    fs::path packFile(const std::string& rel = "") const { return storage / "languages" / "es" / rel; }
};

}  // namespace

TEST_F(LanguagePackTest, CodesThatCannotNameAFolderAreRefused) {
    for (const char* good : {"es", "en", "pt-BR", "zh_Hant", "x1"}) EXPECT_TRUE(LanguagePack::isValidCode(good)) << good;
    // The refused codes cover path steps, separators of both kinds, a drive letter, white space
    // including a trailing newline, a leading dot, the empty code and one of 25 characters.
    for (const char* bad : {"", "..", ".", "es/..", "../es", "/es", "es\\x", "C:", "e s", "es\n", ".hidden",
                            "a-very-long-language-code"})
        EXPECT_FALSE(LanguagePack::isValidCode(bad)) << bad;
    LanguagePack pack;
    // The entry's folder matches the code given, so the refusal comes from the code itself. The
    // tree check after it shows that not even a staging folder was made.
    EXPECT_FALSE(pack.open("../x", archive({{"../x/local.xml", "a"}})));
    EXPECT_EQ(storageTree(), (std::set<std::string>{"Options.xml"}));
}

TEST_F(LanguagePackTest, TheMarkerIsWrittenLastAndThePackReplacesTheOldOneOnlyWhenComplete) {
    installOldPack();
    // The new archive lists its marker first, as the sample pack does.
    LanguagePack pack;
    // Only "es/" has a folder entry. "sounds" and "sounds/words" appear just as part of a file's
    // path, so writing that file must create its parent folders.
    ASSERT_TRUE(pack.open("es", archive({{"es/", "", Item::Folder},
                                         {"es/Version_2.txt", ""},
                                         {"es/local.xml", "new"},
                                         {"es/sounds/words/HOLA.mp3", "ID3"}})));
    ASSERT_EQ(pack.count(), 4u);
    EXPECT_TRUE(pack.isFolder(0));
    // write() takes a position in the install order and entryAt() gives the archive index behind
    // it. The marker is entry 1 of the archive but comes at position 3, after entries 0, 2 and 3.
    EXPECT_EQ(pack.entryAt(3), 1u) << "the marker is handled last";
    for (size_t n = 0; n < 3; ++n) ASSERT_TRUE(pack.write(n)) << pack.error();
    // Mid-way: the old pack is whole and current, the new files only in the staging folder, no new marker.
    EXPECT_EQ(slurp(packFile("local.xml")), "old");
    EXPECT_TRUE(fs::exists(packFile("Version_1.txt")));
    const fs::path staging = storage / LanguagePack::stagingOf("es") / "es";
    EXPECT_EQ(slurp(staging / "local.xml"), "new");
    EXPECT_FALSE(fs::exists(staging / "Version_2.txt"));
    ASSERT_TRUE(pack.write(3));
    EXPECT_TRUE(fs::exists(staging / "Version_2.txt"));
    EXPECT_TRUE(fs::exists(packFile("Version_1.txt"))) << "nothing replaced before commit";

    ASSERT_TRUE(pack.commit()) << pack.error();
    // The whole tree is compared, so old_only.txt and Version_1.txt must be gone: a commit
    // replaces the folder and does not merge into it.
    EXPECT_EQ(storageTree(), (std::set<std::string>{"Options.xml", "languages", "languages/es", "languages/es/local.xml",
                                                    "languages/es/Version_2.txt", "languages/es/sounds",
                                                    "languages/es/sounds/words", "languages/es/sounds/words/HOLA.mp3"}))
        << "the old pack's files and the staging folder are gone";
    EXPECT_EQ(slurp(packFile("local.xml")), "new");
}

TEST_F(LanguagePackTest, AnInstallCutShortLeavesTheInstalledPackCurrent) {
    installOldPack();
    const auto before = storageTree();
    {
        LanguagePack pack;
        // The marker is listed first but handled last, so the two writes below store local.xml and
        // strings.xml, and the install stops just before the marker.
        ASSERT_TRUE(pack.open("es", archive({{"es/Version_2.txt", ""}, {"es/local.xml", "new"}, {"es/strings.xml", "s"}})));
        ASSERT_TRUE(pack.write(0));
        ASSERT_TRUE(pack.write(1));
        pack.abort();  // Cancel, or the app closed
    }
    EXPECT_EQ(storageTree(), before);
    EXPECT_EQ(slurp(packFile("local.xml")), "old");

    // An install left half-done by a crash is cleared by the next one.
    fs::create_directories(storage / LanguagePack::stagingOf("es") / "es");
    // If this stale marker stayed in staging, the next commit would carry Version_9.txt into the
    // installed pack.
    pb::Files::writeText(LanguagePack::stagingOf("es") + "/es/Version_9.txt", "");
    LanguagePack again;
    ASSERT_TRUE(again.open("es", archive({{"es/local.xml", "again"}, {"es/Version_1.txt", ""}})));
    for (size_t n = 0; n < again.count(); ++n) ASSERT_TRUE(again.write(n));
    ASSERT_TRUE(again.commit());
    EXPECT_FALSE(fs::exists(packFile("Version_9.txt")));
    EXPECT_EQ(slurp(packFile("local.xml")), "again");
}

TEST_F(LanguagePackTest, UnsafeEntriesAreRefusedAndNothingIsWrittenOutsideThePack) {
    installOldPack();
    const auto before = storageTree();
    struct Case {
        const char* what;
        Item entry;
        // The default is 64 MiB, or 67,108,864 bytes, so cases that set no limit are not refused
        // for their size. The oversize case sets 4096 against an entry of 5000 bytes.
        uint64_t maxEntrySize = 64ull << 20;
    };
    // The filler entry is 8 MiB of zeros, well under the 64 MiB limit, so it has to be refused for
    // its compression and not for its size.
    const Case cases[] = {
        {"parent step", {"es/../../Options.xml", "pwned"}},
        {"parent step out of storage", {"../../../outside.txt", "pwned"}},
        {"absolute", {"/tmp/pb-pack-absolute.txt", "pwned"}},
        {"drive letter", {"C:/pwned.txt", "pwned"}},
        {"backslash", {"es\\..\\..\\Options.xml", "pwned"}},
        {"another language's folder", {"en/local.xml", "pwned"}},
        {"the languages folder itself", {"Options.xml", "pwned"}},
        {"symbolic link", {"es/link", "../../Options.xml", Item::Symlink}},
        {"device or pipe", {"es/fifo", "", Item::Fifo}},
        {"oversize", {"es/narration.mp3", std::string(5000, 'n')}, 4096},
        {"compressed far beyond real files", {"es/filler.xml", std::string(8u << 20, '\0')}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        LanguagePack::limits.maxEntrySize = c.maxEntrySize;
        LanguagePack pack;
        // The bad entry stands between a good file and the marker. open() still succeeds, since
        // entries are refused when written, and by then local.xml is already in staging and has to
        // be cleaned up.
        ASSERT_TRUE(pack.open("es", archive({{"es/local.xml", "new"}, c.entry, {"es/Version_1.txt", ""}})));
        ASSERT_TRUE(pack.write(0));
        EXPECT_FALSE(pack.write(1));
        EXPECT_NE(pack.error().find("refused entry"), std::string::npos) << pack.error();
        EXPECT_EQ(storageTree(), before) << "the staging folder is removed and nothing else written";
        EXPECT_EQ(slurp(storage / "Options.xml"), "<Options/>");
        EXPECT_EQ(slurp(packFile("local.xml")), "old");
        EXPECT_FALSE(fs::exists("/tmp/pb-pack-absolute.txt"));
    }
}

TEST_F(LanguagePackTest, AFailedWriteOrADamagedArchiveIsAFailure) {
    installOldPack();
    const auto before = storageTree();
    const auto good = archive({{"es/local.xml", std::string(3000, 'l')}, {"es/Version_1.txt", ""}});
    {
        SCOPED_TRACE("write failure");
        LanguagePack pack;
        ASSERT_TRUE(pack.open("es", good));
        // The count of 100 is far below the 3000 bytes of the first entry, so the failure falls
        // within that entry's write.
        pb::Files::failNextWriteAfter(100);
        EXPECT_FALSE(pack.write(0));
        EXPECT_NE(pack.error().find("could not write"), std::string::npos) << pack.error();
        EXPECT_EQ(storageTree(), before);
    }
    {
        SCOPED_TRACE("truncated");
        LanguagePack pack;
        // A zip keeps its directory at the end, so the first half of the bytes has none and the
        // archive cannot be opened.
        EXPECT_FALSE(pack.open("es", std::vector<uint8_t>(good.begin(), good.begin() + long(good.size() / 2))));
        EXPECT_FALSE(pack.error().empty());
        // Either outcome is accepted for empty input: open() fails, or it succeeds with nothing to
        // write.
        EXPECT_TRUE(!pack.open("es", {}) || pack.count() == 0) << "no bytes give no entries";
    }
    {
        SCOPED_TRACE("damaged entry data");
        auto damaged = good;
        // The first entry's data follows its 30-byte local header, its name and its extra field.
        const size_t start = 30 + size_t(damaged[26] | damaged[27] << 8) + size_t(damaged[28] | damaged[29] << 8);
        // XOR with a non-zero value changes each of the eight bytes. The headers and the directory
        // stay whole, so open() succeeds and the damage is found only when the entry is written.
        for (size_t i = start; i < start + 8; ++i) damaged[i] ^= 0x5A;
        LanguagePack pack;
        ASSERT_TRUE(pack.open("es", damaged)) << pack.error();
        EXPECT_FALSE(pack.write(0));
        EXPECT_FALSE(pack.error().empty());
        EXPECT_EQ(storageTree(), before);
    }
    {
        SCOPED_TRACE("no file of the pack");
        LanguagePack pack;
        // A folder entry alone can be written, but commit() needs at least one file. Otherwise an
        // empty folder would take the place of the installed pack.
        ASSERT_TRUE(pack.open("es", archive({{"es/", "", Item::Folder}})));
        ASSERT_TRUE(pack.write(0));
        EXPECT_FALSE(pack.commit());
        EXPECT_EQ(storageTree(), before);
    }
    EXPECT_EQ(slurp(packFile("local.xml")), "old");
}
