// The style of one text: gradient fill, typeface, starting size, outline, offset, alignment, fit box and spacing.
#pragma once
#include <cstdint>
#include <memory>
#include <string>

#include "kit/EmbeddedFont.h"
#include "kit/clsGradient.h"
#include "kit/clsSize.h"
#include "platform/Geometry.h"

class clsTextData {
public:
    /// Note the parameter order: `bounds` comes fourth, before `stroke`. A null gradient becomes a
    /// new gradient without stops and a null font a new "fontHouseHoliday", so every record built
    /// with defaults has objects of its own. A fractional `fontSize` is cut to a whole number.
    clsTextData(clsGradientPtr color = nullptr, EmbeddedFontPtr font = nullptr, double fontSize = 12,
                clsSize bounds = {}, int stroke = 0, uint32_t strokeColor = 0, double strokeAlpha = 1,
                pb::Point offset = {}, std::string alignment = "Left", int leading = 0, double letterSpacing = 0);

    /// Drops the gradient (shared, so not destroyed) and the font, empties the alignment and
    /// zeroes the box and the offset; the numeric fields stay.
    void destroy();

    /// Fill of the glyphs, painted once per laid-out line; usually shared with other styles.
    clsGradientPtr color;
    EmbeddedFontPtr font;
    /// Starting size; the layout lowers it one step at a time, not below 4, until the text fits.
    double fontSize;
    /// Size of the outline glow in pixels; 0 means no outline.
    int stroke;
    uint32_t strokeColor;
    /// Copied wherever a style is copied; the outline is always drawn opaque.
    double strokeAlpha;
    /// Pixels added by whichever control places the text.
    pb::Point offset;
    /// Paragraph alignment, any case, for the layout. For placement it is compared exactly: only
    /// "left" hangs a rendered text from its origin; anything else (the default "Left" too) centres it.
    std::string alignment;
    /// The fit box (for a button label: the inset from the button's picture size).
    clsSize bounds;
    /// Extra pixels between lines.
    int leading;
    /// Extra pixels between letters.
    double letterSpacing;
};

using clsTextDataPtr = std::shared_ptr<clsTextData>;
