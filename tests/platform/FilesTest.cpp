// Rooted file access: paths made from data stay inside their root, atomic writes that fail keep
// the old file, the storage root follows its environment variable, listing and removing.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include "platform/Files.h"
#include "platform/Log.h"

namespace fs = std::filesystem;
using pb::Files;
using Root = pb::Files::Root;

namespace {

// Reads through the standard library and not through Files, so a check does not rest on the code
// it tests. A missing file reads as an empty string, so a match with non-empty text also proves
// that the file exists.
std::string slurp(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Makes missing parent folders first. The stream is a temporary that closes at the end of its
// statement, so the content is complete on disk when this returns.
void put(const fs::path& p, const std::string& content) {
    fs::create_directories(p.parent_path());
    std::ofstream(p, std::ios::binary) << content;
}

/// Every file and folder under `root`, as relative paths.
std::set<std::string> tree(const fs::path& root) {
    // A set makes the result independent of the order in which the directory is walked. Empty
    // folders are listed too, so a stray folder or a leftover temporary breaks an exact
    // comparison.
    std::set<std::string> out;
    for (auto& e : fs::recursive_directory_iterator(root)) out.insert(fs::relative(e.path(), root).string());
    return out;
}

// Builds a small tree with both roots inside it and a file with known text at each level above
// them, then points Files at the roots. A path that escapes by one or two levels meets a watched
// file, not something else on the machine.
class FilesTest : public ::testing::Test {
protected:
    void SetUp() override {
        char tmpl[] = "/tmp/pb-files-test-XXXXXX";
        ASSERT_NE(mkdtemp(tmpl), nullptr);
        root_ = tmpl;
        // Both roots sit two levels down, so "../" and "../../" land in folders that are watched.
        storage_ = root_ / "outer" / "storage";
        app_ = root_ / "outer" / "app";
        fs::create_directories(storage_);
        fs::create_directories(app_);
        put(root_ / "outer" / "secret.txt", "outside storage");
        put(root_ / "top.txt", "outside everything");
        Files::setStorageFolder(storage_.string());
        Files::setAppFolder(app_.string());
        pb::setTraceQuiet(true);
        pb::setTraceHook([this](const std::string& l) { log_.push_back(l); });
    }
    void TearDown() override {
        pb::setTraceHook(nullptr);
        pb::setTraceQuiet(false);
        // Disarms a write failure that a test set up but did not use, for example after an early
        // exit, so it cannot hit the first write of the next test.
        Files::failNextWriteAfter(-1);
        Files::setStorageFolder("");
        Files::setAppFolder("");
        std::error_code ec;
        fs::remove_all(root_, ec);
    }
    fs::path root_, storage_, app_;
    std::vector<std::string> log_;
};

}  // namespace

TEST_F(FilesTest, PathsMadeFromDataNeverLeaveTheirRoot) {
    // The climbing paths leave at different depths: "a/../../secret.txt" enters a, returns to the
    // root and then goes one above it. Backslash forms must not get through either. The last entry
    // needs its explicit length of 24, since a plain literal would stop at the zero byte and
    // become the harmless "ok.txt".
    const std::string bad[] = {
        "../secret.txt",
        "../../top.txt",
        "a/../../secret.txt",
        "a/b/../../../secret.txt",
        "./../secret.txt",
        "..",
        "../",
        "/etc/passwd",
        (root_ / "top.txt").string(),
        "a\\..\\..\\secret.txt",
        "..\\secret.txt",
        std::string("ok.txt\0/../../secret.txt", 24),
    };
    for (const std::string& path : bad) {
        SCOPED_TRACE("'" + path + "'");
        for (Root r : {Root::App, Root::Storage}) {
            EXPECT_FALSE(Files::resolve(r, path));
            EXPECT_FALSE(Files::exists(r, path));
            EXPECT_FALSE(Files::readText(r, path));
            EXPECT_TRUE(Files::list(r, path).empty());
        }
        // The writing calls take no root; they act on storage alone, so they need only one check
        // for each path.
        EXPECT_FALSE(Files::writeText(path, "escaped"));
        EXPECT_FALSE(Files::writeBytes(path, {'e'}));
        EXPECT_FALSE(Files::makeFolder(path));
        EXPECT_FALSE(Files::remove(path));
    }
    // Nothing was written, made or removed outside the roots, nor inside them.
    EXPECT_EQ(tree(root_), (std::set<std::string>{"outer", "outer/app", "outer/storage", "outer/secret.txt", "top.txt"}));
    // The tree comparison sees names only, so the contents are checked separately for an overwrite
    // in place.
    EXPECT_EQ(slurp(root_ / "outer" / "secret.txt"), "outside storage");
    EXPECT_EQ(slurp(root_ / "top.txt"), "outside everything");
    // A write that refused its absolute path too late could already have left a temporary file
    // beside the target.
    EXPECT_FALSE(fs::exists("/etc/passwd.tmp"));

    // Paths that climb but stay inside are fine, and land where they say.
    struct Good {
        const char* path;
        const char* lands;
    } good[] = {{"a.txt", "a.txt"}, {"a/b/c.txt", "a/b/c.txt"}, {"a/../b.txt", "b.txt"}, {"./a/./d.txt", "a/d.txt"}};
    for (const Good& g : good) {
        SCOPED_TRACE(g.path);
        auto p = Files::resolve(Root::Storage, g.path);
        ASSERT_TRUE(p);
        EXPECT_EQ(fs::path(*p), storage_ / g.lands);
        // The text written is the place where the file should land, so finding "b.txt" in
        // storage/b.txt shows that "a/../b.txt" arrived there. The app root is only checked
        // through resolve, because nothing can be written to it.
        EXPECT_TRUE(Files::writeText(g.path, g.lands));
        EXPECT_EQ(slurp(storage_ / g.lands), g.lands);
        EXPECT_EQ(fs::path(*Files::resolve(Root::App, g.path)), app_ / g.lands);
    }
}

TEST_F(FilesTest, StorageRootItselfIsNeverRemoved) {
    put(storage_ / "saved.txt", "keep me");
    // Each of these names the root itself: "a/b/../.." goes two down and two up. None climbs above
    // the root, so a check for escaping paths alone would let them through and the whole storage
    // folder would be deleted.
    for (const char* path : {"", ".", "./", "a/..", "a/../", "a/b/../..", "./."}) {
        SCOPED_TRACE(std::string("'") + path + "'");
        EXPECT_FALSE(Files::remove(path));
        EXPECT_EQ(slurp(storage_ / "saved.txt"), "keep me");
    }
}

TEST_F(FilesTest, FailedAtomicWriteLeavesTheOldFileWhole) {
    ASSERT_TRUE(Files::writeText("options/Options.xml", "<old/>"));
    // The new text has 17 bytes and the old one 6. The failures come before the first byte, within
    // the length of the old text, and beyond it but before the end; a write straight into the file
    // would damage the old text in each case.
    for (long after : {0L, 3L, 11L}) {
        SCOPED_TRACE(after);
        // Cleared on each pass so that the count below belongs to this one failure.
        log_.clear();
        Files::failNextWriteAfter(after);
        EXPECT_FALSE(Files::writeText("options/Options.xml", "<new and longer/>"));
        EXPECT_EQ(slurp(storage_ / "options/Options.xml"), "<old/>");
        EXPECT_EQ(tree(storage_), (std::set<std::string>{"options", "options/Options.xml"})) << "no temporary left";
        EXPECT_EQ(log_.size(), 1u) << "the failure is logged";
    }
    // The hook fails one write only.
    EXPECT_TRUE(Files::writeText("options/Options.xml", "<new/>"));
    EXPECT_EQ(slurp(storage_ / "options/Options.xml"), "<new/>");

    // A failed first save leaves no file at all rather than a partial one.
    Files::failNextWriteAfter(2);
    EXPECT_FALSE(Files::writeBytes("pictures/p1.png", {1, 2, 3, 4, 5}));
    EXPECT_FALSE(Files::exists(Root::Storage, "pictures/p1.png"));
    // Holds whether the folder was made before the failure or not, since listing a missing folder
    // is empty as well.
    EXPECT_TRUE(Files::list(Root::Storage, "pictures").empty());

    // Bytes are written exactly, zeros included.
    const std::vector<uint8_t> bytes = {0, 255, 0, 10, 13, 0};
    // Zero, line feed and carriage return are the bytes that string handling or newline conversion
    // would cut short or change.
    ASSERT_TRUE(Files::writeBytes("pictures/p1.png", bytes));
    EXPECT_EQ(Files::readBytes(Root::Storage, "pictures/p1.png"), bytes);
}

TEST_F(FilesTest, StorageRootFollowsItsEnvironmentVariable) {
    const char* before = getenv("PB_STORAGE_DIR");
    // Copied at once, because the setenv below may invalidate the pointer that getenv returned.
    // Afterwards the pointer is only compared with null, which tells an unset variable from an
    // empty one.
    std::string saved = before ? before : "";
    fs::path fromEnv = root_ / "env" / "storage";  // missing: made on first use
    setenv("PB_STORAGE_DIR", fromEnv.c_str(), 1);
    // Gives up the explicit folder from SetUp, which would otherwise win over the variable.
    Files::setStorageFolder("");
    EXPECT_EQ(fs::path(Files::storageFolder()), fromEnv);
    EXPECT_TRUE(fs::is_directory(fromEnv));
    EXPECT_TRUE(Files::writeText("Options.xml", "<env/>"));
    EXPECT_EQ(slurp(fromEnv / "Options.xml"), "<env/>");
    EXPECT_FALSE(fs::exists(storage_ / "Options.xml"));

    // An explicit folder wins over the variable.
    Files::setStorageFolder(storage_.string());
    EXPECT_EQ(fs::path(Files::storageFolder()), storage_);
    EXPECT_FALSE(Files::exists(Root::Storage, "Options.xml"));

    if (before) setenv("PB_STORAGE_DIR", saved.c_str(), 1);
    else unsetenv("PB_STORAGE_DIR");
}

TEST_F(FilesTest, ListExistsReadAndRemove) {
    put(storage_ / "book/b.txt", "b");
    put(storage_ / "book/a.txt", "a");
    put(storage_ / "book/pages/1.png", "png");
    put(app_ / "en/local.xml", "<Local/>");

    // Names come back sorted, though b.txt was made first, with files and folders mixed. Only
    // direct children appear: "pages" is listed, but not the picture inside it.
    EXPECT_EQ(Files::list(Root::Storage, "book"), (std::vector<std::string>{"a.txt", "b.txt", "pages"}));
    EXPECT_TRUE(Files::list(Root::Storage, "missing").empty());
    EXPECT_TRUE(Files::list(Root::Storage, "book/a.txt").empty()) << "a file lists nothing";
    EXPECT_EQ(Files::list(Root::App, ""), (std::vector<std::string>{"en"}));

    EXPECT_TRUE(Files::exists(Root::Storage, "book/a.txt"));
    EXPECT_TRUE(Files::exists(Root::Storage, "book/pages"));
    EXPECT_TRUE(Files::isFolder(Root::Storage, "book/pages"));
    EXPECT_FALSE(Files::isFolder(Root::Storage, "book/a.txt"));
    EXPECT_FALSE(Files::exists(Root::Storage, "book/c.txt"));
    EXPECT_FALSE(Files::exists(Root::App, "book/a.txt")) << "the roots are apart";
    EXPECT_EQ(Files::readText(Root::App, "en/local.xml"), "<Local/>");
    EXPECT_EQ(Files::readText(Root::Storage, "book/b.txt"), "b");
    EXPECT_FALSE(Files::readText(Root::Storage, "book/c.txt"));
    EXPECT_FALSE(Files::readText(Root::Storage, "book/pages")) << "a folder is not a file to read";

    // The parent "drawings" does not exist yet and is made along the way.
    EXPECT_TRUE(Files::makeFolder("drawings/2024"));
    EXPECT_TRUE(Files::isFolder(Root::Storage, "drawings/2024"));

    EXPECT_TRUE(Files::remove("book/a.txt"));
    EXPECT_FALSE(Files::exists(Root::Storage, "book/a.txt"));
    EXPECT_FALSE(Files::remove("book/a.txt")) << "nothing left to remove";
    // The folder still holds b.txt and pages/1.png, so removing a folder takes its whole content
    // with it.
    EXPECT_TRUE(Files::remove("book"));
    EXPECT_FALSE(Files::exists(Root::Storage, "book/pages/1.png"));
    EXPECT_EQ(tree(storage_), (std::set<std::string>{"drawings", "drawings/2024"}));
}
