// Fuzz target: the saved options file as it comes back from app storage.
#include "FuzzSupport.h"
#include "asData/clsOptions.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string& root = fuzz::scratch();
    fuzz::writeFile(root + "/storage/Options.xml", data, size);
    clsOptions::ResetToDefaults();
    clsOptions::Load();
    (void)clsOptions::ToXmlText();
    return 0;
}
