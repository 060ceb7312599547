// Pixel data shared by bitmaps: premultiplied ARGB32 in a cairo image surface, versioned so
// a texture made from it is uploaded again only after a change.
#pragma once
#include <cairo.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/Geometry.h"

namespace pb {

class DisplayObject;

class BitmapData {
public:
    /// A width x height picture filled with `fillArgb` (straight 0xAARRGGBB). A picture that
    /// is not transparent keeps every pixel opaque. A side beyond kMaxPictureSide (Limits.h), or
    /// memory that cannot be had, gives a disposed picture (0 x 0, drawing nothing) and a trace line.
    BitmapData(int width, int height, bool transparent = true, uint32_t fillArgb = 0xFFFFFFFF);
    ~BitmapData();
    BitmapData(const BitmapData&) = delete;
    BitmapData& operator=(const BitmapData&) = delete;

    static std::shared_ptr<BitmapData> create(int width, int height, bool transparent = true,
                                              uint32_t fillArgb = 0xFFFFFFFF);
    /// Decodes PNG or JPEG bytes; null (with a trace line) when they are not a picture or the
    /// picture is larger than kMaxPictureSide on a side. With `error` nothing is traced and the
    /// reason goes there instead: that form may run on any thread.
    static std::shared_ptr<BitmapData> decode(const uint8_t* bytes, size_t size, std::string* error = nullptr);
    static std::shared_ptr<BitmapData> decode(const std::vector<uint8_t>& bytes, std::string* error = nullptr) {
        return decode(bytes.data(), bytes.size(), error);
    }
    /// Reads and decodes a picture file; null when missing or not a picture.
    static std::shared_ptr<BitmapData> load(const std::string& path);

    int width() const { return width_; }
    int height() const { return height_; }
    bool transparent() const { return transparent_; }
    Rect rect() const { return {0, 0, double(width_), double(height_)}; }

    /// Straight (unpremultiplied) 0xAARRGGBB; 0 outside the picture.
    uint32_t getPixel32(int x, int y) const;
    /// 0xRRGGBB of the straight colour.
    uint32_t getPixel(int x, int y) const { return getPixel32(x, y) & 0xFFFFFF; }
    void setPixel32(int x, int y, uint32_t argb);
    /// Sets RGB and keeps the pixel's alpha.
    void setPixel(int x, int y, uint32_t rgb);
    void fillRect(const Rect& r, uint32_t argb);
    /// Copies `srcRect` of `src` to `dest`; with `mergeAlpha` the source is blended over, else replaces.
    void copyPixels(const BitmapData& src, const Rect& srcRect, Point dest, bool mergeAlpha = false);
    /// Applies a colour transform to the pixels inside `r`.
    void colorTransform(const Rect& r, const ColorTransform& ct);
    /// Draws a display object (with its children, hidden or not at the root) into this picture
    /// through `matrix`, clipped to `clip` when given, with bilinear filtering when `smoothing`.
    void draw(const DisplayObject& source, const Matrix& matrix = {}, const ColorTransform* ct = nullptr,
              const Rect* clip = nullptr, bool smoothing = true);
    /// Draws another picture through a matrix.
    void draw(const BitmapData& source, const Matrix& matrix = {}, const ColorTransform* ct = nullptr,
              const Rect* clip = nullptr, bool smoothing = true);
    /// A new copy of the pixels.
    std::shared_ptr<BitmapData> clone() const;

    /// Frees the pixels; the picture then reads as 0 x 0 and draws nothing.
    void dispose();
    bool disposed() const { return surface_ == nullptr; }

    /// Raw premultiplied pixels (row stride in bytes below); call markChanged() after writing.
    uint8_t* data();
    const uint8_t* data() const;
    int stride() const;
    cairo_surface_t* surface() const { return surface_; }
    /// Flushes cairo and bumps the version after drawing into surface() directly.
    void markChanged();
    uint64_t version() const { return version_; }

    /// Encodes as PNG; false (and a trace line) on failure.
    bool savePng(const std::string& path) const;
    std::vector<uint8_t> encodePng() const;

    /// Premultiplies one straight 0xAARRGGBB pixel exactly as cairo rounds.
    static uint32_t premultiply(uint32_t argb);
    static uint32_t unpremultiply(uint32_t premul);
    /// "WxH", as log lines show a size.
    static std::string sizeText(int64_t width, int64_t height);

private:
    // As the public constructor; a refusal goes to `why` when given, else to the trace.
    BitmapData(int width, int height, bool transparent, uint32_t fillArgb, std::string* why);

    int width_ = 0, height_ = 0;
    bool transparent_ = true;
    cairo_surface_t* surface_ = nullptr;
    uint64_t version_ = 1;
};

using BitmapDataPtr = std::shared_ptr<BitmapData>;

}  // namespace pb
