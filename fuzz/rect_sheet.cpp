// Fuzz target: an XML rectangle sheet, read into its rectangles.
#include "FuzzSupport.h"
#include "anim/SheetTemplate.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::scratch();
    std::string problem;
    (void)SheetTemplate::readRectangles(std::string(reinterpret_cast<const char*>(data), size), problem);
    return 0;
}
