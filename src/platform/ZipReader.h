// ZIP archives over libzip: open from a file or from bytes (a downloaded language pack), list the
// entries, read one, and unpack into a folder.
//
// Entry names come from the archive as they are, so every name is checked before anything is
// written. An entry is refused (skipped with a trace line, never written) when its name is empty,
// absolute ("/x"), has a drive or other colon ("C:/x"), a backslash, a control character, or an
// empty, "." or ".." component; when it is a symbolic link or another non-regular file (Unix
// mode in the external attributes); when it is encrypted; when it is larger than the entry cap,
// or would take the bytes written past the total cap; when it is compressed far beyond what real
// files compress to (the ratio limit); when it lies outside a required prefix;
// and, last, when its target path, with every link in the existing folders resolved, is not
// inside the destination folder. Good entries are written through a temporary file renamed over
// the target (Files::writeFileAtomic); missing folders are created.
#pragma once
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

struct zip;

namespace pb {

struct ZipLimits {
    /// Largest uncompressed entry that is read or written.
    uint64_t maxEntrySize = 64ull << 20;
    /// Largest sum of bytes one reader writes while unpacking (over all its unpack calls).
    uint64_t maxTotalSize = 512ull << 20;
    /// Archives with more entries are not opened.
    uint64_t maxEntries = 20000;
    /// Largest uncompressed-to-compressed size ratio of an entry above ratioFreeSize. Texts in
    /// real packs shrink about 5 to 1 and pictures and sounds hardly at all; deflate reaches about
    /// 1000 to 1 only on filler, which is what an archive built to fill the disk holds.
    uint64_t maxCompressionRatio = 100;
    /// Entries up to this size are not held to the ratio: small files of repeated bytes are real.
    uint64_t ratioFreeSize = 64ull << 10;
};

struct ZipEntry {
    size_t index = 0;
    std::string name;       // the stored bytes when they are UTF-8, else libzip's reading of them as CP437
    std::string rawName;    // the bytes stored in the archive; checked as well
    uint64_t size = 0;      // uncompressed, as declared
    uint64_t compressedSize = 0;
    bool isFolder = false;  // name ends with "/"
    bool isSymlink = false;
    bool isSpecial = false; // a device, pipe or socket by its Unix mode
    bool encrypted = false;
};

struct ZipRefusal {
    std::string name;
    std::string reason;
};

struct ZipUnpackReport {
    size_t filesWritten = 0;
    size_t foldersMade = 0;
    uint64_t bytesWritten = 0;
    std::vector<ZipRefusal> refused;      // unsafe or too large: never written
    std::vector<ZipRefusal> failed;       // safe, but reading or writing failed
    bool ok() const { return refused.empty() && failed.empty(); }
};

class ZipReader {
public:
    enum class Outcome { Written, Folder, Refused, Failed };
    struct EntryResult {
        Outcome outcome = Outcome::Failed;
        std::string reason;  // for Refused and Failed
        uint64_t bytes = 0;
    };

    explicit ZipReader(ZipLimits limits = {});
    ~ZipReader();
    ZipReader(const ZipReader&) = delete;
    ZipReader& operator=(const ZipReader&) = delete;

    /// Opens an archive file; false (with error()) when it is missing or not a ZIP archive.
    bool openFile(const std::string& path);
    /// Opens an archive held in memory; the reader keeps its own copy of the bytes.
    bool openBytes(std::vector<uint8_t> bytes);
    void close();
    bool isOpen() const { return archive_ != nullptr; }
    /// Why the last open, read or unpack failed.
    const std::string& error() const { return error_; }

    const ZipLimits& limits() const { return limits_; }
    void setLimits(const ZipLimits& limits) { limits_ = limits; }

    size_t entryCount() const { return entries_.size(); }
    const std::vector<ZipEntry>& entries() const { return entries_; }
    /// Index of the entry of that exact name.
    std::optional<size_t> find(const std::string& name) const;

    /// Content of a file entry, at most maxEntrySize bytes; nothing (with error()) for a folder,
    /// an encrypted, oversized or damaged entry.
    std::optional<std::vector<uint8_t>> read(size_t index);

    /// Why an entry name may not be written (empty when it is safe); the checks on the name only.
    static std::string nameProblem(const std::string& name);
    /// Every check that needs no destination: name, type, size caps, prefix. Empty when safe.
    std::string refusalReason(const ZipEntry& entry, const std::string& requiredPrefix = {}) const;

    /// Unpacks one entry under `destFolder` (an absolute or working-folder path, created when
    /// missing). With a prefix, only names starting with it are accepted. Refusals and failures
    /// are traced.
    EntryResult unpackEntry(size_t index, const std::string& destFolder, const std::string& requiredPrefix = {});
    /// Unpacks every entry in archive order.
    ZipUnpackReport unpackAll(const std::string& destFolder, const std::string& requiredPrefix = {});
    /// Bytes written by this reader so far (counted against maxTotalSize).
    uint64_t bytesWritten() const { return written_; }

private:
    bool finishOpen(struct zip* archive);
    /// Why an entry's sizes are out of proportion (empty when they are not).
    std::string ratioProblem(const ZipEntry& entry) const;

    ZipLimits limits_;
    struct zip* archive_ = nullptr;
    std::vector<uint8_t> bytes_;
    std::vector<ZipEntry> entries_;
    std::string error_;
    uint64_t written_ = 0;
    uint64_t archiveSize_ = 0;  // bytes of the open archive: no entry's compressed data is larger
};

}  // namespace pb
