// clsSupport's rendering members: text into bitmaps with shrink-to-fit, glow outlines, nine-slice
// stretching, highlights and sprite disposal.
#include "kit/clsSupport.h"

#include <algorithm>
#include <cmath>

#include "platform/GlowFilter.h"
#include "platform/TextFormat.h"

namespace {

// Folds a copy to lower case for the ASCII letters A to Z only, so the result does not depend on
// the locale and all other bytes pass through unchanged.
std::string lower(const std::string& s) {
    std::string r = s;
    for (char& c : r)
        if (c >= 'A' && c <= 'Z') c = char(c - 'A' + 'a');
    return r;
}

// Picks the side the field grows from while it is being measured. Case is ignored, and a name
// other than "center" or "right" falls back to Left rather than failing.
pb::TextField::AutoSize autoSizeFor(const std::string& alignment) {
    std::string a = lower(alignment);
    if (a == "center") return pb::TextField::AutoSize::Center;
    if (a == "right") return pb::TextField::AutoSize::Right;
    return pb::TextField::AutoSize::Left;
}

// The nine pieces, in their order, as exact copies (corners) and repetitions of the middle column,
// row and pixel (edges, centre). Repeating one pixel is what a smoothed stretch of a one-pixel strip
// gives with its ends held, and keeps the edges free of seams.
void nineSlice(pb::BitmapData& target, const pb::BitmapData& source, int W, int H) {
    const int sw = source.width(), sh = source.height();
    // Halves are rounded up, so an odd source shares its middle column between the left and right
    // corners: 21 pixels give cw = 11, with the right block starting at column 10. An even 20
    // gives two separate blocks of 10.
    const int cw = (sw + 1) / 2, ch = (sh + 1) / 2;
    const int tw = target.width(), th = target.height();
    if (source.disposed() || target.disposed()) return;
    // Pixels are read and written through raw pointers below, and cairo requires pending drawing
    // to be flushed before its memory is touched directly.
    cairo_surface_flush(source.surface());
    cairo_surface_flush(target.surface());
    const uint8_t* sd = source.data();
    uint8_t* td = target.data();
    const int ss = source.stride(), ts = target.stride();
    auto src = [&](int x, int y) { return reinterpret_cast<const uint32_t*>(sd + y * ss)[x]; };
    // Fills target block (dx, dy, w, h) from source block (sx, sy) with the source block's size
    // (pw, ph); a one-pixel source side repeats.
    auto piece = [&](int sx, int sy, int pw, int ph, int dx, int dy, int w, int h) {
        if (w <= 0 || h <= 0 || pw <= 0 || ph <= 0) return;
        // Clipping changes only the loop bounds, while the source position is still counted from
        // dy and dx. A block that starts at a negative position therefore loses its hidden part
        // instead of shifting.
        for (int y = std::max(0, dy); y < std::min(th, dy + h); ++y) {
            int py = sy + (ph == 1 ? 0 : y - dy);
            if (py < 0 || py >= sh) continue;
            // The stride is in bytes and may exceed four times the width, so the row offset is
            // added to the byte pointer before the cast to pixels.
            auto* row = reinterpret_cast<uint32_t*>(td + y * ts);
            for (int x = std::max(0, dx); x < std::min(tw, dx + w); ++x) {
                int px = sx + (pw == 1 ? 0 : x - dx);
                if (px < 0 || px >= sw) continue;
                row[x] = src(px, py);
            }
        }
    };
    // These go negative when the target is smaller than two corners, and piece then skips the
    // edges and centre. For a source 20 wide and W = 12, cw is 10 and mw is -8; the right corner
    // starts at column 2 and overwrites all but columns 0 and 1 of the left one, so the order of
    // the calls matters there.
    const int mw = W - 2 * cw, mh = H - 2 * ch;
    piece(0, 0, cw, ch, 0, 0, cw, ch);
    piece(cw, 0, 1, ch, cw, 0, mw, ch);
    piece(sw - cw, 0, cw, ch, W - cw, 0, cw, ch);
    piece(0, ch, cw, 1, 0, ch, cw, mh);
    piece(cw, ch, 1, 1, cw, ch, mw, mh);
    piece(sw - cw, ch, cw, 1, W - cw, ch, cw, mh);
    piece(0, sh - ch, cw, ch, 0, H - ch, cw, ch);
    piece(cw, sh - ch, 1, ch, cw, H - ch, mw, ch);
    piece(sw - cw, sh - ch, cw, ch, W - cw, H - ch, cw, ch);
    target.markChanged();
}

bool usable(const pb::BitmapDataPtr& b) { return b && !b->disposed() && b->width() > 0 && b->height() > 0; }

// Cuts toward zero, so 99.9 becomes 99 and 0.5 becomes 0. NaN and infinity also become 0, which
// both callers treat as an empty size.
int wholePixels(double v) { return std::isfinite(v) ? int(std::trunc(v)) : 0; }

}  // namespace

clsSupport::TextImages clsSupport::CreateTextImages(const std::string& text,
                                                                      const EmbeddedFontPtr& font, double size,
                                                                      const std::string& alignment, double width,
                                                                      double height, bool wordWrap, bool border,
                                                                      bool splitLines, int leading,
                                                                      double letterSpacing, bool kerning) {
    TextImages result;
    if (!font) return result;
    const int start = std::isfinite(size) ? int(std::trunc(size)) : 0;

    pb::TextFormat format;
    format.font = font->fontName;
    format.size = start;
    format.color = 0xFFFFFF;
    format.align = pb::TextFormat::alignFromName(alignment);
    format.leftMargin = 2;
    format.rightMargin = 2;
    format.leading = leading;
    format.letterSpacing = letterSpacing;
    format.kerning = kerning;

    auto field = pb::TextField::create();
    field->setEmbedFonts(true);
    field->setBorder(border);
    field->setBorderColor(0xFFFFFF);
    // Chosen once from the starting size, not the fitted one: a text that starts at 48 and shrinks
    // to 20 keeps Normal.
    field->setAntiAliasType(start < 40 ? pb::TextField::AntiAlias::Advanced : pb::TextField::AntiAlias::Normal);
    field->setWordWrap(wordWrap);
    field->setMultiline(wordWrap);
    field->setX(0);
    field->setY(0);
    field->setWidth(width);
    field->setHeight(height);
    field->setDefaultTextFormat(format);
    field->setText(text);
    field->setTextFormat(format);

    const pb::TextField::AutoSize sizing = autoSizeFor(alignment);
    // Holds the result when the loop below never runs: a start of 3 is reported as 3, and a size
    // that is not finite as 0.
    int finalSize = start;
    for (int s = start; s >= 4; --s) {
        finalSize = s;
        format.size = s;
        // The previous pass left the field at its measured width. Without this reset the next
        // smaller size would wrap at that width instead of at the box.
        if (wordWrap) field->setWidth(width);
        field->setTextFormat(format);
        // Self-sizing is switched on only to measure. It is switched off again before the
        // rounded-up size is set, so that the field keeps that fixed size.
        field->setAutoSize(sizing);
        const double w = std::ceil(field->width()), h = std::ceil(field->height());
        field->setAutoSize(pb::TextField::AutoSize::None);
        field->setTextFormat(format);
        field->setWidth(w);
        field->setHeight(h);
        // A wrapped field keeps the box's own width, which fits even when the box is fractional.
        const bool widthFits = wordWrap ? w <= std::ceil(width) : w <= width;
        // With a box 100.5 wide, a measured 101 passes when wrapped (the limit is rounded up to
        // 101) but fails when not wrapped. The height always meets the unrounded limit. Leaving
        // here keeps the field laid out at the size that fitted.
        if (widthFits && h <= height) break;
    }

    const int lines = field->numLines();
    if (wordWrap) {
        double widest = 0;
        for (int i = 0; i < lines; ++i)
            widest = std::max(widest, field->getLineMetrics(i).width + 4 + finalSize);
        // A widest line of 80.3 at final size 20 gives 80.3 + 4 + 20 = 104.3, so the field becomes
        // 105 wide. The width is changed before the text, bitmap and metrics are taken, so all
        // three come from this last layout.
        field->setWidth(std::ceil(widest));
    }

    result.text = text;
    if (splitLines) {
        std::string joined;
        // Counted anew, because the width may have changed since the earlier count.
        const int n = field->numLines();
        for (int i = 0; i < n; ++i) {
            std::string line = field->getLineText(i);
            // A line's text may still end in its own carriage return; dropping it leaves "\n" as
            // the one separator between joined lines.
            if (!line.empty() && line.back() == '\r') line.pop_back();
            if (i > 0) joined += '\n';
            joined += line;
        }
        result.text = joined;
    }

    const int bw = int(std::ceil(field->width())) + 4, bh = int(std::ceil(field->height())) + 4;
    result.bitmap = pb::BitmapData::create(bw, bh, true, 0);
    // The field is drawn in its own coordinates, so its position (moved by centre or right
    // self-sizing) does not shift it: its top-left corner lands at (1, 0).
    result.bitmap->draw(*field, pb::Matrix::translation(1, 0), nullptr, nullptr, false);

    for (int i = 0, n = field->numLines(); i < n; ++i) result.lines.push_back(field->getLineMetrics(i));
    result.fontSize = finalSize;
    return result;
}

pb::BitmapDataPtr clsSupport::CreateBitmapDataGlow(const pb::BitmapDataPtr& source, int size,
                                                            uint32_t color, bool knockout, bool smoothing,
                                                            double strength) {
    if (!source) return nullptr;
    // A negative size counts as 0. With size 2, a 50 x 20 source gives a 54 x 24 bitmap with the
    // picture at (2, 2), which leaves the glow room on every side.
    const int s = std::max(0, size);
    auto out = pb::BitmapData::create(source->width() + 2 * s, source->height() + 2 * s, true, 0);
    // A disposed or empty source is not drawn, but the caller still gets a bitmap rather than
    // null.
    if (usable(source)) out->draw(*source, pb::Matrix::translation(s, s), nullptr, nullptr, smoothing);
    pb::GlowFilter glow(color & 0xFFFFFF, 1, s, s, strength, 2, false, knockout);
    glow.apply(*out);
    return out;
}

void clsSupport::CreateDialogBackground(pb::Bitmap& target, const pb::BitmapDataPtr& source, double width,
                                                 double height, bool) {
    const int W = wholePixels(width), H = wholePixels(height);
    if (!usable(source) || W <= 0 || H <= 0) return;
    pb::BitmapDataPtr picture = target.bitmapData();
    // Reuse keeps the same bitmap object, so every other holder of it sees the new picture too. An
    // opaque bitmap is replaced even at the right size, because the result needs transparency.
    if (picture && !picture->disposed() && picture->transparent() && picture->width() == W &&
        picture->height() == H) {
        picture->fillRect(picture->rect(), 0);
    } else {
        picture = pb::BitmapData::create(W, H, true, 0);
        target.setBitmapData(picture);
    }
    nineSlice(*picture, *source, W, H);
}

pb::BitmapDataPtr clsSupport::CreateDialogBitmapData(const pb::BitmapDataPtr& source, double width,
                                                              double height, bool) {
    const int W = wholePixels(width), H = wholePixels(height);
    if (!usable(source) || W <= 0 || H <= 0) return nullptr;
    auto out = pb::BitmapData::create(W, H, true, 0);
    nineSlice(*out, *source, W, H);
    return out;
}

pb::BitmapDataPtr clsSupport::CreateHighlightedImage(const pb::BitmapDataPtr& source, uint32_t color,
                                                              double opacity) {
    if (!source) return nullptr;
    const int w = source->width(), h = source->height();
    auto out = pb::BitmapData::create(w, h, true, 0);
    // A disposed or empty source gives the blank bitmap, not null.
    if (!usable(source)) return out;
    out->copyPixels(*source, source->rect(), {0, 0});
    // A solid colour field carrying the source's alpha, pixel by pixel.
    auto layer = pb::BitmapData::create(w, h, true, 0);
    cairo_surface_flush(source->surface());
    const uint32_t rgb = color & 0xFFFFFF;
    for (int y = 0; y < h; ++y) {
        auto* s = reinterpret_cast<const uint32_t*>(source->data() + y * source->stride());
        auto* d = reinterpret_cast<uint32_t*>(layer->data() + y * layer->stride());
        // Only the source's alpha is kept and its colour is replaced, then the value is
        // premultiplied for storage. Alpha 0x80 with colour 0xFF0000 makes 0x80FF0000, stored as
        // 0x80800000.
        for (int x = 0; x < w; ++x) d[x] = pb::BitmapData::premultiply((s[x] & 0xFF000000u) | rgb);
    }
    layer->markChanged();
    pb::ColorTransform fade;
    // An opacity of 1.5 counts as 1, but NaN and infinity count as 0, which skips the layer and
    // returns a plain copy.
    fade.alphaMultiplier = std::clamp(std::isfinite(opacity) ? opacity : 0.0, 0.0, 1.0);
    if (fade.alphaMultiplier > 0) out->draw(*layer, pb::Matrix{}, &fade, nullptr, false);
    return out;
}

void clsSupport::DisposeOfSprite(pb::Sprite* sprite) {
    if (!sprite) return;
    // The lock gives null instead of throwing when no shared_ptr owns the sprite. Otherwise it
    // keeps the sprite alive for the setters that run after removeFromParent.
    auto keep = sprite->weak_from_this().lock();  // the parent may hold the last reference
    while (sprite->numChildren() > 0) sprite->removeChildAt(0);
    sprite->graphics().clear();
    sprite->setFilters({});
    sprite->removeFromParent();
    sprite->setX(0);
    sprite->setY(0);
    sprite->setScaleX(1);
    sprite->setScaleY(1);
    sprite->setRotation(0);
}
