// The install of one downloaded language pack into app storage, one archive entry at a time: into
// a folder of its own that replaces the pack's folder only once every entry is written, with the
// version marker written last, so a pack cut short is never taken as current.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/ZipReader.h"

class LanguagePack {
public:
    /// Whether `code` may name a language folder: 1 to 16 ASCII letters, digits, '-' or '_'.
    /// Anything else ("..", "a/b", "") never becomes part of a storage path.
    static bool isValidCode(const std::string& code);
    /// The pack's folder in app storage, "languages/<code>".
    static std::string folderOf(const std::string& code);
    /// The folder an install writes into before it takes the pack's place,
    /// "languages/.unpacking-<code>" (no language code starts with a dot).
    static std::string stagingOf(const std::string& code);

    LanguagePack();
    ~LanguagePack();

    /// Reads the downloaded bytes as the archive of the pack of `code` and empties the staging
    /// folder. False (with error()) for an invalid code or bytes that are not a readable ZIP.
    bool open(const std::string& code, std::vector<uint8_t> bytes);
    /// Entries of the archive, folders included.
    size_t count() const { return order_.size(); }
    /// Archive index of the entry handled `n`-th: archive order, with the version markers
    /// ("<code>/Version_<n>.txt") moved to the end.
    size_t entryAt(size_t n) const { return order_.at(n); }
    bool isFolder(size_t n) const;
    /// Writes the `n`-th entry into the staging folder (a folder entry writes nothing). False
    /// (with error(), the staging folder removed) when the entry is refused as unsafe (a name
    /// that climbs out, is absolute, has a drive letter or backslash, lies outside "<code>/", a
    /// link, too large, compressed beyond the ratio limit) or cannot be read or written.
    bool write(size_t n);
    /// Puts the written pack in the place of the old one: the old folder is moved aside, the new
    /// one moved in, the old one deleted. False (with error()) when a move fails; the old pack is
    /// then put back where it can be.
    bool commit();
    /// Removes the staging folder and closes the archive; the installed pack is untouched.
    void abort();

    const std::string& error() const { return error_; }

    /// Archive limits of every pack (tests lower them).
    static pb::ZipLimits limits;

private:
    bool fail(const std::string& why);

    std::string code_;
    pb::ZipReader zip_;
    std::vector<size_t> order_;
    std::string error_;
};
