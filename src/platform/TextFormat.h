// The look of a run of text in a text field: typeface, size, colour, alignment and spacing.
#pragma once
#include <cstdint>
#include <string>

namespace pb {

enum class TextAlign { Left, Center, Right, Justify };

/// A plain record; sizes and spacings are in pixels of the field's own coordinates.
struct TextFormat {
    std::string font;           // one of the app's typeface names (see Fonts); unknown names fall back
    double size = 12;           // em size in pixels (not points)
    uint32_t color = 0x000000;  // 0xRRGGBB, drawn opaque
    bool bold = false;
    bool italic = false;
    TextAlign align = TextAlign::Left;
    double leading = 0;         // extra pixels between lines (may be negative)
    double letterSpacing = 0;   // extra pixels between characters
    bool kerning = false;       // the font's pair kerning
    double leftMargin = 0;      // pixels kept free inside the gutter, left and right
    double rightMargin = 0;

    bool operator==(const TextFormat&) const = default;

    /// Alignment from its name ("left", "center", "right", "justify", any case); left when unknown.
    static TextAlign alignFromName(const std::string& name);
};

inline TextAlign TextFormat::alignFromName(const std::string& name) {
    std::string s;
    for (char c : name) s += char(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
    if (s == "center") return TextAlign::Center;
    if (s == "right") return TextAlign::Right;
    if (s == "justify") return TextAlign::Justify;
    return TextAlign::Left;
}

}  // namespace pb
