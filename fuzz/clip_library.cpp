// Fuzz target: a scene file of the clip library, loaded and every symbol built.
#include "FuzzSupport.h"
#include "platform/ClipLibrary.h"
#include "platform/MovieClip.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string& root = fuzz::scratch();
    static const bool pictures = [&] {
        // One picture and one atlas for scenes that name them.
        static const uint8_t png[] = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A};
        fuzz::writeFile(root + "/app/scenes/pics/dot.png", png, sizeof png);  // not a whole picture: refused
        fuzz::writeFile(root + "/app/scenes/sheets/a.json",
                        R"({"frames": {"A": {"frame": {"x": 0, "y": 0, "w": 2, "h": 2}}}})");
        return true;
    }();
    (void)pictures;
    fuzz::writeFile(root + "/app/scenes/lib.xml", data, size);
    auto lib = pb::ClipLibrary::load("scenes/lib.xml");
    int built = 0;
    for (const auto& name : lib->symbolNames()) {
        if (++built > 64) break;
        if (auto clip = lib->create(name)) {
            clip->gotoAndStop(clip->totalFrames());
            clip->gotoAndStop(1);
        }
    }
    return 0;
}
