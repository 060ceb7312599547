// Fuzz target: a colouring page's saved sticker file, read back into its stickers.
#include "FuzzSupport.h"
#include "colouring/SavedWork.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::scratch();
    int skipped = 0;
    (void)SavedWork::parseStickers(std::string(reinterpret_cast<const char*>(data), size), 4, 12, "Sticker_1.xml",
                                   &skipped);
    return 0;
}
