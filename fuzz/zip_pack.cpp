// Fuzz target: a downloaded language pack, opened from memory and unpacked into a folder.
#include <string>
#include <vector>

#include "FuzzSupport.h"
#include "platform/ZipReader.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string dest = fuzz::scratch() + "/storage/languages";
    pb::ZipLimits limits;
    limits.maxTotalSize = 8u << 20;  // the caps' logic is the same; the disk of a long run is spared
    pb::ZipReader zip(limits);
    if (zip.openBytes(std::vector<uint8_t>(data, data + size))) {
        for (size_t i = 0; i < zip.entryCount() && i < 64; ++i) (void)zip.read(i);
        (void)zip.unpackAll(dest, "es/");
    }
    fuzz::emptyFolder(dest);
    return 0;
}
