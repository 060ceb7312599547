// An atlas file pair (picture and JSON hash text) that reports once when both files are in.
#pragma once
#include <functional>
#include <memory>
#include <string>

#include "platform/Bitmap.h"
#include "platform/BitmapData.h"
#include "platform/LifeToken.h"
#include "platform/LoaderQueue.h"

/// The two files load in either order; whichever arrives second calls `onLoad` once. A callback
/// set after both have arrived is never called, so users test isLoaded() first. The sheet keeps
/// its picture and text for as long as it lives (`flushAfterLoad` is recorded only). A file that
/// fails to load is logged and the sheet never reports loaded.
class SpriteSheet {
public:
    SpriteSheet(std::string imageFile, std::string jsonFile, bool flushAfterLoad = false);
    static std::shared_ptr<SpriteSheet> create(std::string imageFile, std::string jsonFile,
                                               bool flushAfterLoad = false) {
        return std::make_shared<SpriteSheet>(std::move(imageFile), std::move(jsonFile), flushAfterLoad);
    }

    std::string imageFile;  ///< relative to the folder given to addToQueue
    std::string jsonFile;
    bool flushAfterLoad = false;
    bool imageIsLoaded = false;
    std::string json;  ///< the atlas text, empty until loaded
    bool jsonIsLoaded = false;
    /// One slot: the last assignment wins.
    std::function<void(SpriteSheet&)> onLoad;
    std::shared_ptr<pb::Bitmap> sheetBmp;  ///< the picture as a bitmap object
    pb::BitmapDataPtr spriteSheet;         ///< its pixels
    /// A file of the pair failed to load (the sheet will never report loaded).
    bool failed = false;

    bool isLoaded() const { return imageIsLoaded && jsonIsLoaded; }

    /// Appends an image item for folder + imageFile, then a text item for folder + jsonFile; their
    /// completions run imageLoaded and jsonLoaded. The queue's owner starts it. Completions
    /// arriving after the sheet is gone are ignored.
    void addToQueue(pb::LoaderQueue& queue, const std::string& folder = "",
                    pb::LoaderQueue::Source source = pb::LoaderQueue::Source::App);
    /// The picture has arrived; calls onLoad when the text is already in.
    void imageLoaded(pb::BitmapDataPtr pixels);
    /// The text has arrived; calls onLoad when the picture is already in.
    void jsonLoaded(std::string text);

private:
    void fileFailed(const std::string& what, const std::string& path);
    void reportIfComplete();

    bool reported_ = false;
    pb::LifeToken alive_;  // load callbacks check it
};

using SpriteSheetPtr = std::shared_ptr<SpriteSheet>;
