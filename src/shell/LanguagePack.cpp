// A language pack's archive written entry by entry into a staging folder, then moved into place.
#include "shell/LanguagePack.h"

#include <filesystem>
#include <system_error>

#include "platform/Files.h"

namespace fs = std::filesystem;

// An install runs as open, then write for the positions below count, then commit or abort. open
// sorts the archive's indices into order_, and write and isFolder take positions in that list, not
// archive indices. Files gather beneath the staging folder, and commit swaps whole folders by
// renaming, so the installed pack is not touched while entries are being written. fail records the
// reason and drops the staging folder.
pb::ZipLimits LanguagePack::limits;

namespace {
// An empty string stands for a path that could not be resolved; write tests for it before it
// unpacks.
std::string storagePath(const std::string& relative) {
    return pb::Files::resolve(pb::Files::Root::Storage, relative).value_or(std::string());
}
std::string asideOf(const std::string& code) { return "languages/.replaced-" + code; }
}  // namespace

bool LanguagePack::isValidCode(const std::string& code) {
    if (code.empty() || code.size() > 16) return false;
    // The bytes are read unsigned, so those of a non-ASCII letter (0x80 and up) fall outside the
    // ranges and the code is rejected.
    for (unsigned char c : code)
        if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' || c == '_'))
            return false;
    return true;
}

std::string LanguagePack::folderOf(const std::string& code) { return "languages/" + code; }
std::string LanguagePack::stagingOf(const std::string& code) { return "languages/.unpacking-" + code; }

LanguagePack::LanguagePack() = default;
LanguagePack::~LanguagePack() = default;

// Returns false so that callers can hand its result straight back. code_ stays empty until open
// accepts a code, so no folder is removed for a rejected one.
bool LanguagePack::fail(const std::string& why) {
    error_ = why;
    if (!code_.empty()) pb::Files::remove(stagingOf(code_));
    return false;
}

bool LanguagePack::open(const std::string& code, std::vector<uint8_t> bytes) {
    error_.clear();
    order_.clear();
    code_.clear();
    if (!isValidCode(code)) {
        error_ = "'" + code + "' is not a language code";
        return false;
    }
    code_ = code;
    // Whatever an earlier install left half-done goes first.
    pb::Files::remove(stagingOf(code));
    pb::Files::remove(asideOf(code));
    zip_.setLimits(limits);
    if (!zip_.openBytes(std::move(bytes))) return fail(zip_.error());
    // For "fr", "fr/Version_3.txt" is a marker, but "fr/Version_3/a.txt" is not, because of the
    // slash after the prefix.
    const std::string markerStart = code + "/Version_";
    std::vector<size_t> markers;
    for (const auto& e : zip_.entries()) {
        const bool marker = e.name.compare(0, markerStart.size(), markerStart) == 0 && e.name.size() > 4 &&
                            e.name.compare(e.name.size() - 4, 4, ".txt") == 0 &&
                            e.name.find('/', markerStart.size()) == std::string::npos;
        (marker ? markers : order_).push_back(e.index);
    }
    // If entry 0 is the marker and 1 and 2 are pictures, order_ becomes 1, 2, 0.
    order_.insert(order_.end(), markers.begin(), markers.end());
    return true;
}

bool LanguagePack::isFolder(size_t n) const { return zip_.entries().at(order_.at(n)).isFolder; }

bool LanguagePack::write(size_t n) {
    if (n >= order_.size()) return fail("no entry " + std::to_string(n));
    const pb::ZipEntry& e = zip_.entries()[order_[n]];
    if (e.isFolder) return true;  // folders come with the files in them
    const std::string staging = storagePath(stagingOf(code_));
    if (staging.empty()) return fail("no staging folder");
    auto r = zip_.unpackEntry(e.index, staging, code_ + "/");
    if (r.outcome == pb::ZipReader::Outcome::Written) return true;
    std::string name;
    // Control bytes in the name become '?', so a line break in it cannot split the error message.
    for (unsigned char c : e.name) name += (c < 0x20 || c == 0x7F) ? '?' : char(c);
    return fail((r.outcome == pb::ZipReader::Outcome::Refused ? "refused entry '" : "could not write '") + name +
                "': " + r.reason);
}

bool LanguagePack::commit() {
    std::error_code ec;
    // Entries keep their "<code>/" prefix beneath the staging folder, so the pack "fr" lies in
    // "languages/.unpacking-fr/fr".
    const fs::path written = fs::path(storagePath(stagingOf(code_))) / code_;
    const fs::path target = storagePath(folderOf(code_));
    const fs::path aside = storagePath(asideOf(code_));
    if (!fs::is_directory(written, ec)) return fail("the archive holds no file of '" + code_ + "'");
    const bool hadPack = fs::exists(target, ec);
    if (hadPack) {
        fs::rename(target, aside, ec);
        if (ec) return fail("cannot move the old pack aside: " + ec.message());
    }
    // A failure here is not tested by itself: without the parent folder the rename below fails and
    // reports it.
    fs::create_directories(target.parent_path(), ec);
    fs::rename(written, target, ec);
    if (ec) {
        // The message is saved first because the rename that puts the old pack back overwrites ec.
        const std::string why = ec.message();
        if (hadPack) fs::rename(aside, target, ec);
        return fail("cannot move the new pack in: " + why);
    }
    pb::Files::remove(asideOf(code_));
    pb::Files::remove(stagingOf(code_));
    zip_.close();
    return true;
}

void LanguagePack::abort() {
    if (!code_.empty()) pb::Files::remove(stagingOf(code_));
    zip_.close();
}
