// Rendered gradient text: layout through the support renderer, a gradient band per line, outline and placement.
#include "kit/clsGradientDynamicText.h"

#include <algorithm>
#include <cmath>

#include "core/App.h"
#include "kit/clsSupport.h"
#include "platform/Graphics.h"
#include "platform/Shape.h"

namespace {

// The gradient fill of one band, as the display tree's fill takes it; stops beyond the shortest
// of the three arrays are left out.
void fillBand(pb::Graphics& g, const clsGradient& grad, double width, double lineHeight) {
    // With 3 colours, 2 alphas and 3 ratios n is 2, so the range copies below stay inside each
    // array.
    const size_t n = std::min({grad.colors.size(), grad.alphas.size(), grad.ratios.size()});
    std::vector<uint32_t> colors(grad.colors.begin(), grad.colors.begin() + long(n));
    std::vector<double> alphas(grad.alphas.begin(), grad.alphas.begin() + long(n));
    std::vector<double> ratios(grad.ratios.begin(), grad.ratios.begin() + long(n));
    // Any type other than "radial" counts as linear, and any spread other than "reflect" or
    // "repeat" pads, the cleared names of a destroyed gradient included.
    pb::GradientType type = grad.type == "radial" ? pb::GradientType::Radial : pb::GradientType::Linear;
    pb::SpreadMethod spread = grad.spread == "reflect"  ? pb::SpreadMethod::Reflect
                              : grad.spread == "repeat" ? pb::SpreadMethod::Repeat
                                                        : pb::SpreadMethod::Pad;
    pb::Matrix box = pb::Graphics::gradientBox(width, lineHeight, grad.rotation * M_PI / 180, grad.translation.x,
                                               grad.translation.y);
    g.beginGradientFill(type, std::move(colors), std::move(alphas), std::move(ratios), &box, spread);
    g.drawRect(0, 0, width, lineHeight + 4);
    g.endFill();
}

// Keeps the colours of `colour` and takes the alpha of `shape`, pixel by pixel.
void takeAlpha(pb::BitmapData& colour, const pb::BitmapData& shape) {
    // A disposed bitmap has no pixels to read or write.
    if (colour.disposed() || shape.disposed()) return;
    // Cairo may still hold pending drawing, which has to reach memory before the pixels are
    // touched directly.
    cairo_surface_flush(colour.surface());
    cairo_surface_flush(shape.surface());
    const int w = std::min(colour.width(), shape.width()), h = std::min(colour.height(), shape.height());
    for (int y = 0; y < h; ++y) {
        auto* d = reinterpret_cast<uint32_t*>(colour.data() + y * colour.stride());
        auto* s = reinterpret_cast<const uint32_t*>(shape.data() + y * shape.stride());
        for (int x = 0; x < w; ++x) {
            // Pixels are stored with the colour multiplied by alpha, so the old alpha is divided
            // out before the new one is applied; otherwise the colour would be darkened twice. A
            // red 0x80800000 is 0xFF red at alpha 0x80, and with a glyph alpha of 0x40 it becomes
            // 0x40400000.
            uint32_t straight = pb::BitmapData::unpremultiply(d[x]);
            d[x] = pb::BitmapData::premultiply((s[x] & 0xFF000000u) | (straight & 0xFFFFFF));
        }
    }
    // The loop wrote past the drawing calls, so the bitmap has to be told that its pixels differ.
    colour.markChanged();
}

}  // namespace

// The box is read from textData, not from the style parameter, which has been moved from by then.
// This relies on textData being declared before altBounds, since members are initialised in
// declaration order.
clsGradientDynamicText::clsGradientDynamicText(EntryObject* root, const std::string& text, clsTextDataPtr style,
                                               bool wrap, const clsSize* bounds, std::string quality,
                                               bool forceWrapping, bool smoothing, double strength)
    : textData(style ? std::move(style) : std::make_shared<clsTextData>()),
      wordWrap(wrap),
      altBounds(bounds ? *bounds : clsSize(textData->bounds.width, textData->bounds.height)),
      Image(pb::Bitmap::create()),
      redrawQuality(std::move(quality)),
      forceWrappingByNewLine(forceWrapping),
      useSmoothing(smoothing),
      strokeStrength(strength),
      root_(root),
      text_(text) {
    addChild(Image);
    RedrawText();
    setMouseEnabled(false);
    setMouseChildren(false);
}

// The comparison is with the stored text, which a render may have rewritten: if "one two" was
// wrapped to "one\ntwo", setting "one two" again renders again.
void clsGradientDynamicText::setText(const std::string& value) {
    if (value == text_ && !ForceRedrawOnSet) return;
    text_ = value;
    RedrawText();
}

// The text is laid out as a glyph mask, gradient bands are painted on a picture of the same size,
// the mask's alpha cuts the letters out of them, and the outline and placement follow.
void clsGradientDynamicText::RedrawText() {
    // After destroy both are null, so a late call does nothing.
    if (!textData || !Image) return;
    const clsTextData& style = *textData;
    auto laid = clsSupport::CreateTextImages(text_, style.font, style.fontSize, style.alignment,
                                                      altBounds.width, altBounds.height, wordWrap, false,
                                                      forceWrappingByNewLine, style.leading, style.letterSpacing);
    // The old picture and line metrics go, so nothing stale stays on show; the text itself is kept
    // for a later redraw.
    if (!laid.bitmap) {
        App::Log("clsGradientDynamicText: the style has no font; '" + text_ + "' is not drawn.");
        Image->setBitmapData(nullptr);
        lines.clear();
        return;
    }
    lines = laid.lines;
    text_ = laid.text;
    const pb::BitmapData& glyphs = *laid.bitmap;

    auto picture = pb::BitmapData::create(glyphs.width(), glyphs.height(), true, 0);
    // Without a gradient the picture stays fully transparent with zero colour, so the letters come
    // out black.
    if (style.color) {
        // One band per line, its gradient box as high as the line; bands are 4 px taller, so they
        // overlap and their last rows take the end colour.
        int y = 2;
        // Later bands are painted over the extra rows of the ones before.
        for (const pb::TextLineMetrics& line : lines) {
            auto band = pb::Shape::create();
            fillBand(band->graphics(), *style.color, glyphs.width(), line.height);
            picture->draw(*band, pb::Matrix::translation(0, y), nullptr, nullptr, false);
            // The style's own leading is taken off the line's, and the fraction is dropped at each
            // step: with line height 20.6 and both leadings 0, y runs 2, 22, 42.
            y = int(std::trunc(y + line.height + line.leading - style.leading));
        }
    }
    // This has to come before the glow, which would otherwise outline the full-width bands instead
    // of the letters.
    takeAlpha(*picture, glyphs);

    if (style.stroke > 0)
        picture = clsSupport::CreateBitmapDataGlow(picture, style.stroke, style.strokeColor, false,
                                                            useSmoothing, strokeStrength);

    Image->setBitmapData(picture);
    Image->setSmoothing(useSmoothing);
    if (style.alignment == "left") {
        Image->setX(0);
        Image->setY(0);
    } else {
        // Measured on the final picture, after any outline: one of 200 x 60 is put at (-100, -30).
        Image->setX(-picture->width() / 2.0);
        Image->setY(-picture->height() / 2.0);
    }
}

void clsGradientDynamicText::destroy() {
    auto keep = weak_from_this().lock();  // removal from the parent may drop the last reference
    clsSupport::DisposeOfSprite(this);
    textData.reset();
    altBounds = {};
    // The pixels are released even if something else still holds this bitmap data. After a render
    // without a font there are none to release.
    if (Image && Image->bitmapData()) Image->bitmapData()->dispose();
    Image.reset();
    lines.clear();
}
