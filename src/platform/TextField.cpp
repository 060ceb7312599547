// Text field layout with pango, measurement queries, typing and the cached picture.
#include "platform/TextField.h"

#include <glib.h>
#include <pango/pangocairo.h>

#include <algorithm>
#include <cmath>

#include "platform/Log.h"

namespace pb {

namespace {

// Lays out text with pango and keeps the lines, character boxes and picture in caches rebuilt on
// demand. Setters that affect the layout call changed(), which marks the caches stale and raises
// generation_; queries go through ensureLayout() or ensureCharRects() before reading.
// collectContent() redraws the picture only when generation_ or the drawing scale differs from the
// last one. Typing and backspace share replaceRange(). Public positions are character indexes,
// which byteAt_ converts to the UTF-8 byte offsets pango works in.
constexpr double kMaxPicturePixels = 8192;  // per side; larger fields are drawn at a lower scale

// Pango counts in 1/1024 of a pixel, so 1536 units are 1.5 px.
double toPx(int pangoUnits) { return double(pangoUnits) / PANGO_SCALE; }

std::string repairUtf8(const std::string& s, const char* where) {
    // With an explicit length a NUL byte counts as invalid too, so the loops here that stop at NUL
    // still see the whole text.
    if (g_utf8_validate(s.data(), gssize(s.size()), nullptr)) return s;
    trace(std::string("TextField: invalid UTF-8 in ") + where + ", bad bytes replaced");
    gchar* fixed = g_utf8_make_valid(s.data(), gssize(s.size()));
    std::string out(fixed);
    g_free(fixed);
    return out;
}

// The input must be valid UTF-8: g_utf8_next_char steps by the lead byte without checking what
// follows.
std::vector<uint32_t> codepoints(const std::string& s) {
    std::vector<uint32_t> out;
    for (const char* p = s.c_str(); *p; p = g_utf8_next_char(p)) out.push_back(g_utf8_get_char(p));
    return out;
}

void setSourceRgb(cairo_t* cr, uint32_t rgb) {
    cairo_set_source_rgb(cr, ((rgb >> 16) & 0xFF) / 255.0, ((rgb >> 8) & 0xFF) / 255.0, (rgb & 0xFF) / 255.0);
}

void checkSize(const TextFormat& f) {
    // Written as a negated comparison so that NaN is reported as well.
    if (!(f.size >= 1)) trace("TextField: font size " + std::to_string(f.size) + " is below 1 px; drawn at 1 px");
}

}  // namespace

TextField::TextField() = default;

TextField::~TextField() {
    if (layout_) g_object_unref(layout_);
}

void TextField::changed() {
    layoutDirty_ = charRectsDirty_ = true;
    ++generation_;
    // Self-sizing takes effect at once, so the box and position read right after a change.
    if (autoSize_ != AutoSize::None) {
        // applyAutoSize() reads textW_ and textH_ without refreshing them, so the layout has to be
        // made first.
        ensureLayout();
        applyAutoSize();
    }
}

// Records the byte offset of each character plus one final entry for the end: "aéb" gives 0, 1, 3,
// 4. The end entry lets a range or caret at the end of the text be looked up like any other, so
// this must run after each edit of text_ before byteAt_ is used.
void TextField::indexText() {
    byteAt_.clear();
    for (const char* p = text_.c_str(); *p; p = g_utf8_next_char(p)) byteAt_.push_back(int(p - text_.c_str()));
    byteAt_.push_back(int(text_.size()));
}

void TextField::setText(const std::string& utf8) {
    std::string text = repairUtf8(utf8, "text");
    // The format is compared too, because setting text returns the field to the default format
    // after a setTextFormat().
    if (text == text_ && format_ == defaultFormat_) {
        // Labels are often set every frame to the same text: keep the layout and the picture.
        setSelection(length(), length());
        return;
    }
    text_ = std::move(text);
    indexText();
    format_ = defaultFormat_;
    caret_ = selBegin_ = selEnd_ = length();
    changed();
}

void TextField::setDefaultTextFormat(const TextFormat& f) {
    checkSize(f);
    // Nothing is redrawn: the default reaches the shown text only at the next setText().
    defaultFormat_ = f;
}

void TextField::setTextFormat(const TextFormat& f) {
    checkSize(f);
    if (f == format_) return;
    format_ = f;
    changed();
}

void TextField::setWidth(double w) {
    double s = std::fabs(scaleX());
    // The width is given in the parent's units and the box is kept unscaled: 200 at scaleX 2
    // stores 100. At scale 0 the value is taken as it is.
    double box = s > 0 ? w / s : w;
    // Catches NaN as well as negative widths.
    if (!(box >= 0)) box = 0;
    if (box == boxW_) return;
    boxW_ = box;
    // With self-sizing on and word wrap off, this replaces the width just set with that of the
    // text.
    changed();
}

void TextField::setHeight(double h) {
    double s = std::fabs(scaleY());
    double box = s > 0 ? h / s : h;
    if (!(box >= 0)) box = 0;
    if (box == boxH_) return;
    boxH_ = box;
    changed();
}

void TextField::setWordWrap(bool v) {
    if (v == wordWrap_) return;
    wordWrap_ = v;
    changed();
}

void TextField::setAutoSize(AutoSize a) {
    if (a == autoSize_) return;
    autoSize_ = a;
    changed();
}

void TextField::setAntiAliasType(AntiAlias a) {
    if (a == antiAlias_) return;
    antiAlias_ = a;
    // A layout belongs to one context; the next layout is made in the other mode's context.
    if (layout_) g_object_unref(layout_);
    // ensureLayout() makes a new layout when it finds null, but only if the layout is marked
    // dirty, so changed() has to follow.
    layout_ = nullptr;
    changed();
}

// Each setter redraws only when what is shown changes, so a frame that sets the same values
// again uploads nothing.
void TextField::setBackground(bool v) {
    if (v == background_) return;
    background_ = v;
    ++generation_;
}

void TextField::setBackgroundColor(uint32_t rgb) {
    // Masked before the comparison, so differing upper bits do not count as a new colour.
    rgb &= 0xFFFFFF;
    if (rgb == backgroundColor_) return;
    backgroundColor_ = rgb;
    // While the background is hidden the colour is only stored; setBackground(true) causes the
    // redraw later.
    if (background_) ++generation_;
}

void TextField::setBorder(bool v) {
    if (v == border_) return;
    border_ = v;
    ++generation_;
}

void TextField::setBorderColor(uint32_t rgb) {
    rgb &= 0xFFFFFF;
    if (rgb == borderColor_) return;
    borderColor_ = rgb;
    if (border_) ++generation_;
}

void TextField::setType(Type t) {
    if (t == type_) return;
    type_ = t;
    if (focused_) ++generation_;  // the caret and selection show only in a focused input
}

void TextField::ensureLayout() const {
    if (!layoutDirty_) return;
    layoutDirty_ = false;
    // The character boxes are measured from this layout, so they go stale with it.
    charRectsDirty_ = true;
    ++layoutsMade_;
    Fonts& fonts = Fonts::shared();
    // The layout object is reused between rebuilds, so the steps below set each property again,
    // even back to its default, or an old value would linger.
    if (!layout_) layout_ = pango_layout_new(fonts.context(antiAlias_));
    pango_layout_set_text(layout_, text_.data(), int(text_.size()));

    PangoFontDescription* desc = fonts.describe(format_);
    pango_layout_set_font_description(layout_, desc);
    pango_font_description_free(desc);

    PangoAttrList* attrs = pango_attr_list_new();
    if (format_.letterSpacing != 0)
        pango_attr_list_insert(attrs, pango_attr_letter_spacing_new(int(std::lround(format_.letterSpacing * PANGO_SCALE))));
    if (!format_.kerning) pango_attr_list_insert(attrs, pango_attr_font_features_new("kern=0"));
    pango_layout_set_attributes(layout_, attrs);
    // The layout holds its own reference to the list, so this one is released.
    pango_attr_list_unref(attrs);

    double avail = boxW_ - 2 * GUTTER - format_.leftMargin - format_.rightMargin;
    if (wordWrap_) {
        // A box narrower than its gutters and margins makes avail negative, and pango takes a
        // width of -1 as no wrapping; the floor of 1 px keeps the text wrapped.
        pango_layout_set_width(layout_, int(std::max(avail, 1.0) * PANGO_SCALE));
        // Breaks between words, and inside a word only when it does not fit a line by itself.
        pango_layout_set_wrap(layout_, PANGO_WRAP_WORD_CHAR);
    } else {
        pango_layout_set_width(layout_, -1);
    }
    PangoAlignment al = PANGO_ALIGN_LEFT;
    if (format_.align == TextAlign::Center) al = PANGO_ALIGN_CENTER;
    if (format_.align == TextAlign::Right) al = PANGO_ALIGN_RIGHT;
    pango_layout_set_alignment(layout_, al);
    pango_layout_set_justify(layout_, format_.align == TextAlign::Justify && wordWrap_);
    pango_layout_set_spacing(layout_, int(std::lround(format_.leading * PANGO_SCALE)));

    lines_.clear();
    textW_ = 0;
    PangoLayoutIter* it = pango_layout_get_iter(layout_);
    // Pango gives even an empty text one line, so the body can run before the first test and
    // numLines() is at least 1.
    do {
        PangoLayoutLine* pl = pango_layout_iter_get_line_readonly(it);
        PangoRectangle logical;
        pango_layout_iter_get_line_extents(it, nullptr, &logical);
        int baseline = pango_layout_iter_get_baseline(it);
        Line line;
        line.firstChar = int(std::lower_bound(byteAt_.begin(), byteAt_.end(), pl->start_index) - byteAt_.begin());
        // Pango's line length leaves out the line break. For "ab\ncd" the first line has breakByte
        // 2 while the next starts at byte 3, which is how getLineText() recognises a break.
        line.breakByte = pl->start_index + pl->length;
        line.top = toPx(logical.y);
        line.metrics.x = toPx(logical.x);
        line.metrics.width = toPx(logical.width);
        line.metrics.ascent = toPx(baseline - logical.y);
        line.metrics.descent = toPx(logical.height) - line.metrics.ascent;
        line.metrics.leading = format_.leading;
        line.metrics.height = line.metrics.ascent + line.metrics.descent + line.metrics.leading;
        textW_ = std::max(textW_, line.metrics.width);
        lines_.push_back(line);
    } while (pango_layout_iter_next_line(it));
    pango_layout_iter_free(it);
    // A line ends where the next begins, so its break character belongs to it: in "ab\ncd" the
    // lines cover characters 0 to 3 and 3 to 5, ends excluded.
    for (size_t i = 0; i < lines_.size(); ++i)
        lines_[i].endChar = i + 1 < lines_.size() ? lines_[i + 1].firstChar : length();

    PangoRectangle all;
    pango_layout_get_extents(layout_, nullptr, &all);
    textH_ = toPx(all.height);
    blockW_ = toPx(all.width);
}

// Callers must have run ensureLayout(), since blockW_ is read as it stands. With 100 px available
// and a block of 60, Center adds 20 and Right adds 40; a block wider than the space gives a
// negative shift, so centred text spills over both sides.
double TextField::originX() const {
    double x = GUTTER + format_.leftMargin;
    if (wordWrap_) return x;  // pango aligns wrapped lines within the box width itself
    // Unwrapped text is aligned by pango within its widest line; place that block in the box.
    double avail = boxW_ - 2 * GUTTER - format_.leftMargin - format_.rightMargin;
    if (format_.align == TextAlign::Center) x += (avail - blockW_) / 2;
    if (format_.align == TextAlign::Right) x += avail - blockW_;
    return x;
}

void TextField::applyAutoSize() {
    if (autoSize_ == AutoSize::None) return;
    // A wrapped field keeps its width, as its lines depend on it, and only the height follows the
    // text.
    double newW = wordWrap_ ? boxW_ : textW_ + 2 * GUTTER + format_.leftMargin + format_.rightMargin;
    double newH = textH_ + 2 * GUTTER;
    double dx = 0;
    if (!wordWrap_) {
        // Shrinking from 100 to 60 moves the left edge by 20 for Center and by 40 for Right, which
        // keeps the middle or the right edge in place.
        if (autoSize_ == AutoSize::Center) dx = (boxW_ - newW) / 2;
        if (autoSize_ == AutoSize::Right) dx = boxW_ - newW;
    }
    if (newW != boxW_ || newH != boxH_) ++generation_;
    boxW_ = newW;
    boxH_ = newH;
    if (dx != 0) {
        // The kept edge stays put in the parent, whatever the field's scale and rotation.
        Point shift = Matrix::compose(0, 0, scaleX(), scaleY(), rotation()).apply({dx, 0});
        setX(x() + shift.x);
        setY(y() + shift.y);
    }
}

double TextField::textWidth() const {
    ensureLayout();
    return textW_;
}

double TextField::textHeight() const {
    ensureLayout();
    return textH_;
}

int TextField::numLines() const {
    ensureLayout();
    return int(lines_.size());
}

std::string TextField::getLineText(int line) const {
    ensureLayout();
    if (line < 0 || line >= int(lines_.size())) {
        trace("TextField: getLineText(" + std::to_string(line) + ") out of range");
        return {};
    }
    const Line& l = lines_[line];
    int begin = byteAt_[l.firstChar], end = byteAt_[l.endChar];
    std::string s = text_.substr(begin, std::max(0, std::min(l.breakByte, end) - begin));
    if (l.breakByte < end) s += '\r';
    return s;
}

TextLineMetrics TextField::getLineMetrics(int line) const {
    ensureLayout();
    if (line < 0 || line >= int(lines_.size())) {
        trace("TextField: getLineMetrics(" + std::to_string(line) + ") out of range");
        return {};
    }
    TextLineMetrics m = lines_[line].metrics;
    // The stored x is relative to the pango layout; this turns it into field coordinates.
    m.x += originX();
    return m;
}

void TextField::ensureCharRects() const {
    ensureLayout();
    if (!charRectsDirty_) return;
    charRectsDirty_ = false;
    // Characters that the walk gives no box, such as line breaks, stay empty, and
    // getCharBoundaries() returns nothing for them.
    charRects_.assign(length(), std::nullopt);
    // One walk over the characters: asking pango for each index on its own
    // (pango_layout_index_to_pos) counts from the start of the text every time, which made
    // the boxes of a long text cost the square of its length.
    PangoLayoutIter* it = pango_layout_get_iter(layout_);
    do {
        const int index = pango_layout_iter_get_index(it);
        const PangoLayoutLine* pl = pango_layout_iter_get_line_readonly(it);
        // In a do-while loop, continue jumps to the condition, so the iterator still advances.
        if (index >= pl->start_index + pl->length) continue;  // the line break itself has no box
        auto at = std::lower_bound(byteAt_.begin(), byteAt_.end(), index);
        if (at == byteAt_.end() || *at != index) continue;
        const int c = int(at - byteAt_.begin());
        // The first box found for a character is kept, and the end entry of byteAt_ is not a
        // character.
        if (c >= length() || charRects_[c]) continue;
        PangoRectangle pos;
        pango_layout_iter_get_char_extents(it, &pos);
        // A negative width means the box extends to the left of pos.x; x 10 with width -4 becomes
        // x 6 with width 4.
        double x0 = toPx(std::min(pos.x, pos.x + pos.width)), w = toPx(std::abs(pos.width));
        charRects_[c] = Rect{x0, toPx(pos.y), w, toPx(pos.height)};
    } while (pango_layout_iter_next_char(it));
    pango_layout_iter_free(it);
}

std::optional<Rect> TextField::getCharBoundaries(int index) const {
    ensureCharRects();
    if (index < 0 || index >= length() || !charRects_[index]) return std::nullopt;
    Rect r = *charRects_[index];
    r.x += originX();
    r.y += GUTTER;
    return r;
}

int TextField::getCharIndexAtPoint(double x, double y) const {
    if (!contentBounds().contains(x, y)) return -1;
    ensureCharRects();
    // Undoes the offsets that getCharBoundaries() adds, because the cached boxes are relative to
    // the layout.
    double lx = x - originX(), ly = y - GUTTER;
    for (int c = 0; c < length(); ++c)
        if (charRects_[c] && charRects_[c]->contains(lx, ly)) return c;
    return -1;
}

bool TextField::allowed(uint32_t cp) const {
    if (!restrict_) return true;
    std::vector<uint32_t> r = codepoints(*restrict_);
    // A leading '^' starts from "everything allowed"; each later rule overrides the earlier ones.
    bool ok = !r.empty() && r[0] == '^';
    bool including = true;
    for (size_t i = 0; i < r.size(); ++i) {
        uint32_t lo = r[i];
        if (lo == '^') {
            // Each '^' flips between allowing and refusing. With "A-Z^Q" the range allows Q, then
            // the flipped rule refuses it, while "^a-z" starts from everything and refuses only
            // those letters.
            including = !including;
            continue;
        }
        // A backslash makes the next character literal, so '^', '-' or the backslash itself can be
        // listed.
        if (lo == '\\' && i + 1 < r.size()) lo = r[++i];
        uint32_t hi = lo;
        if (i + 2 < r.size() && r[i + 1] == '-') {
            hi = r[i + 2];
            if (hi == '\\' && i + 3 < r.size()) ++i, hi = r[i + 2];
            // Skips the dash and the upper end; an escaped upper end has already moved i one
            // further.
            i += 2;
        }
        // min and max make a reversed range such as "z-a" work like "a-z".
        if (cp >= std::min(lo, hi) && cp <= std::max(lo, hi)) ok = including;
    }
    return ok;
}

void TextField::replaceRange(int begin, int end, const std::string& utf8) {
    // Needs 0 <= begin <= end <= length(), and valid UTF-8 in the new text. Replacing characters 1
    // to 2 of "aéb" with "xy" replaces bytes 1 to 3, giving "axyb" with the caret at 3.
    text_.replace(byteAt_[begin], byteAt_[end] - byteAt_[begin], utf8);
    int inserted = int(codepoints(utf8).size());
    // Must precede changed(), which may lay out the text at once and looks up line starts in
    // byteAt_.
    indexText();
    caret_ = selBegin_ = selEnd_ = begin + inserted;
    changed();
    // Sent last, so listeners read the new text, caret and size.
    Event e(CHANGE, true);
    dispatchEvent(e);
}

void TextField::insertText(const std::string& utf8) {
    if (type_ != Type::Input) return;
    std::string clean = repairUtf8(utf8, "typed text");
    // Selected characters are about to be replaced and so do not count: a limit of 10 with 8
    // present and 3 selected leaves room for 5. Text already over the limit gives zero or less,
    // and nothing is taken.
    int room = maxChars_ > 0 ? maxChars_ - (length() - (selEnd_ - selBegin_)) : INT32_MAX;
    std::string keep;
    int kept = 0;
    for (const char* p = clean.c_str(); *p && kept < room; p = g_utf8_next_char(p)) {
        uint32_t cp = g_utf8_get_char(p);
        bool isBreak = cp == '\n' || cp == '\r';
        if (isBreak && !multiline_) continue;
        if (!isBreak && (cp < 0x20 || cp == 0x7F)) continue;
        // Line breaks have to pass the restriction as well.
        if (!allowed(cp)) continue;
        keep.append(p, g_utf8_next_char(p) - p);
        ++kept;
    }
    // When no character survives the filters, the selection stays as it was and no CHANGE is sent.
    if (keep.empty()) return;
    replaceRange(selBegin_, selEnd_, keep);
}

// Deletes the selection or else one code point, so a letter followed by a combining accent takes
// two presses.
void TextField::backspace() {
    if (type_ != Type::Input) return;
    if (selBegin_ < selEnd_) replaceRange(selBegin_, selEnd_, "");
    else if (caret_ > 0) replaceRange(caret_ - 1, caret_, "");
}

void TextField::setSelection(int begin, int end) {
    begin = std::clamp(begin, 0, length());
    end = std::clamp(end, 0, length());
    int oldBegin = selBegin_, oldEnd = selEnd_, oldCaret = caret_;
    selBegin_ = std::min(begin, end);
    selEnd_ = std::max(begin, end);
    // The caret goes to the end passed in, even for a backward selection: (5, 2) selects 2 to 5
    // with the caret at 2.
    caret_ = end;
    bool editing = focused_ && type_ == Type::Input;
    if (editing && (selBegin_ != oldBegin || selEnd_ != oldEnd || caret_ != oldCaret)) ++generation_;
}

void TextField::setFocus(bool focused) {
    if (focused == focused_) return;
    focused_ = focused;
    // Only an input field shows a caret or selection, so other types are not redrawn.
    if (type_ == Type::Input) ++generation_;
    Event e(focused ? FOCUS_IN : FOCUS_OUT, true);
    dispatchEvent(e);
    if (focused && needsSoftKeyboard_) requestSoftKeyboard();
}

bool TextField::requestSoftKeyboard() { return false; }

Rect TextField::contentBounds() const { return {0, 0, boxW_, boxH_}; }

// The shape flag is ignored: the whole box takes the pointer, including the space around the
// letters.
bool TextField::hitContent(Point local, bool) const { return contentBounds().contains(local.x, local.y); }

// The layout must be current and layout_ set, which collectContent() sees to before calling. The
// background, border, selection, text and caret are painted in that order, each over the one
// before.
void TextField::render(double scale) const {
    int w = int(std::ceil(boxW_ * scale)), h = int(std::ceil(boxH_ * scale));
    if (w <= 0 || h <= 0) {
        picture_.reset();
        return;
    }
    if (!picture_ || picture_->width() != w || picture_->height() != h) picture_ = BitmapData::create(w, h, true, 0);
    ++picturesDrawn_;
    cairo_t* cr = cairo_create(picture_->surface());
    cairo_set_operator(cr, CAIRO_OPERATOR_CLEAR);
    cairo_paint(cr);
    cairo_set_operator(cr, CAIRO_OPERATOR_OVER);
    // From here on coordinates are in field units, whatever the picture's resolution.
    cairo_scale(cr, scale, scale);
    cairo_rectangle(cr, 0, 0, boxW_, boxH_);
    cairo_clip(cr);
    if (background_) {
        setSourceRgb(cr, backgroundColor_);
        cairo_paint(cr);
    }
    if (border_) {
        setSourceRgb(cr, borderColor_);
        cairo_set_line_width(cr, 1);
        // A line straddles its path, so an inset of half a unit keeps the whole border inside the
        // clip.
        cairo_rectangle(cr, 0.5, 0.5, std::max(0.0, boxW_ - 1), std::max(0.0, boxH_ - 1));
        cairo_stroke(cr);
    }
    bool editing = focused_ && type_ == Type::Input;
    if (editing && selBegin_ < selEnd_) {
        cairo_set_source_rgb(cr, 0.66, 0.8, 0.94);
        for (int c = selBegin_; c < selEnd_; ++c)
            if (auto r = getCharBoundaries(c)) cairo_rectangle(cr, r->x, r->y, r->width, r->height);
        cairo_fill(cr);
    }
    // Moved only after the selection is drawn, because getCharBoundaries() already includes this
    // offset while the layout and the caret position do not.
    cairo_translate(cr, originX(), GUTTER);
    setSourceRgb(cr, format_.color);
    pango_cairo_show_layout(cr, layout_);
    if (editing) {
        PangoRectangle strong;
        pango_layout_get_cursor_pos(layout_, byteAt_[caret_], &strong, nullptr);
        cairo_rectangle(cr, toPx(strong.x), toPx(strong.y), 1, toPx(strong.height));
        cairo_fill(cr);
    }
    cairo_destroy(cr);
    picture_->markChanged();
}

void TextField::collectContent(RenderList& list, const RenderState& state) const {
    const Matrix& m = state.matrix;
    // The lengths of the transformed x and y axes give the scale without rotation; the larger one
    // decides, so neither direction is enlarged.
    double shown = std::max(std::hypot(m.a, m.b), std::hypot(m.c, m.d));
    // Also rejects NaN, and keeps zero out of the log2 below. There, a shown scale of 1.02 rounds
    // up to 2^(1/16), about 1.044, while the 1e-9 keeps an exact step such as 1 from being lifted
    // to the next by rounding error.
    if (!(shown > 1e-6)) return;
    // Drawn at the next 1/16-octave step at or above the shown scale: crisp, shrunk rather than
    // enlarged, and not redrawn for every small step of a scale tween.
    double scale = std::exp2(std::ceil(std::log2(shown) * 16 - 1e-9) / 16);
    double side = std::max(boxW_, boxH_);
    // A side of 4096 at scale 3 would need 12288 pixels, so the scale drops to 2.
    if (side * scale > kMaxPicturePixels) scale = kMaxPicturePixels / side;
    ensureLayout();
    if (!picture_ || pictureGeneration_ != generation_ || pictureScale_ != scale) {
        render(scale);
        pictureGeneration_ = generation_;
        pictureScale_ = scale;
    }
    // An empty box leaves no picture to add. The 1/scale matrix brings picture pixels back to
    // field units, so the drawing resolution does not alter the shown size.
    if (picture_) list.add(state, picture_, picture_->rect(), Matrix{1 / scale, 0, 0, 1 / scale, 0, 0}, true);
}

}  // namespace pb
