// A box of laid-out text on the display tree: static or typed-into, measured by line and by
// character, drawn once per change into a cached picture at the scale it is shown.
#pragma once
#include <optional>
#include <string>
#include <vector>

#include "platform/BitmapData.h"
#include "platform/DisplayObject.h"
#include "platform/Fonts.h"
#include "platform/TextFormat.h"

typedef struct _PangoLayout PangoLayout;

namespace pb {

/// Measures of one laid-out line, in pixels of the field's coordinates. height = ascent +
/// descent + leading; x is where the line's first character starts (gutter and margins included).
struct TextLineMetrics {
    double x = 0, width = 0, height = 0, ascent = 0, descent = 0, leading = 0;
};

/// Text inside a box. The text starts 2 px inside the box (the gutter) on every side; the box
/// is the field's bounds and hit area and clips what is drawn. Character indices count Unicode
/// code points of the UTF-8 text. Line breaks ("\n", "\r", "\r\n") in the text always start a new
/// line; `multiline` only decides whether typed line breaks are taken.
class TextField : public DisplayObject {
public:
    enum class AutoSize { None, Left, Center, Right };
    enum class Type { Dynamic, Input };
    using AntiAlias = Fonts::AntiAlias;

    static constexpr const char* CHANGE = "change";
    static constexpr const char* FOCUS_IN = "focusIn";
    static constexpr const char* FOCUS_OUT = "focusOut";
    /// Space between the box and the text, on every side.
    static constexpr double GUTTER = 2;

    TextField();
    ~TextField() override;
    static std::shared_ptr<TextField> create() { return std::make_shared<TextField>(); }

    const std::string& text() const { return text_; }
    /// Replaces the text (invalid UTF-8 is traced and repaired); it takes the default format,
    /// the caret goes to its end and the selection is cleared.
    void setText(const std::string& utf8);
    /// Number of characters.
    int length() const { return int(byteAt_.size()) - 1; }

    /// The format new text takes.
    const TextFormat& defaultTextFormat() const { return defaultFormat_; }
    void setDefaultTextFormat(const TextFormat& f);
    /// The format of the current text.
    const TextFormat& getTextFormat() const { return format_; }
    /// Applies a format to the whole current text (until the text is replaced).
    void setTextFormat(const TextFormat& f);

    /// All text uses the app's own fonts; the flag is kept as set.
    bool embedFonts() const { return embedFonts_; }
    void setEmbedFonts(bool v) { embedFonts_ = v; }

    /// Sets the width of the box in the parent's coordinates (the box, not the scale, changes).
    void setWidth(double w) override;
    /// Sets the height of the box in the parent's coordinates.
    void setHeight(double h) override;
    /// The box's size in the field's own coordinates.
    double boxWidth() const { return boxW_; }
    double boxHeight() const { return boxH_; }

    bool wordWrap() const { return wordWrap_; }
    /// Wraps lines at the box width (less gutters and margins).
    void setWordWrap(bool v);
    bool multiline() const { return multiline_; }
    void setMultiline(bool v) { multiline_ = v; }
    AutoSize autoSize() const { return autoSize_; }
    /// Lets the box follow its text: height always, width too when not wrapping, keeping the
    /// left edge, the centre or the right edge in place.
    void setAutoSize(AutoSize a);
    /// Text cannot be selected with the pointer in this runtime; the flag is kept as set.
    bool selectable() const { return selectable_; }
    void setSelectable(bool v) { selectable_ = v; }
    AntiAlias antiAliasType() const { return antiAlias_; }
    /// Normal: unhinted grey coverage; Advanced: lightly hinted outlines for small text.
    void setAntiAliasType(AntiAlias a);

    bool background() const { return background_; }
    void setBackground(bool v);
    uint32_t backgroundColor() const { return backgroundColor_; }
    void setBackgroundColor(uint32_t rgb);
    bool border() const { return border_; }
    /// A 1 px line just inside the box.
    void setBorder(bool v);
    uint32_t borderColor() const { return borderColor_; }
    void setBorderColor(uint32_t rgb);

    /// Width of the widest line and height of all lines, without gutters.
    double textWidth() const;
    double textHeight() const;
    int numLines() const;
    /// A line's characters as laid out; a line ended by a line break ends with "\r".
    std::string getLineText(int line) const;
    /// Measures of a line; zeros (traced) for a line that does not exist.
    TextLineMetrics getLineMetrics(int line) const;
    /// The character's box in field coordinates; none for a line break or an index out of range.
    std::optional<Rect> getCharBoundaries(int index) const;
    /// The character whose box holds the point (field coordinates), or -1.
    int getCharIndexAtPoint(double x, double y) const;

    // Typing. The stage forwards text input and editing keys to the focused field.
    Type type() const { return type_; }
    void setType(Type t);
    /// Allowed characters, e.g. "0-9" or "A-Za-z ": ranges with '-', '^' to exclude what follows,
    /// '\' to take the next character literally. None allows everything; "" allows nothing.
    const std::optional<std::string>& restrict() const { return restrict_; }
    void setRestrict(std::optional<std::string> r) { restrict_ = std::move(r); }
    /// Most characters that typing may leave in the field; 0 for no limit.
    int maxChars() const { return maxChars_; }
    void setMaxChars(int n) { maxChars_ = n < 0 ? 0 : n; }
    /// Types text at the caret (replacing the selection), keeping only allowed characters within
    /// maxChars; dispatches "change" when the text changed. Ignored unless the field is an input.
    void insertText(const std::string& utf8);
    /// Deletes the selection or the character before the caret; "change" when something went.
    void backspace();
    /// Gives or takes the keyboard focus, dispatching "focusIn" or "focusOut" on a change; the
    /// stage keeps at most one field focused.
    void setFocus(bool focused);
    bool hasFocus() const { return focused_; }
    /// Selects characters [begin, end) (clamped); the caret goes to end.
    void setSelection(int begin, int end);
    int selectionBeginIndex() const { return selBegin_; }
    int selectionEndIndex() const { return selEnd_; }
    int caretIndex() const { return caret_; }
    /// Whether focusing the field asks for the soft keyboard.
    bool needsSoftKeyboard() const { return needsSoftKeyboard_; }
    void setNeedsSoftKeyboard(bool v) { needsSoftKeyboard_ = v; }
    /// Asks for the soft keyboard; false where there is none (desktop).
    bool requestSoftKeyboard();

    /// Layouts made and pictures drawn by every field so far (tests and benchmarks: which frame
    /// did the text work). Frame thread only, as every field is.
    static uint64_t layoutsMade() { return layoutsMade_; }
    static uint64_t picturesDrawn() { return picturesDrawn_; }

    Rect contentBounds() const override;
    /// By the box, with or without the shape flag.
    bool hitContent(Point local, bool shape) const override;
    void collectContent(RenderList& list, const RenderState& state) const override;

private:
    struct Line {
        int firstChar = 0, endChar = 0;  // [firstChar, endChar) including the line break
        int breakByte = 0;               // where the line's own characters end (a break may follow)
        double top = 0;                  // relative to the layout's origin, like metrics.x
        TextLineMetrics metrics;
    };

    void changed();
    void ensureLayout() const;
    void ensureCharRects() const;
    void applyAutoSize();
    void indexText();
    bool allowed(uint32_t codepoint) const;
    void replaceRange(int begin, int end, const std::string& utf8);
    void render(double scale) const;
    double originX() const;

    std::string text_;
    std::vector<int> byteAt_{0};  // byte offset of every character, and of the end
    TextFormat defaultFormat_, format_;
    double boxW_ = 100, boxH_ = 100;
    bool embedFonts_ = false, wordWrap_ = false, multiline_ = false, selectable_ = true;
    AutoSize autoSize_ = AutoSize::None;
    AntiAlias antiAlias_ = AntiAlias::Normal;
    bool background_ = false, border_ = false;
    uint32_t backgroundColor_ = 0xFFFFFF, borderColor_ = 0x000000;
    Type type_ = Type::Dynamic;
    std::optional<std::string> restrict_;
    int maxChars_ = 0;
    bool focused_ = false, needsSoftKeyboard_ = false;
    int caret_ = 0, selBegin_ = 0, selEnd_ = 0;

    mutable PangoLayout* layout_ = nullptr;
    mutable bool layoutDirty_ = true, charRectsDirty_ = true;
    mutable std::vector<Line> lines_;
    mutable std::vector<std::optional<Rect>> charRects_;
    mutable double textW_ = 0, textH_ = 0, blockW_ = 0;
    uint64_t generation_ = 1;  // bumped by every change to what is drawn
    mutable BitmapDataPtr picture_;
    mutable uint64_t pictureGeneration_ = 0;
    mutable double pictureScale_ = 0;
    static inline uint64_t layoutsMade_ = 0, picturesDrawn_ = 0;
};

}  // namespace pb
