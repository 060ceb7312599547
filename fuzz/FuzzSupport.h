// What every fuzz target shares: a scratch folder of its own and a quiet log.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>

namespace fuzz {

/// A folder made once per process under the temporary folder, with app and storage roots
/// pointed into it; log lines are kept off the console (a run makes millions of them).
const std::string& scratch();
/// Writes `size` bytes to `path` (folders made as needed).
void writeFile(const std::string& path, const uint8_t* data, size_t size);
void writeFile(const std::string& path, const std::string& text);
/// Removes everything inside `folder` and leaves the folder.
void emptyFolder(const std::string& folder);

}  // namespace fuzz
