// Premultiplied ARGB32 pixel buffers over cairo image surfaces.
#include "platform/BitmapData.h"

#include <cstring>
#include <fstream>
#include <iterator>

#include "platform/CairoRenderer.h"
#include "platform/Limits.h"
#include "platform/Log.h"
#include "platform/RenderList.h"

extern "C" {
// Keeps pictures as premultiplied pixels in a cairo image surface and converts to and from plain
// ARGB where callers read or write a pixel. File bytes pass through stb_image into a new surface,
// while draw() goes through a render list holding one command. Direct pixel edits flush the
// surface first and end in markChanged(), so cairo and holders of the version notice them. A
// disposed picture has no surface and measures 0 x 0, which the pixel methods check before
// touching memory.
unsigned char* stbi_load_from_memory(const unsigned char* buffer, int len, int* x, int* y,
                                     int* channels_in_file, int desired_channels);
int stbi_info_from_memory(const unsigned char* buffer, int len, int* x, int* y, int* comp);
void stbi_image_free(void* retval_from_stbi_load);
const char* stbi_failure_reason(void);
}

namespace pb {

namespace {
// Gives a * c / 255 rounded to nearest without dividing, for inputs up to 255. For 128 and 255:
// 32640 + 128 = 32768, then (32768 + 128) >> 8 = 128.
inline uint8_t mulDiv255(uint32_t a, uint32_t c) {
    uint32_t t = a * c + 0x80;
    return uint8_t((t + (t >> 8)) >> 8);
}
// The limits are tested before the cast because converting an out-of-range double to uint8_t is
// undefined. Adding 0.5 rounds to nearest: 127.5 becomes 128.
inline uint8_t clamp255(double v) { return v <= 0 ? 0 : v >= 255 ? 255 : uint8_t(v + 0.5); }
}  // namespace

// Scales each colour by alpha and keeps alpha itself: 0x80FF0000 becomes 0x80800000. At alpha 0
// the colour is lost for good.
uint32_t BitmapData::premultiply(uint32_t argb) {
    uint32_t a = argb >> 24;
    if (a == 255) return argb;
    if (a == 0) return 0;
    return (a << 24) | (uint32_t(mulDiv255(a, (argb >> 16) & 0xFF)) << 16) |
           (uint32_t(mulDiv255(a, (argb >> 8) & 0xFF)) << 8) | mulDiv255(a, argb & 0xFF);
}

uint32_t BitmapData::unpremultiply(uint32_t p) {
    uint32_t a = p >> 24;
    if (a == 255) return p;
    if (a == 0) return 0;
    // Adding a / 2 rounds to nearest, and the cap holds back a colour larger than its alpha. For
    // colour 128 at alpha 128: (32640 + 64) / 128 = 255. Low alphas keep little detail; at alpha 1
    // a channel can only come back as 0 or 255.
    auto un = [a](uint32_t c) { return std::min<uint32_t>(255, (c * 255 + a / 2) / a); };
    return (a << 24) | (un((p >> 16) & 0xFF) << 16) | (un((p >> 8) & 0xFF) << 8) | un(p & 0xFF);
}

std::string BitmapData::sizeText(int64_t width, int64_t height) {
    return std::to_string(width) + "x" + std::to_string(height);
}

BitmapData::BitmapData(int width, int height, bool transparent, uint32_t fillArgb)
    : BitmapData(width, height, transparent, fillArgb, nullptr) {}

// With `why` given, the reason for a refusal goes there and nothing is traced, so decode() can
// pass it on through its own error path. Negative sizes count as 0.
BitmapData::BitmapData(int width, int height, bool transparent, uint32_t fillArgb, std::string* why)
    : width_(std::max(0, width)), height_(std::max(0, height)), transparent_(transparent) {
    auto refuse = [why](const std::string& line) {
        if (why) *why = line;
        else trace(line);
    };
    // A refused or failed allocation leaves a disposed picture: 0 x 0, drawing nothing.
    if (width_ > kMaxPictureSide || height_ > kMaxPictureSide) {
        refuse("Picture of " + sizeText(width_, height_) + " is larger than the largest picture (" +
               sizeText(kMaxPictureSide, kMaxPictureSide) + "); not made");
        width_ = height_ = 0;
        return;
    }
    // An empty picture still gets a surface of at least 1 x 1, while width_ and height_ keep the
    // real size for bounds checks.
    surface_ = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, std::max(1, width_), std::max(1, height_));
    if (cairo_surface_status(surface_) != CAIRO_STATUS_SUCCESS) {
        refuse("Picture of " + sizeText(width_, height_) + " could not be made: " +
               cairo_status_to_string(cairo_surface_status(surface_)));
        cairo_surface_destroy(surface_);
        surface_ = nullptr;
        width_ = height_ = 0;
        return;
    }
    // Alpha must be forced before premultiplying: a fill of 0x00FF0000 would otherwise turn to 0
    // and lose its red.
    if (!transparent_) fillArgb |= 0xFF000000u;
    uint32_t p = premultiply(fillArgb);
    uint8_t* d = cairo_image_surface_get_data(surface_);
    int st = cairo_image_surface_get_stride(surface_);
    for (int y = 0; y < height_; ++y) {
        // The stride is in bytes and may exceed width_ * 4, so the row is found by bytes and only
        // then read as pixels.
        auto* row = reinterpret_cast<uint32_t*>(d + y * st);
        std::fill(row, row + width_, p);
    }
    cairo_surface_mark_dirty(surface_);
}

BitmapData::~BitmapData() { dispose(); }

std::shared_ptr<BitmapData> BitmapData::create(int w, int h, bool transparent, uint32_t fill) {
    return std::make_shared<BitmapData>(w, h, transparent, fill);
}

std::shared_ptr<BitmapData> BitmapData::decode(const uint8_t* bytes, size_t size, std::string* error) {
    auto fail = [error](const std::string& why) {
        if (error) *error = why;
        else trace("Picture decode failed: " + why);
        return nullptr;
    };
    int w = 0, h = 0, n = 0;
    // stb_image takes the length as an int, so a larger size would not survive the casts below.
    if (size > size_t(INT32_MAX)) return fail("the file is too large");
    // The header alone gives the size: a picture beyond the limit is refused before decoding.
    if (stbi_info_from_memory(bytes, int(size), &w, &h, &n) && !pictureSizeAllowed(w, h))
        return fail("a picture of " + sizeText(w, h) + " is larger than the largest picture (" +
                    sizeText(kMaxPictureSide, kMaxPictureSide) + ")");
    // Asking for 4 channels gives RGBA bytes whatever the file holds, while n still reports the
    // file's own channel count.
    unsigned char* px = stbi_load_from_memory(bytes, int(size), &w, &h, &n, 4);
    if (!px) return fail(stbi_failure_reason());
    std::string why;
    std::shared_ptr<BitmapData> bd(new BitmapData(w, h, true, 0, &why));
    if (bd->disposed()) {
        // The decoded pixels belong to stb_image and must be freed on this way out too.
        stbi_image_free(px);
        return fail(why);
    }
    uint8_t* d = bd->data();
    int st = bd->stride();
    bool opaque = true;
    for (int y = 0; y < h; ++y) {
        auto* row = reinterpret_cast<uint32_t*>(d + y * st);
        const unsigned char* s = px + size_t(y) * w * 4;
        for (int x = 0; x < w; ++x, s += 4) {
            if (s[3] != 255) opaque = false;
            row[x] = premultiply((uint32_t(s[3]) << 24) | (uint32_t(s[0]) << 16) | (uint32_t(s[1]) << 8) | s[2]);
        }
    }
    stbi_image_free(px);
    // A file with an alpha channel (2 is grey with alpha, 4 is RGBA) stays transparent even when
    // every pixel is solid. A three-channel file with only solid pixels becomes opaque, and later
    // edits then force its alpha to 255.
    bd->transparent_ = !opaque || n == 4 || n == 2;
    bd->markChanged();
    return bd;
}

// Gives null without a trace line when the file cannot be opened.
std::shared_ptr<BitmapData> BitmapData::load(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return nullptr;
    std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    return decode(bytes);
}

uint8_t* BitmapData::data() { return surface_ ? cairo_image_surface_get_data(surface_) : nullptr; }
const uint8_t* BitmapData::data() const { return surface_ ? cairo_image_surface_get_data(surface_) : nullptr; }
int BitmapData::stride() const { return surface_ ? cairo_image_surface_get_stride(surface_) : 0; }

// Must follow direct writes to data(): cairo may otherwise go on using what it knew of the old
// pixels. The version travels in draw commands, so it has to rise with each change.
void BitmapData::markChanged() {
    if (surface_) cairo_surface_mark_dirty(surface_);
    ++version_;
}

// Outside the picture the answer is 0, the same as for a clear pixel. A value may differ from the
// one set: 0x01640000 is stored with red rounded to 0 and reads back as 0x01000000.
uint32_t BitmapData::getPixel32(int x, int y) const {
    if (!surface_ || x < 0 || y < 0 || x >= width_ || y >= height_) return 0;
    // Finishes any drawing cairo still holds back before its memory is read directly.
    cairo_surface_flush(surface_);
    auto* row = reinterpret_cast<const uint32_t*>(data() + y * stride());
    return unpremultiply(row[x]);
}

void BitmapData::setPixel32(int x, int y, uint32_t argb) {
    if (!surface_ || x < 0 || y < 0 || x >= width_ || y >= height_) return;
    if (!transparent_) argb |= 0xFF000000u;
    cairo_surface_flush(surface_);
    reinterpret_cast<uint32_t*>(data() + y * stride())[x] = premultiply(argb);
    // The version rises once per pixel here; fillRect() raises it once for a whole area.
    markChanged();
}

// Keeps the pixel's alpha, so setting a colour on a fully clear pixel leaves it clear and stores
// no colour.
void BitmapData::setPixel(int x, int y, uint32_t rgb) {
    uint32_t a = getPixel32(x, y) & 0xFF000000u;
    setPixel32(x, y, a | (rgb & 0xFFFFFF));
}

void BitmapData::fillRect(const Rect& r, uint32_t argb) {
    if (!surface_) return;
    // Cutting to the picture keeps the unchecked row writes below inside the buffer.
    Rect c = r.intersected(rect());
    if (c.isEmpty()) return;
    if (!transparent_) argb |= 0xFF000000u;
    uint32_t p = premultiply(argb);
    cairo_surface_flush(surface_);
    // Fractions are cut off at both edges: x 1.5 with width 2 runs from 1 to 3 and fills columns 1
    // and 2.
    int x0 = int(c.x), y0 = int(c.y), x1 = int(c.right()), y1 = int(c.bottom());
    for (int y = y0; y < y1; ++y) {
        auto* row = reinterpret_cast<uint32_t*>(data() + y * stride());
        std::fill(row + x0, row + x1, p);
    }
    markChanged();
}

void BitmapData::copyPixels(const BitmapData& src, const Rect& srcRect, Point dest, bool mergeAlpha) {
    if (!surface_ || !src.surface_) return;
    cairo_t* cr = cairo_create(surface_);
    // OVER blends by the source's alpha; SOURCE replaces the target, alpha included.
    cairo_set_operator(cr, mergeAlpha ? CAIRO_OPERATOR_OVER : CAIRO_OPERATOR_SOURCE);
    cairo_rectangle(cr, std::floor(dest.x), std::floor(dest.y), srcRect.width, srcRect.height);
    // Without the clip, the paint would reach beyond the copied rectangle, and SOURCE would
    // overwrite the rest of the target.
    cairo_clip(cr);
    // The offset places the source's origin, not the rectangle's: with dest.x 10 and srcRect.x 4
    // the origin lies at 6, so source column 4 lands on 10.
    cairo_set_source_surface(cr, src.surface_, std::floor(dest.x) - srcRect.x, std::floor(dest.y) - srcRect.y);
    cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_NEAREST);
    cairo_paint(cr);
    cairo_destroy(cr);
    markChanged();
}

void BitmapData::colorTransform(const Rect& r, const ColorTransform& ct) {
    if (!surface_) return;
    Rect c = r.intersected(rect());
    if (c.isEmpty()) return;
    cairo_surface_flush(surface_);
    for (int y = int(c.y); y < int(c.bottom()); ++y) {
        auto* row = reinterpret_cast<uint32_t*>(data() + y * stride());
        for (int x = int(c.x); x < int(c.right()); ++x) {
            // The transform works on plain colours, since premultiplied ones would make offsets
            // depend on alpha. Red 100 with multiplier 0.5 and offset 20 becomes 70.
            uint32_t s = unpremultiply(row[x]);
            uint8_t a = clamp255(((s >> 24) & 0xFF) * ct.alphaMultiplier + ct.alphaOffset);
            uint8_t rr = clamp255(((s >> 16) & 0xFF) * ct.redMultiplier + ct.redOffset);
            uint8_t g = clamp255(((s >> 8) & 0xFF) * ct.greenMultiplier + ct.greenOffset);
            uint8_t b = clamp255((s & 0xFF) * ct.blueMultiplier + ct.blueOffset);
            if (!transparent_) a = 255;
            row[x] = premultiply((uint32_t(a) << 24) | (uint32_t(rr) << 16) | (uint32_t(g) << 8) | b);
        }
    }
    markChanged();
}

std::shared_ptr<BitmapData> BitmapData::clone() const {
    auto c = std::make_shared<BitmapData>(width_, height_, transparent_, 0);
    // If the copy could not be allocated, the caller gets a disposed picture, not null.
    if (surface_ && !c->disposed()) {
        cairo_surface_flush(surface_);
        // Stored pixels are copied as they are, which avoids the rounding of a trip through plain
        // ARGB. Each side uses its own stride.
        for (int y = 0; y < height_; ++y)
            std::memcpy(c->data() + y * c->stride(), data() + y * stride(), size_t(width_) * 4);
        c->markChanged();
    }
    return c;
}

// Can run again, as it does when the destructor follows an explicit call: the cleared pointer
// prevents a second release.
void BitmapData::dispose() {
    if (surface_) cairo_surface_destroy(surface_);
    surface_ = nullptr;
    width_ = height_ = 0;
    ++version_;
}

bool BitmapData::savePng(const std::string& path) const {
    if (!surface_) return false;
    cairo_surface_flush(surface_);
    // The view borrows this picture's memory at its real size, so destroying it frees no pixels.
    // cairo undoes the premultiplication itself when writing PNG.
    cairo_surface_t* view = cairo_image_surface_create_for_data(
        cairo_image_surface_get_data(surface_), CAIRO_FORMAT_ARGB32, width_, height_, stride());
    auto st = cairo_surface_write_to_png(view, path.c_str());
    cairo_surface_destroy(view);
    if (st != CAIRO_STATUS_SUCCESS) {
        trace("Failed to write PNG '" + path + "': " + cairo_status_to_string(st));
        return false;
    }
    return true;
}

std::vector<uint8_t> BitmapData::encodePng() const {
    std::vector<uint8_t> out;
    if (!surface_) return out;
    cairo_surface_flush(surface_);
    cairo_surface_t* view = cairo_image_surface_create_for_data(
        cairo_image_surface_get_data(surface_), CAIRO_FORMAT_ARGB32, width_, height_, stride());
    // cairo delivers the PNG in pieces, in order, and each call appends one to `out`.
    cairo_surface_write_to_png_stream(
        view,
        [](void* closure, const unsigned char* d, unsigned int len) {
            auto* v = static_cast<std::vector<uint8_t>*>(closure);
            v->insert(v->end(), d, d + len);
            return CAIRO_STATUS_SUCCESS;
        },
        &out);
    cairo_surface_destroy(view);
    return out;
}

void BitmapData::draw(const BitmapData& source, const Matrix& m, const ColorTransform* ct, const Rect* clip,
                      bool smoothing) {
    if (!surface_ || !source.surface_) return;
    // A null clip means no limit, while an empty one means there is nothing to draw.
    if (clip && clip->isEmpty()) return;
    // One command through the cairo back end, so colour transforms apply as on screen.
    RenderList list;
    DrawCommand c;
    c.bitmap = BitmapDataPtr(BitmapDataPtr(), const_cast<BitmapData*>(&source));  // not owned: lives for this call
    c.version = source.version();
    c.source = source.rect();
    c.matrix = m;
    if (ct) {
        c.color = *ct;
        // The alpha multiplier moves to the command's own alpha and is reset in the colour, so
        // that it counts once; 0.5 in both places could act as 0.25.
        c.alpha = ct->alphaMultiplier;
        c.color.alphaMultiplier = 1;
    }
    // The identity matrix keeps the clip in this picture's pixels; `m` moves only the source.
    if (clip) c.clip = RenderList::quad(*clip, Matrix{});
    c.smoothing = smoothing;
    list.commands.push_back(std::move(c));
    CairoRenderer().render(list, *this);
}

}  // namespace pb
