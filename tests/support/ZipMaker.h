// Builds ZIP archives for tests with libzip: names go in unchanged (libzip does not clean them), so
// archives can hold the unsafe entries a hostile pack would.
#pragma once
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <zip.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace pb::test {

struct ZipItem {
    std::string name;
    std::string content;
    enum Kind { File, Folder, Symlink, Fifo } kind = File;
};

/// Writes an archive of `items`, in that order, to `path`.
inline void makeZip(const std::filesystem::path& path, const std::vector<ZipItem>& items) {
    int err = 0;
    zip_t* za = zip_open(path.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &err);
    ASSERT_NE(za, nullptr) << err;
    for (auto& it : items) {
        zip_int64_t idx;
        if (it.kind == ZipItem::Folder) {
            idx = zip_dir_add(za, it.name.c_str(), ZIP_FL_ENC_UTF_8);
        } else {
            // libzip copies nothing: the buffer must live until zip_close, so let it own a copy.
            // An empty buffer is not freed by libzip, so none is made for empty content.
            void* copy = it.content.empty() ? nullptr : std::malloc(it.content.size());
            if (copy) std::memcpy(copy, it.content.data(), it.content.size());
            zip_source_t* src = zip_source_buffer(za, copy, it.content.size(), copy ? 1 : 0);
            ASSERT_NE(src, nullptr);
            idx = zip_file_add(za, it.name.c_str(), src, ZIP_FL_OVERWRITE);  // UTF-8 flag would refuse control characters
            if (idx < 0) zip_source_free(src);
        }
        ASSERT_GE(idx, 0) << "libzip refused to store '" << it.name << "': " << zip_strerror(za);
        if (it.kind == ZipItem::Symlink)
            zip_file_set_external_attributes(za, zip_uint64_t(idx), 0, ZIP_OPSYS_UNIX, (S_IFLNK | 0777u) << 16);
        if (it.kind == ZipItem::Fifo)
            zip_file_set_external_attributes(za, zip_uint64_t(idx), 0, ZIP_OPSYS_UNIX, (S_IFIFO | 0644u) << 16);
        if (it.kind == ZipItem::File)
            zip_file_set_external_attributes(za, zip_uint64_t(idx), 0, ZIP_OPSYS_UNIX, (S_IFREG | 0644u) << 16);
    }
    ASSERT_EQ(zip_close(za), 0);
}

inline std::string slurp(const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

inline std::vector<uint8_t> bytesOf(const std::filesystem::path& p) {
    auto s = slurp(p);
    return std::vector<uint8_t>(s.begin(), s.end());
}

}  // namespace pb::test
