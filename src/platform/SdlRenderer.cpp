// Render lists on SDL_Renderer: one textured polygon per command, premultiplied blending.
#include "platform/SdlRenderer.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>

#include "platform/Log.h"

namespace pb {

namespace {
// Premultiplied source over the target, for colour and alpha alike.
SDL_BlendMode premultipliedBlend() {
    return SDL_ComposeCustomBlendMode(SDL_BLENDFACTOR_ONE, SDL_BLENDFACTOR_ONE_MINUS_SRC_ALPHA, SDL_BLENDOPERATION_ADD,
                                      SDL_BLENDFACTOR_ONE, SDL_BLENDFACTOR_ONE_MINUS_SRC_ALPHA, SDL_BLENDOPERATION_ADD);
}
}  // namespace

SdlRenderer::SdlRenderer(SDL_Renderer* renderer) : renderer_(renderer) {
    SDL_RendererInfo info;
    if (renderer_ && SDL_GetRendererInfo(renderer_, &info) == 0)
        maxTexture_ = std::min(info.max_texture_width, info.max_texture_height);
}

SdlRenderer::~SdlRenderer() {
    for (auto& [key, t] : textures_)
        if (t.texture) SDL_DestroyTexture(t.texture);
}

SDL_Texture* SdlRenderer::textureFor(const BitmapDataPtr& bitmap) {
    auto it = textures_.find(bitmap.get());
    // A picture born at the address of one that died is a different picture.
    if (it != textures_.end() && it->second.bitmap.lock() != bitmap) {
        if (it->second.texture) SDL_DestroyTexture(it->second.texture);
        textures_.erase(it);
        it = textures_.end();
    }
    if (it == textures_.end()) it = textures_.emplace(bitmap.get(), Texture{bitmap}).first;
    Texture& t = it->second;
    if (t.version == bitmap->version()) return t.texture;
    int w = bitmap->width(), h = bitmap->height();
    t.version = bitmap->version();
    if (t.texture && (t.width != w || t.height != h)) {
        SDL_DestroyTexture(t.texture);
        t.texture = nullptr;
    }
    if (!t.texture) {
        if (maxTexture_ > 0 && (w > maxTexture_ || h > maxTexture_)) {
            trace("Picture of " + std::to_string(w) + "x" + std::to_string(h) + " is larger than the largest texture (" +
                  std::to_string(maxTexture_) + "); not drawn");
            return nullptr;
        }
        t.texture = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, w, h);
        if (!t.texture) {
            trace(std::string("Texture could not be made: ") + SDL_GetError());
            return nullptr;
        }
        SDL_SetTextureBlendMode(t.texture, premultipliedBlend());
        t.width = w;
        t.height = h;
    }
    // Cairo's ARGB32 is premultiplied 0xAARRGGBB in native order, which is ARGB8888 here.
    cairo_surface_flush(bitmap->surface());
    SDL_UpdateTexture(t.texture, nullptr, bitmap->data(), bitmap->stride());
    ++uploads_;
    frameBytes_ += size_t(w) * size_t(h) * 4;
    return t.texture;
}

bool SdlRenderer::textureCurrent(const BitmapDataPtr& bitmap) const {
    auto it = textures_.find(bitmap.get());
    return it != textures_.end() && it->second.bitmap.lock() == bitmap && it->second.version == bitmap->version();
}

size_t SdlRenderer::prepare(const RenderList& list, size_t byteBudget) {
    if (!renderer_) return 0;
    size_t due = 0;
    for (const DrawCommand& cmd : list.commands) {
        if (!cmd.bitmap || cmd.bitmap->disposed() || cmd.source.isEmpty()) continue;
        BitmapDataPtr src = cmd.bitmap;
        Rect s = cmd.source;
        Matrix m = cmd.matrix;
        double alpha = std::clamp(cmd.alpha, 0.0, 1.0);
        // The copy draw() will ask for: made now and kept through the next frame's draw.
        tints_.apply(cmd.color, src, s, m, alpha);
        if (textureCurrent(src)) continue;
        const size_t bytes = size_t(src->width()) * size_t(src->height()) * 4;
        // What this frame's draw already uploaded counts: a frame that built something new
        // on screen is not made longer still by work that could wait.
        if (frameBytes_ > 0 && frameBytes_ + bytes > byteBudget) {
            ++due;
            continue;
        }
        const uint64_t before = uploads_;
        textureFor(src);
        preparedUploads_ += uploads_ - before;
    }
    return due;
}

void SdlRenderer::drawCommand(const DrawCommand& cmd) {
    if (!cmd.bitmap || cmd.bitmap->disposed() || cmd.source.isEmpty()) return;
    if (std::fabs(cmd.matrix.determinant()) < 1e-12) return;
    BitmapDataPtr src = cmd.bitmap;
    Rect s = cmd.source;
    Matrix m = cmd.matrix;
    double alpha = std::clamp(cmd.alpha, 0.0, 1.0);
    // Offsets cannot be expressed as a colour mod: draw a transformed copy of the part.
    tints_.apply(cmd.color, src, s, m, alpha);
    auto a8 = uint8_t(std::lround(alpha * 255));
    if (a8 == 0) return;
    SDL_Texture* tex = textureFor(src);
    if (!tex) return;

    std::vector<Point> poly = RenderList::quad(s, m);
    if (!cmd.clip.empty()) poly = RenderList::intersect(poly, cmd.clip);
    if (poly.size() < 3) return;
    // Each corner maps back into the picture for its texture coordinate.
    Matrix inv = m.inverted();
    double tw = src->width(), th = src->height();
    std::vector<SDL_Vertex> verts(poly.size());
    for (size_t i = 0; i < poly.size(); ++i) {
        Point p = inv.apply(poly[i]);
        verts[i].position = {float(poly[i].x), float(poly[i].y)};
        // Premultiplied: colour mod equals alpha mod.
        verts[i].color = {a8, a8, a8, a8};
        // SDL refuses coordinates outside 0..1, which rounding alone can produce at the edges.
        verts[i].tex_coord = {float(std::clamp(p.x / tw, 0.0, 1.0)), float(std::clamp(p.y / th, 0.0, 1.0))};
    }
    std::vector<int> idx;
    idx.reserve((poly.size() - 2) * 3);
    for (int i = 1; i + 1 < int(poly.size()); ++i) idx.insert(idx.end(), {0, i, i + 1});
    SDL_SetTextureScaleMode(tex, cmd.smoothing ? SDL_ScaleModeLinear : SDL_ScaleModeNearest);
    if (SDL_RenderGeometry(renderer_, tex, verts.data(), int(verts.size()), idx.data(), int(idx.size())) != 0 &&
        !warnedGeometry_) {
        warnedGeometry_ = true;  // once: it would repeat every frame
        trace(std::string("A picture could not be drawn: ") + SDL_GetError());
    }
}

void SdlRenderer::releaseGone() {
    for (auto it = textures_.begin(); it != textures_.end();) {
        auto bd = it->second.bitmap.lock();
        if (!bd || bd->disposed()) {
            if (it->second.texture) SDL_DestroyTexture(it->second.texture);
            it = textures_.erase(it);
        } else {
            ++it;
        }
    }
}

void SdlRenderer::dropTextures() {
    for (auto& [key, t] : textures_)
        if (t.texture) SDL_DestroyTexture(t.texture);
    textures_.clear();
    valid_ = false;
}

bool SdlRenderer::draw(const RenderList& list) {
    if (!renderer_) return false;
    frameBytes_ = 0;  // a new frame: prepare()'s budget starts again
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(renderer_, &w, &h);
    if (w != outWidth_ || h != outHeight_) valid_ = false;
    if (valid_ && list == last_) {
        ++skipped_;
        return false;
    }
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(renderer_, (clear_ >> 16) & 0xFF, (clear_ >> 8) & 0xFF, clear_ & 0xFF, clear_ >> 24);
    SDL_RenderClear(renderer_);
    for (const DrawCommand& c : list.commands) drawCommand(c);
    SDL_RenderFlush(renderer_);
    tints_.endFrame();
    last_ = list;
    // The list keeps its pictures alive, so only pictures no longer shown lose their textures.
    releaseGone();
    valid_ = true;
    outWidth_ = w;
    outHeight_ = h;
    ++drawn_;
    return true;
}

void SdlRenderer::present() {
    if (renderer_) SDL_RenderPresent(renderer_);
}

bool SdlRenderer::render(const RenderList& list) {
    if (!draw(list)) return false;
    present();
    return true;
}

BitmapDataPtr SdlRenderer::readPixels() const {
    int w = 0, h = 0;
    if (!renderer_ || SDL_GetRendererOutputSize(renderer_, &w, &h) != 0 || w <= 0 || h <= 0) {
        trace(std::string("Reading the drawn frame failed: ") + SDL_GetError());
        return nullptr;
    }
    auto out = BitmapData::create(w, h, true, 0);
    cairo_surface_flush(out->surface());
    if (SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_ARGB8888, out->data(), out->stride()) != 0) {
        trace(std::string("Reading the drawn frame failed: ") + SDL_GetError());
        return nullptr;
    }
    out->markChanged();
    return out;
}

}  // namespace pb
