// Fuzz target: a downloaded language pack, opened from memory and installed into app storage the
// way the app does (entry by entry into the staging folder, then moved into place).
#include <string>
#include <vector>

#include "FuzzSupport.h"
#include "shell/LanguagePack.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string dest = fuzz::scratch() + "/storage/languages";
    LanguagePack::limits.maxTotalSize = 8u << 20;  // the caps' logic is the same; the disk of a long run is spared
    LanguagePack pack;
    if (pack.open("es", std::vector<uint8_t>(data, data + size))) {
        bool ok = true;
        for (size_t n = 0; ok && n < pack.count() && n < 64; ++n) ok = pack.write(n);
        if (ok) (void)pack.commit();
        pack.abort();
    }
    fuzz::emptyFolder(dest);
    return 0;
}
