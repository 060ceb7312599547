// ZIP reading and checked unpacking over libzip.
#include "platform/ZipReader.h"

#include <glib.h>
#include <sys/stat.h>
#include <zip.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <iterator>
#include <system_error>

#include "platform/Files.h"
#include "platform/Log.h"

namespace fs = std::filesystem;

namespace pb {
namespace {
// Opens a ZIP archive from disk or memory through libzip, lists its entries, and reads or unpacks
// them under size, count and ratio limits. Both open paths first drop the previous archive and end
// in finishOpen, which fills the entry table that later calls index into. Unpacking checks the
// declared facts of an entry, then where its path really lands on disk, then reads the data, and
// writes only at the end. The running total of written bytes is shared by unpack calls until the
// archive is closed, so the total cap covers the archive and not a single call.
std::string zipErrorText(int code) {
    zip_error_t e;
    zip_error_init_with_code(&e, code);
    std::string s = zip_error_strerror(&e);
    zip_error_fini(&e);
    return s;
}

/// A name made safe for a log line: control characters shown as '?', long names cut.
std::string printable(const std::string& name) {
    // Works byte by byte, so bytes of 0x80 and above pass unchanged. A 250-byte name comes out as
    // its first 200 bytes plus three dots.
    std::string out;
    for (unsigned char c : name) out += (c < 0x20 || c == 0x7F) ? '?' : char(c);
    if (out.size() > 200) out = out.substr(0, 200) + "...";
    return out;
}

// The length is passed explicitly, so a NUL inside the string makes it invalid instead of ending
// it. An empty string counts as valid.
bool isUtf8(const std::string& s) { return g_utf8_validate(s.data(), gssize(s.size()), nullptr); }

/// Whether `p` is `base` or lies under it, comparing whole components.
bool isInside(const fs::path& base, const fs::path& p) {
    // With base /a/b, /a/b/c is inside but /a/bc is not, since the component "bc" differs from
    // "b"; a plain string prefix test would accept both. A path equal to base also answers true,
    // so a caller that needs something strictly below it must test that itself. Links are not
    // resolved here: pass canonical paths.
    auto b = base.begin(), be = base.end();
    auto q = p.begin(), qe = p.end();
    for (; b != be; ++b, ++q) {
        if (b->empty() && std::next(b) == be) break;  // a trailing separator of base
        if (q == qe || *b != *q) return false;
    }
    return true;
}
}  // namespace

ZipReader::ZipReader(ZipLimits limits) : limits_(limits) {}

ZipReader::~ZipReader() { close(); }

// The archive goes before the bytes because an archive opened from memory still reads from that
// buffer. Resetting the written count gives the next archive a fresh total cap.
void ZipReader::close() {
    if (archive_) zip_discard(archive_);
    archive_ = nullptr;
    bytes_.clear();
    bytes_.shrink_to_fit();
    entries_.clear();
    written_ = 0;
    archiveSize_ = 0;
}

// Returns false with the error text set when libzip cannot open the file or its consistency check
// finds the headers in disagreement.
bool ZipReader::openFile(const std::string& path) {
    close();
    error_.clear();
    int err = 0;
    zip_t* za = zip_open(path.c_str(), ZIP_RDONLY | ZIP_CHECKCONS, &err);
    if (!za) {
        error_ = "cannot open '" + path + "': " + zipErrorText(err);
        trace("Zip: " + error_);
        return false;
    }
    std::error_code ec;
    archiveSize_ = fs::file_size(path, ec);
    // Zero stands for an unknown archive size; ratioProblem then relies on the entry's declared
    // compressed size alone.
    if (ec) archiveSize_ = 0;
    return finishOpen(za);
}

// Takes the archive by value and keeps it in the reader, because libzip is given a pointer to the
// data and makes no copy.
bool ZipReader::openBytes(std::vector<uint8_t> bytes) {
    close();
    error_.clear();
    bytes_ = std::move(bytes);
    archiveSize_ = bytes_.size();
    zip_error_t ze;
    zip_error_init(&ze);
    // The 0 tells libzip not to free the buffer; it belongs to the vector, which must stay
    // unchanged while the archive is open.
    zip_source_t* src = zip_source_buffer_create(bytes_.empty() ? nullptr : bytes_.data(), bytes_.size(), 0, &ze);
    if (!src) {
        error_ = std::string("cannot read archive bytes: ") + zip_error_strerror(&ze);
        zip_error_fini(&ze);
        trace("Zip: " + error_);
        bytes_.clear();
        return false;
    }
    zip_t* za = zip_open_from_source(src, ZIP_RDONLY | ZIP_CHECKCONS, &ze);
    if (!za) {
        error_ = std::string("not a readable ZIP archive: ") + zip_error_strerror(&ze);
        zip_error_fini(&ze);
        // A failed open leaves the source with the caller, so it is freed here. After a successful
        // open the archive owns it and discarding the archive releases it.
        zip_source_free(src);
        trace("Zip: " + error_);
        bytes_.clear();
        return false;
    }
    zip_error_fini(&ze);
    return finishOpen(za);
}

// Takes ownership of the handle: it is either stored in the reader or discarded. The count is
// checked before the table is reserved, so an archive with too many entries costs no memory for
// them.
bool ZipReader::finishOpen(zip_t* za) {
    zip_int64_t n = zip_get_num_entries(za, 0);
    if (n < 0 || uint64_t(n) > limits_.maxEntries) {
        error_ = "archive has " + std::to_string(n) + " entries, more than the cap of " +
                 std::to_string(limits_.maxEntries);
        trace("Zip: " + error_);
        // Discard before clearing the bytes, since the handle may still refer to them.
        zip_discard(za);
        bytes_.clear();
        return false;
    }
    archive_ = za;
    entries_.reserve(size_t(n));
    for (zip_int64_t i = 0; i < n; ++i) {
        ZipEntry e;
        e.index = size_t(i);
        zip_stat_t st;
        zip_stat_init(&st);
        // An entry whose details cannot be read is still added with default values, so position in
        // the table always equals libzip's index. read() and unpackEntry() rely on that. The valid
        // bits tell which fields libzip really filled in.
        if (zip_stat_index(za, zip_uint64_t(i), 0, &st) == 0) {
            if (st.valid & ZIP_STAT_SIZE) e.size = st.size;
            if (st.valid & ZIP_STAT_COMP_SIZE) e.compressedSize = st.comp_size;
            if (st.valid & ZIP_STAT_ENCRYPTION_METHOD) e.encrypted = st.encryption_method != ZIP_EM_NONE;
        }
        if (const char* raw = zip_get_name(za, zip_uint64_t(i), ZIP_FL_ENC_RAW)) e.rawName = raw;
        // The stored bytes are the name whenever they read as UTF-8; libzip would otherwise turn
        // bytes it takes for CP437, control characters among them, into other characters. Only
        // bytes that are not UTF-8 (an old archiver's CP437) take libzip's conversion.
        if (isUtf8(e.rawName)) {
            e.name = e.rawName;
        } else if (const char* guessed = zip_get_name(za, zip_uint64_t(i), ZIP_FL_ENC_GUESS)) {
            e.name = guessed;
        }
        // The trailing slash of the name alone decides what is a folder; the file attributes are
        // not consulted for it.
        e.isFolder = !e.name.empty() && e.name.back() == '/';
        zip_uint8_t opsys = 0;
        zip_uint32_t attr = 0;
        if (zip_file_get_external_attributes(za, zip_uint64_t(i), 0, &opsys, &attr) == 0 && opsys == ZIP_OPSYS_UNIX) {
            // Entries made on Unix keep the file mode in the upper 16 bits. Attributes 0xA1FF0000
            // give mode 0xA1FF, whose type bits 0xA000 mean a symbolic link. A type of 0 means
            // none was recorded, and such an entry is treated as ordinary.
            unsigned type = (attr >> 16) & S_IFMT;
            e.isSymlink = type == S_IFLNK;
            e.isSpecial = type != 0 && type != S_IFREG && type != S_IFDIR && type != S_IFLNK;
        }
        entries_.push_back(std::move(e));
    }
    return true;
}

// Matches the whole name exactly, including case and a folder's trailing slash. Of several entries
// with the same name the first one wins.
std::optional<size_t> ZipReader::find(const std::string& name) const {
    for (auto& e : entries_)
        if (e.name == name) return e.index;
    return std::nullopt;
}

// Applies the encryption, entry size and ratio limits, but neither the name rules nor the total
// cap, which belong to unpacking. Gives nothing and sets the error text on failure.
std::optional<std::vector<uint8_t>> ZipReader::read(size_t index) {
    if (!archive_ || index >= entries_.size()) {
        error_ = "no such entry";
        return std::nullopt;
    }
    const ZipEntry& e = entries_[index];
    if (e.isFolder) {
        error_ = "'" + printable(e.name) + "' is a folder";
        return std::nullopt;
    }
    if (e.encrypted) {
        error_ = "'" + printable(e.name) + "' is encrypted";
        return std::nullopt;
    }
    if (e.size > limits_.maxEntrySize) {
        error_ = "'" + printable(e.name) + "' is larger than the entry cap";
        return std::nullopt;
    }
    if (auto why = ratioProblem(e); !why.empty()) {
        error_ = "'" + printable(e.name) + "' is " + why;
        return std::nullopt;
    }
    zip_file_t* f = zip_fopen_index(archive_, index, 0);
    if (!f) {
        error_ = "cannot open '" + printable(e.name) + "': " + zip_strerror(archive_);
        return std::nullopt;
    }
    std::vector<uint8_t> out;
    // The declared size is already known to be within the entry cap, which bounds this
    // reservation.
    out.reserve(size_t(e.size));
    uint8_t buf[64 * 1024];
    bool failed = false;
    for (;;) {
        zip_int64_t got = zip_fread(f, buf, sizeof buf);
        if (got < 0) {
            error_ = "damaged entry '" + printable(e.name) + "': " + zip_file_strerror(f);
            failed = true;
            break;
        }
        if (got == 0) break;
        out.insert(out.end(), buf, buf + got);
        // Tested after each chunk, so data that outgrows its declaration is stopped at most one 64
        // KiB buffer past the limit instead of being unpacked to its end.
        if (out.size() > limits_.maxEntrySize || out.size() > e.size) {
            error_ = "'" + printable(e.name) + "' holds more than it declares";
            failed = true;
            break;
        }
    }
    zip_fclose(f);
    if (!failed && out.size() != e.size) {
        error_ = "'" + printable(e.name) + "' holds less than it declares";
        failed = true;
    }
    if (failed) return std::nullopt;
    return out;
}

// Returns an empty string for an acceptable name, otherwise the first problem found. "docs/a.txt"
// and "docs/" pass; "C:x", "a/../b" and "a//b" do not.
std::string ZipReader::nameProblem(const std::string& name) {
    if (name.empty()) return "empty name";
    if (name.front() == '/') return "absolute path";
    if (name.size() >= 2 && std::isalpha(static_cast<unsigned char>(name[0])) && name[1] == ':')
        return "drive letter";
    if (name.find(':') != std::string::npos) return "colon in name";
    if (name.find('\\') != std::string::npos) return "backslash in name";
    for (unsigned char c : name)
        if (c < 0x20 || c == 0x7F) return "control character in name";
    std::string rest = name;
    // Only one slash is removed, so "a//" still fails, with an empty component.
    if (rest.back() == '/') rest.pop_back();  // a folder entry
    if (rest.empty()) return "empty name";
    size_t pos = 0;
    for (;;) {
        size_t slash = rest.find('/', pos);
        std::string part = rest.substr(pos, slash == std::string::npos ? std::string::npos : slash - pos);
        if (part.empty()) return "empty path component";
        if (part == "..") return "'..' component";
        if (part == ".") return "'.' component";
        if (slash == std::string::npos) break;
        pos = slash + 1;
    }
    return {};
}

std::string ZipReader::ratioProblem(const ZipEntry& e) const {
    if (e.isFolder || e.size <= limits_.ratioFreeSize) return {};
    // The declared compressed size cannot be trusted beyond the archive that holds it.
    uint64_t compressed = std::max<uint64_t>(1, archiveSize_ ? std::min(e.compressedSize, archiveSize_) : e.compressedSize);
    if (double(e.size) <= double(limits_.maxCompressionRatio) * double(compressed)) return {};
    return "compressed beyond the ratio limit (" + std::to_string(e.size) + " bytes from " +
           std::to_string(e.compressedSize) + ", more than " + std::to_string(limits_.maxCompressionRatio) + " to 1)";
}

// Decides from the entry table alone, without touching the disk or the data. An empty result means
// nothing was found against the entry.
std::string ZipReader::refusalReason(const ZipEntry& e, const std::string& requiredPrefix) const {
    if (auto p = nameProblem(e.name); !p.empty()) return p;
    // When the name was converted from another encoding, the stored bytes must pass the same rules
    // as the converted text.
    if (e.rawName != e.name)
        if (auto p = nameProblem(e.rawName); !p.empty()) return p;
    if (e.isSymlink) return "symbolic link";
    if (e.isSpecial) return "not a regular file";
    if (e.encrypted) return "encrypted";
    if (!requiredPrefix.empty() && e.name.compare(0, requiredPrefix.size(), requiredPrefix) != 0)
        return "outside '" + printable(requiredPrefix) + "'";
    if (!e.isFolder) {
        if (e.size > limits_.maxEntrySize)
            return "larger than the entry cap (" + std::to_string(e.size) + " > " + std::to_string(limits_.maxEntrySize) +
                   " bytes)";
        // Compares what earlier entries have written plus this entry's declared size, so an entry
        // that would cross the cap is refused before it is unpacked.
        if (written_ + e.size > limits_.maxTotalSize)
            return "past the total cap of " + std::to_string(limits_.maxTotalSize) + " bytes";
        if (auto why = ratioProblem(e); !why.empty()) return why;
    }
    return {};
}

// Refused means a rule turned the entry down; Failed means the disk or the data did, and only that
// helper also records the reason as the reader's error.
ZipReader::EntryResult ZipReader::unpackEntry(size_t index, const std::string& destFolder,
                                              const std::string& requiredPrefix) {
    EntryResult r;
    if (!archive_ || index >= entries_.size()) {
        r.reason = "no such entry";
        return r;
    }
    const ZipEntry e = entries_[index];
    auto refuse = [&](std::string why) {
        r.outcome = Outcome::Refused;
        r.reason = std::move(why);
        trace("Zip: refused entry '" + printable(e.name) + "': " + r.reason);
        return r;
    };
    auto fail = [&](std::string why) {
        r.outcome = Outcome::Failed;
        r.reason = std::move(why);
        error_ = r.reason;
        trace("Zip: could not unpack '" + printable(e.name) + "': " + r.reason);
        return r;
    };
    // Runs before any folder is created, so an entry refused here leaves the disk untouched. It
    // also guarantees a non-empty name for the code below.
    if (auto why = refusalReason(e, requiredPrefix); !why.empty()) return refuse(why);

    std::error_code ec;
    fs::create_directories(destFolder, ec);
    fs::path base = fs::canonical(destFolder, ec);
    if (ec) return fail("destination folder unusable: " + ec.message());
    std::string rel = e.name;
    // With the slash left on, the link test below would follow a link instead of seeing it.
    if (rel.back() == '/') rel.pop_back();
    fs::path target = base / fs::path(rel);
    // Links already in the destination (or the target itself being one) must not lead out.
    if (fs::is_symlink(target, ec)) return refuse("target path is a link");
    // Resolves the links in the part of the path that already exists and keeps the rest as
    // written, so it works for targets not made yet. A link "docs" leading elsewhere makes
    // "docs/a.txt" resolve outside base.
    fs::path resolved = fs::weakly_canonical(target, ec);
    if (ec || !isInside(base, resolved) || resolved == base) return refuse("target path outside the destination");

    if (e.isFolder) {
        fs::create_directories(target, ec);
        if (ec || !fs::is_directory(target, ec)) return fail("cannot make the folder");
        // The folder exists now, so its full real path can be resolved and compared once more.
        if (!isInside(base, fs::canonical(target, ec)) || ec) return refuse("target path outside the destination");
        r.outcome = Outcome::Folder;
        return r;
    }
    fs::create_directories(target.parent_path(), ec);
    if (ec) return fail("cannot make its folder: " + ec.message());
    fs::path parent = fs::canonical(target.parent_path(), ec);
    if (ec || !isInside(base, parent)) return refuse("target path outside the destination");

    // The whole entry is read and its size confirmed before writing, so a damaged one leaves no
    // partial file, though its parent folder may already have been made.
    auto data = read(index);
    if (!data) return fail(error_);
    if (written_ + data->size() > limits_.maxTotalSize)
        return refuse("past the total cap of " + std::to_string(limits_.maxTotalSize) + " bytes");
    // Writes through the resolved parent that was just checked, not through the path as the
    // archive spelled it.
    if (!Files::writeFileAtomic((parent / target.filename()).string(), data->data(), data->size()))
        return fail("write failed");
    // Counted only after a successful write, so refused and failed entries use up none of the
    // total cap.
    written_ += data->size();
    r.outcome = Outcome::Written;
    r.bytes = data->size();
    return r;
}

// Goes through the entries in archive order and carries on after a refusal or failure, so one bad
// entry does not stop the others. The caller must look at both lists to know whether everything
// was unpacked.
ZipUnpackReport ZipReader::unpackAll(const std::string& destFolder, const std::string& requiredPrefix) {
    ZipUnpackReport report;
    if (!archive_) {
        report.failed.push_back({"", "no archive open"});
        return report;
    }
    for (size_t i = 0; i < entries_.size(); ++i) {
        auto r = unpackEntry(i, destFolder, requiredPrefix);
        switch (r.outcome) {
            case Outcome::Written:
                ++report.filesWritten;
                report.bytesWritten += r.bytes;
                break;
            case Outcome::Folder: ++report.foldersMade; break;
            case Outcome::Refused: report.refused.push_back({entries_[i].name, r.reason}); break;
            case Outcome::Failed: report.failed.push_back({entries_[i].name, r.reason}); break;
        }
    }
    trace("Zip: unpacked " + std::to_string(report.filesWritten) + " files and " +
          std::to_string(report.foldersMade) + " folders; refused " + std::to_string(report.refused.size()) +
          ", failed " + std::to_string(report.failed.size()));
    return report;
}

}  // namespace pb
