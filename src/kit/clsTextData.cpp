// Text style construction with fresh default objects, and release.
#include "kit/clsTextData.h"

#include <cmath>

// Builds a text style whose gradient and font are filled in when the caller passes null, and later
// releases them. In the initialisers the names mean the parameters, so the null tests look at the
// arguments; a fontSize that is not finite becomes 12.
clsTextData::clsTextData(clsGradientPtr color, EmbeddedFontPtr font, double fontSize, clsSize bounds, int stroke,
                         uint32_t strokeColor, double strokeAlpha, pb::Point offset, std::string alignment,
                         int leading, double letterSpacing)
    : color(color ? std::move(color) : std::make_shared<clsGradient>()),
      font(font ? std::move(font) : EmbeddedFont::create("fontHouseHoliday")),
      fontSize(std::isfinite(fontSize) ? std::trunc(fontSize) : 12),
      stroke(stroke),
      strokeColor(strokeColor),
      strokeAlpha(strokeAlpha),
      offset(offset),
      alignment(std::move(alignment)),
      bounds(bounds),
      leading(leading),
      letterSpacing(letterSpacing) {}

// Leaves color and font null, so the style must not be used for layout afterwards. A second call
// changes nothing.
void clsTextData::destroy() {
    color.reset();
    font.reset();
    offset = {};
    alignment.clear();
    bounds = {};
}
