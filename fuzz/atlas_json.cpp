// Fuzz target: a JSON hash atlas, read by the sprite sheets (the global sheets and page
// atlases) and by the clip library.
#include "FuzzSupport.h"
#include "anim/SpriteSheet.h"
#include "anim/SpriteSheetImages.h"
#include "platform/BitmapData.h"
#include "platform/ClipLibrary.h"
#include "platform/MovieClip.h"

// Sends one input through two readers of the same atlas format: from memory through SpriteSheet
// and SpriteSheetImages, then from disk through ClipLibrary. The picture and the scene stay fixed,
// and only the JSON changes between inputs.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string& root = fuzz::scratch();
    // A static initialiser runs once per process, so later inputs skip the PNG encoding and the
    // scene write.
    static const bool fixture = [&] {
        pb::BitmapData::create(8, 8, true, 0xFF00FF00)->savePng(root + "/app/scenes/sheets/a.png");
        fuzz::writeFile(root + "/app/scenes/lib.xml",
                        R"(<library><symbol name="S"><bitmap name="a" atlas="sheets/a" frame="A"/>)"
                        R"(<bitmap name="b" atlas="sheets/a" frame="B.png"/></symbol></library>)");
        return true;
    }();
    (void)fixture;
    const std::string text(reinterpret_cast<const char*>(data), size);

    auto sheet = SpriteSheet::create("a.png", "a.json");
    sheet->imageLoaded(pb::BitmapData::create(8, 8, true, 0xFF0000FF));
    sheet->jsonLoaded(text);
    std::string problem;
    SpriteSheetImages frames(sheet, &problem);
    int looked = 0;
    for (const auto& frame : frames.images) {
        // The cap bounds the time spent on an input that declares thousands of frames.
        if (!frame || ++looked > 64) break;
        (void)frames.GetBitmapData(frame->name);
        (void)frames.GetImage(frame->name);
    }

    // Must be on disk before the load below, as the scene's bitmaps name the atlas sheets/a.
    fuzz::writeFile(root + "/app/scenes/sheets/a.json", text);
    if (auto clip = pb::ClipLibrary::load("scenes/lib.xml")->create("S")) clip->gotoAndStop(1);
    return 0;
}
