// The stage back end: executes a render list on an SDL_Renderer (GL or GLES) with premultiplied
// textures cached per picture, and skips frames whose list did not change.
#pragma once
#include <cstdint>
#include <unordered_map>

#include "platform/BitmapData.h"
#include "platform/ColorTransformCache.h"
#include "platform/RenderList.h"

struct SDL_Renderer;
struct SDL_Texture;

namespace pb {

class SdlRenderer {
public:
    /// Draws with `renderer` (not owned; it must outlive this object and support custom blend
    /// modes, as the GL and GLES renderers do).
    explicit SdlRenderer(SDL_Renderer* renderer);
    ~SdlRenderer();
    SdlRenderer(const SdlRenderer&) = delete;
    SdlRenderer& operator=(const SdlRenderer&) = delete;

    /// draw() then present() when something was drawn. Returns whether the frame was drawn.
    bool render(const RenderList& list);
    /// Clears the target to the clear colour and draws the commands in order, unless the list
    /// equals the one drawn last and nothing invalidated it; returns false when skipped.
    bool draw(const RenderList& list);
    /// Shows what draw() drew.
    void present();
    /// Uploads, ahead of drawing, the pictures of a list about to be drawn (FrameLoop::renderAhead)
    /// that have no texture or an out-of-date one, in list order, until `byteBudget` bytes of
    /// pixels have gone up since the last draw() began, its own uploads included (at least one
    /// picture when that draw uploaded none), so a page's textures go up a slice per frame while
    /// it loads. Their textures stay while the pictures live. Returns the number of pictures
    /// still due after this slice.
    size_t prepare(const RenderList& list, size_t byteBudget);
    /// Pixel bytes the hosts let prepare() upload per frame: one full screen's worth.
    static constexpr size_t kPrepareBytesPerFrame = size_t(1366) * 768 * 4;
    /// The next draw() draws even an unchanged list (the window was exposed or resized).
    void invalidate() { valid_ = false; }
    /// Lets go of every texture (the device lost them, e.g. an app put to the background on a
    /// phone); pictures are uploaded again as they are next drawn.
    void dropTextures();

    /// Colour the target is cleared to before each drawn frame (straight 0xAARRGGBB; opaque black).
    void setClearColor(uint32_t argb) { clear_ = argb; }
    /// The pixels of the current target as drawn by the last draw() (call before present(),
    /// after which GL leaves the back buffer undefined); null with a trace line on failure.
    BitmapDataPtr readPixels() const;

    /// Frames drawn and skipped so far, texture uploads so far (those of draw() and those of
    /// prepare()) and textures held now (tests, overlays).
    uint64_t framesDrawn() const { return drawn_; }
    uint64_t framesSkipped() const { return skipped_; }
    uint64_t uploads() const { return uploads_; }
    uint64_t drawUploads() const { return uploads_ - preparedUploads_; }
    uint64_t preparedUploads() const { return preparedUploads_; }
    size_t textureCount() const { return textures_.size(); }

private:
    struct Texture {
        std::weak_ptr<BitmapData> bitmap;
        SDL_Texture* texture = nullptr;
        uint64_t version = 0;
        int width = 0, height = 0;
    };
    SDL_Texture* textureFor(const BitmapDataPtr& bitmap);
    bool textureCurrent(const BitmapDataPtr& bitmap) const;
    void drawCommand(const DrawCommand& cmd);
    void releaseGone();

    SDL_Renderer* renderer_;
    std::unordered_map<const BitmapData*, Texture> textures_;
    ColorTransformCache tints_;
    RenderList last_;
    bool valid_ = false;
    bool warnedGeometry_ = false;
    uint32_t clear_ = 0xFF000000;
    int maxTexture_ = 0;
    int outWidth_ = 0, outHeight_ = 0;  // target size of the last drawn frame
    uint64_t drawn_ = 0, skipped_ = 0, uploads_ = 0, preparedUploads_ = 0;
    size_t frameBytes_ = 0;  // pixel bytes uploaded since the last draw() began
};

}  // namespace pb
