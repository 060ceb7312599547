// A page's placer of frames of its own atlas "Page.png"/"Page.json": requests by frame name,
// each into a container of the scene, all placed once the atlas has loaded.
#pragma once
#include <memory>
#include <string>
#include <vector>

#include "anim/AnimTextureSheet.h"
#include "anim/SpriteSheet.h"
#include "anim/SpriteSheetFrame.h"
#include "platform/DisplayObjectContainer.h"
#include "platform/LifeToken.h"
#include "platform/Sprite.h"

class ZND_BookPage;

/// Requests collect from the page's constructor until the page loads its assets; Init then queues
/// the atlas with them (only when something was requested). Each placed picture is a window onto
/// the shared atlas pixels named "frame"; a rotated frame is turned upright; a trimmed one gets a
/// stretched transparent pixel first, so the container's bounds cover the untrimmed size.
class SpriteSheetImageLoader {
public:
    /// The prefix by which picture names of tap objects and wobblers ask for a frame of this atlas.
    static constexpr const char* SHEET_PREFIX = "Sheet::";
    /// Whether `name` begins with SHEET_PREFIX; `frame` then receives the name after it.
    static bool isSheetName(const std::string& name, std::string& frame);

    explicit SpriteSheetImageLoader(ZND_BookPage& page);
    ~SpriteSheetImageLoader();
    SpriteSheetImageLoader(const SpriteSheetImageLoader&) = delete;
    SpriteSheetImageLoader& operator=(const SpriteSheetImageLoader&) = delete;

    std::shared_ptr<SpriteSheet> sheet;  ///< the page atlas, null until Init made it
    std::vector<std::shared_ptr<SpriteSheetFrame>> images;  ///< the requests in call order
    AnimTextureSheetPtr table;  ///< the atlas's frames, null until it has loaded

    /// Requests frame `name` into `container`, or into the scene child of that name. A missing
    /// container is logged and nothing is requested.
    void Add(const std::string& name, int align = 0, bool smooth = false,
             std::shared_ptr<pb::DisplayObjectContainer> container = nullptr);
    /// One new empty sprite per name with the frame requested into it; only the first is added
    /// to `parent`. The sprites in the order of the names.
    std::vector<std::shared_ptr<pb::Sprite>> GetBatch(const std::vector<std::string>& names,
                                                      const std::shared_ptr<pb::DisplayObjectContainer>& parent = nullptr,
                                                      int align = 0, bool smooth = false);
    /// Places the frame at once (for use after the atlas has loaded) and returns its record, not
    /// kept; null when the container is missing.
    std::shared_ptr<SpriteSheetFrame> GetFrame(const std::string& name, int align = 0, bool smooth = false,
                                               std::shared_ptr<pb::DisplayObjectContainer> container = nullptr);
    /// Called by the page first thing when it loads its assets: with requests, makes the atlas
    /// pair and appends it to the page's animAssets.
    void Init();

    /// Places one record into its container from the frame table (the placing rule above).
    void place(SpriteSheetFrame& record);

private:
    std::shared_ptr<pb::DisplayObjectContainer> findContainer(const std::string& name,
                                                              std::shared_ptr<pb::DisplayObjectContainer> given) const;
    void atlasLoaded();

    ZND_BookPage& page_;
    bool initRan_ = false;
    pb::LifeToken alive_;
};
