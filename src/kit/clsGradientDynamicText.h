// One text shown as a single bitmap: laid out in an embedded font and shrunk until it fits its
// box, each line filled with the style's gradient, outlined with a glow when the style asks, and
// hung from the object's origin ("left") or centred on it (any other alignment).
#pragma once
#include <memory>
#include <string>
#include <vector>

#include "kit/clsSize.h"
#include "kit/clsTextData.h"
#include "platform/Bitmap.h"
#include "platform/Sprite.h"
#include "platform/TextField.h"

class EntryObject;

class clsGradientDynamicText : public pb::Sprite {
public:
    /// A null style becomes a default clsTextData; a null `altBounds` a copy of the style's box
    /// taken now. Renders at once and takes no pointer input (nor do its children).
    clsGradientDynamicText(EntryObject* root, const std::string& text, clsTextDataPtr textData = nullptr,
                           bool wordWrap = false, const clsSize* altBounds = nullptr,
                           std::string redrawQuality = "best", bool forceWrappingByNewLine = true,
                           bool useSmoothing = false, double strokeStrength = 10);
    static std::shared_ptr<clsGradientDynamicText> create(EntryObject* root, const std::string& text,
                                                          clsTextDataPtr textData = nullptr, bool wordWrap = false,
                                                          const clsSize* altBounds = nullptr,
                                                          std::string redrawQuality = "best",
                                                          bool forceWrappingByNewLine = true,
                                                          bool useSmoothing = false, double strokeStrength = 10) {
        return std::make_shared<clsGradientDynamicText>(root, text, std::move(textData), wordWrap, altBounds,
                                                        std::move(redrawQuality), forceWrappingByNewLine,
                                                        useSmoothing, strokeStrength);
    }

    /// The current text: after a render with `forceWrappingByNewLine` its laid-out lines joined by
    /// "\n" (no trailing carriage returns), otherwise the text as it was set.
    const std::string& text() const { return text_; }
    /// Renders the new text; nothing when it equals the current one, unless ForceRedrawOnSet.
    void setText(const std::string& value);
    /// Renders the current text with the current style and `altBounds` (call it after changing them).
    void RedrawText();
    /// Empties and detaches the object, drops the style and the box, disposes the picture in
    /// `Image` (when there is one) and drops `Image` and `lines`.
    void destroy();

    /// The style, shared with its owner and read at every render.
    clsTextDataPtr textData;
    /// Whether lines wrap at the fit width; without it they break only at newlines in the text.
    bool wordWrap;
    /// The fit box of every render.
    clsSize altBounds;
    /// The only child: holds the rendered picture, which this object owns (a picture an owner
    /// puts into it is handed over too).
    std::shared_ptr<pb::Bitmap> Image;
    /// Stored only: text is always drawn at the best quality.
    std::string redrawQuality;
    /// When true, setting the same text renders again.
    bool ForceRedrawOnSet = false;
    /// When true, the text is stored after each render as its laid-out lines joined by "\n".
    bool forceWrappingByNewLine;
    /// Metrics of the laid-out lines of the last render, first line first.
    std::vector<pb::TextLineMetrics> lines;
    /// Smoothing of the glow drawing and of the picture when it is scaled.
    bool useSmoothing;
    /// Strength of the outline glow.
    double strokeStrength;

private:
    EntryObject* root_;
    std::string text_;
};

using clsGradientDynamicTextPtr = std::shared_ptr<clsGradientDynamicText>;
