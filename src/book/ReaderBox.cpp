// The narration box: paragraph fitting, word pictures, cue-point reading and word taps.
#include "book/ReaderBox.h"

#include <glib.h>

#include <cmath>
#include <limits>

#include "core/App.h"
#include "platform/DisplayTween.h"
#include "platform/GlowFilter.h"

AddFrameHook ReaderBox::addEnterFrame;
RemoveHook ReaderBox::removeEnterFrame;
AddMouseHook ReaderBox::addMouseDown;
RemoveHook ReaderBox::removeMouseDown;
std::string ReaderBox::stageQuality = "low";
const std::string ReaderBox::BREAK_PATTERN = "\n\r\f";

namespace {

constexpr int kFrameTag = 1, kTapTag = 2;

bool isBreak(char32_t c) { return c == U'\n' || c == U'\r' || c == U'\f'; }
// What separates the words of a paragraph (line breaks end a word's shown run too).
bool isSeparator(char32_t c) { return c == U' ' || c == U'-' || isBreak(c); }

std::u32string toChars(const std::string& utf8) {
    std::u32string out;
    for (const char* p = utf8.c_str(); *p; p = g_utf8_next_char(p)) out.push_back(char32_t(g_utf8_get_char(p)));
    return out;
}

std::string toUtf8(const std::u32string& s, size_t begin, size_t end) {
    std::string out;
    char buf[8];
    for (size_t i = begin; i < end && i < s.size(); ++i) out.append(buf, size_t(g_unichar_to_utf8(gunichar(s[i]), buf)));
    return out;
}

}  // namespace

ReaderBox::ReaderBox(std::optional<pb::Rect> size) { prepare(size); }

ReaderBox::ReaderBox(AdoptTag, const std::shared_ptr<pb::DisplayObjectContainer>& placed) {
    setName(placed->name());
    setX(placed->x());
    setY(placed->y());
    setScaleX(placed->scaleX());
    setScaleY(placed->scaleY());
    setRotation(placed->rotation());
    setAlpha(placed->alpha());
    setVisible(placed->visible());
    while (placed->numChildren() > 0) addChild(placed->getChildAt(0));
    prepare(std::nullopt);
}

std::shared_ptr<ReaderBox> ReaderBox::create(std::optional<pb::Rect> size) {
    return std::make_shared<ReaderBox>(size);
}

std::shared_ptr<ReaderBox> ReaderBox::replaceClip(const std::shared_ptr<pb::DisplayObjectContainer>& placed) {
    if (!placed) return nullptr;
    auto parent = placed->parent();
    int depth = parent ? parent->getChildIndex(placed.get()) : -1;
    auto box = std::shared_ptr<ReaderBox>(new ReaderBox(AdoptTag{}, placed));
    if (parent) {
        parent->removeChild(placed.get());
        parent->addChildAt(box, depth);
    }
    return box;
}

ReaderBox::~ReaderBox() {
    // A sound left playing would run to its end; the hooks must not call into a gone box.
    stopChannel();
}

void ReaderBox::prepare(std::optional<pb::Rect> size) {
    if (!getChildByName("reader_bg") && size) {
        auto clip = std::make_shared<pb::MovieClip>();
        clip->setName("reader_bg");
        auto pixel = pb::Bitmap::create(pb::BitmapData::create(1, 1, false, 0xFF000000));
        pixel->setScaleX(size->width);
        pixel->setScaleY(size->height);
        clip->addChild(pixel);
        addChildAt(clip, 0);
    }
    if (auto area = getChildByName("reader_bg")) area->setVisible(false);

    textSprite_ = pb::Sprite::create();
    textSprite_->setName("ReaderBox_Sprite");
    highlightSprite_ = pb::Sprite::create();
    paragraphBitmap_ = pb::Bitmap::create(nullptr, true);
    paragraphBitmap_->setName("ReaderBox_Bitmap");

    field_ = pb::TextField::create();
    field_->setName("ReaderBox_Text");
    field_->setWidth(width());
    field_->setMultiline(true);
    field_->setWordWrap(true);
    field_->setSelectable(false);
    field_->setEmbedFonts(true);
    field_->setAntiAliasType(pb::TextField::AntiAlias::Normal);

    wordField_ = pb::TextField::create();
    wordField_->setMultiline(false);
    wordField_->setWordWrap(false);
    wordField_->setSelectable(false);
    wordField_->setEmbedFonts(true);
    wordField_->setAntiAliasType(pb::TextField::AntiAlias::Normal);

    // The text is laid out at full size across the area the placed box covered.
    placedY_ = y();
    placedHeight_ = height();
    setScaleX(1);
    setScaleY(1);
}

void ReaderBox::init(const std::string& text, std::vector<int> cueList, std::shared_ptr<pb::Sound> recording,
                     double size, EmbeddedFontPtr typeface, uint32_t textColor, uint32_t litColor) {
    paragraph = fixNewlines(text);
    cues = std::move(cueList);
    voiceover = std::move(recording);
    fontSize = int(size);
    font = std::move(typeface);
    fontColor = textColor;
    highlightColor = litColor;
    cueCount_ = int(cues.size());
    Init();
}

void ReaderBox::Init() {
    if (initialized_ || !textSprite_) return;
    initialized_ = true;
    textSprite_->addChild(paragraphBitmap_);
    addChild(textSprite_);
    addChild(highlightSprite_);

    const std::string face = font ? font->fontName : std::string();
    regular_ = pb::TextFormat{};
    regular_.font = face;
    regular_.size = fontSize;
    regular_.color = fontColor;
    regular_.align = pb::TextAlign::Center;
    regular_.leading = fontLeading;
    highlight_ = regular_;
    highlight_.align = pb::TextAlign::Left;
    highlight_.color = highlightColor;

    wordField_->setAutoSize(pb::TextField::AutoSize::Left);
    wordField_->setFilters({std::make_shared<pb::GlowFilter>(highlightColor, 1, 1, 1, 4, 3)});
}

void ReaderBox::setText(const std::string& text, std::optional<std::vector<int>> cueList) {
    if (textSet_ || !field_) return;
    textSet_ = true;
    if (!text.empty()) paragraph = fixNewlines(text);
    if (cueList) cues = std::move(*cueList);
    cueCount_ = int(cues.size());
    if (paragraph == field_->text()) return;

    fit();
    buildWords();

    // Centre the text block, from the field's top to the last word's bottom, in the placed area.
    setY(std::trunc(placedY_ + (placedHeight_ - textAreaHeight_) / 2));

    int w = int(std::ceil(field_->width()));
    int h = int(std::ceil(textAreaHeight_)) + 5;
    paragraphPicture_ = pb::BitmapData::create(std::max(w, 1), std::max(h, 1), true, 0);
    paragraphBitmap_->setBitmapData(paragraphPicture_);
    Redraw();
    // Presses anywhere over the paragraph reach the text sprite, not only those on inked pixels.
    textSprite_->graphics().clear();
    textSprite_->graphics().beginFill(0, 0);
    textSprite_->graphics().drawRect(0, 0, paragraphPicture_->width(), paragraphPicture_->height());
    textSprite_->graphics().endFill();
}

void ReaderBox::fit() {
    addChild(field_);
    field_->setDefaultTextFormat(regular_);
    field_->setText(paragraph);
    // The field repairs invalid text; the character scans index the text as it is laid out.
    paragraph = field_->text();
    field_->setHeight(placedHeight_ * 2);
    while (field_->height() > placedHeight_ && regular_.size > 3) {
        field_->setText(paragraph);
        field_->setWidth(getBounds(this).width);
        field_->setTextFormat(regular_);
        field_->setAutoSize(pb::TextField::AutoSize::Center);
        if (field_->height() > placedHeight_) regular_.size -= 1;
    }
    highlight_.size = regular_.size;
    field_->setAutoSize(pb::TextField::AutoSize::None);
    field_->setTextFormat(regular_);
    textHeight = field_->height();
    removeChild(field_);
}

void ReaderBox::buildWords() {
    chars_ = toChars(paragraph);
    std::u32string fixed = chars_;
    for (auto& c : fixed)
        if (c == U'-') c = U' ';
    fixedPara = toUtf8(fixed, 0, fixed.size());

    // Word k is what lies between the k-th and the (k+1)-th space of fixedPara: the same split as
    // the word list and the tap mapping (spaces before a character), whatever the text breaks.
    words_.clear();
    size_t segStart = 0;
    for (size_t i = 0; i <= fixed.size(); ++i) {
        if (i < fixed.size() && fixed[i] != U' ') continue;
        Word w;
        std::u32string text;
        for (size_t k = segStart; k < i; ++k)
            if (fixed[k] != U'\n') text.push_back(fixed[k]);
        w.text = toUtf8(text, 0, text.size());
        // Shown run: skip leading separators, stop before the next one or the segment's end.
        size_t a = segStart;
        while (a < i && isSeparator(chars_[a])) ++a;
        size_t b = a;
        while (b < i && !isSeparator(chars_[b])) ++b;
        if (a < b) {
            w.first = int(a);
            w.last = int(b) - 1;
            w.bounds = runBounds(w.first, w.last);
        }
        words_.push_back(std::move(w));
        segStart = i + 1;
    }

    if (cueCount_ != int(words_.size()) + 1)
        App::Log("ReaderBox: " + std::to_string(cueCount_) + " cue points for " + std::to_string(words_.size()) +
                 " words in \"" + paragraph + "\"");

    // The bottom of the last line: the last word's bottom in a narration text, and where a text
    // that breaks the rules ends in separators, the bottom of those.
    textAreaHeight_ = 0;
    for (int c = 0; c < int(chars_.size()); ++c)
        if (auto r = field_->getCharBoundaries(c)) textAreaHeight_ = std::max(textAreaHeight_, r->y + r->height);
    // The lit words are cut from the paragraph laid out once more in the highlight colour: a
    // word set on its own places its letters a little differently, and the dark paragraph
    // would show at the edges of its later letters.
    pb::TextFormat lit = regular_;
    lit.color = highlightColor;
    field_->setTextFormat(lit);
    auto litParagraph = pb::BitmapData::create(std::max(1, int(std::ceil(field_->width()))),
                                               std::max(1, int(std::ceil(textAreaHeight_)) + 5), true, 0);
    litParagraph->draw(*field_, pb::Matrix{}, nullptr, nullptr, true);
    field_->setTextFormat(regular_);
    for (size_t i = 0; i < words_.size(); ++i) makeWordPicture(words_[i], int(i), *litParagraph);
}

std::optional<pb::Rect> ReaderBox::runBounds(int first, int last) const {
    auto a = field_->getCharBoundaries(first), b = field_->getCharBoundaries(last);
    if (a && b) return pb::Rect{a->x, a->y, b->x + b->width - a->x, b->y + b->height - a->y};
    // A character without a box of its own (none in narration texts): the run's boxes together.
    std::optional<pb::Rect> all;
    for (int c = first; c <= last; ++c)
        if (auto r = field_->getCharBoundaries(c)) all = all ? all->united(*r) : *r;
    return all;
}

void ReaderBox::makeWordPicture(Word& w, int index, const pb::BitmapData& litParagraph) {
    // The word's characters on whole pixels, a pixel wider on each side for overhanging ink,
    // with room around them for the outline.
    constexpr int kOutline = 3;
    const pb::Rect at = w.bounds ? *w.bounds : pb::Rect{};
    const int x0 = int(std::floor(at.x)) - 1, y0 = int(std::floor(at.y));
    const int x1 = int(std::ceil(at.right())) + 1, y1 = int(std::ceil(at.bottom()));
    auto cut = pb::BitmapData::create(std::max(1, x1 - x0), std::max(1, y1 - y0), true, 0);
    if (w.bounds) cut->copyPixels(litParagraph, pb::Rect{double(x0), double(y0), double(x1 - x0), double(y1 - y0)}, {0, 0});
    auto word = pb::Bitmap::create(cut, false);
    word->setFilters({std::make_shared<pb::GlowFilter>(highlightColor, 1, 1, 1, 4, 3)});
    auto data = pb::BitmapData::create(cut->width() + 2 * kOutline, cut->height() + 2 * kOutline, true, 0);
    data->draw(*word, pb::Matrix{1, 0, 0, 1, double(kOutline), double(kOutline)}, nullptr, nullptr, false);
    w.picture = pb::Bitmap::create(data, true);
    w.picture->setName("ReaderBox_Word" + std::to_string(index));
    w.picture->setX(x0 - kOutline);
    w.picture->setY(y0 - kOutline);
    w.picture->setVisible(false);
    textSprite_->addChild(w.picture);
}

void ReaderBox::Redraw() {
    if (!paragraphPicture_ || !field_) return;
    paragraphPicture_->fillRect({0, 0, field_->width(), textAreaHeight_}, 0);
    paragraphPicture_->draw(*field_, pb::Matrix{}, nullptr, nullptr, true);
}

std::string ReaderBox::fixNewlines(const std::string& text) {
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\\' && i + 1 < text.size() && text[i + 1] == 'n') {
            out += '\n';
            ++i;
        } else {
            out += text[i];
        }
    }
    return out;
}

std::string ReaderBox::getWord(int i) const {
    if (i < 0 || i >= int(words_.size())) return {};
    std::string w = words_[size_t(i)].text;
    size_t at = w.find_first_of(BREAK_PATTERN);
    if (at != std::string::npos) w.erase(at, 1);
    return w;
}

// --- Lighting ---------------------------------------------------------------------------------

std::string ReaderBox::highlightWord(int i) {
    hideHighlight();
    if (i < 0 || i >= int(words_.size())) return {};
    if (auto& pic = words_[size_t(i)].picture) {
        pb::killTweensOf(pic.get());
        pic->setAlpha(1);
        pic->setVisible(true);
    }
    litWord_ = i;
    return {};
}

void ReaderBox::hideHighlight(bool) {
    if (litWord_ < 0) return;
    int lit = litWord_;
    litWord_ = -1;
    if (lit >= int(words_.size())) return;
    auto pic = words_[size_t(lit)].picture;
    if (!pic) return;
    std::weak_ptr<pb::Bitmap> weak = pic;
    pb::tweenTo(pic, 1.0, {{"alpha", 0}}, pb::TweenOptions(pb::Ease::QuadOut, 0, [weak] {
                    if (auto p = weak.lock()) p->setVisible(false);
                }));
}

// --- Reading ----------------------------------------------------------------------------------

double ReaderBox::cueAt(int k) const {
    // The cue list is a public field: read it as it is now; a cue that has gone counts as passed.
    return k >= 0 && k < int(cues.size()) ? cues[size_t(k)] : -std::numeric_limits<double>::infinity();
}

void ReaderBox::playFrom(double ms) {
    stopChannel();
    playFailed_ = false;
    if (voiceover && cueCount_ > 0 && !cues.empty()) channel_ = voiceover->play(ms, 0, volume_);
    if (!channel_) {
        playFailed_ = true;
        App::Log(std::string("ReaderBox: narration of \"") + paragraph + "\" could not be played (" +
                 (!voiceover ? "no recording" : (cueCount_ == 0 || cues.empty()) ? "no cue points" : "no playback at that position") +
                 "); it is skipped");
    }
}

void ReaderBox::stopChannel() {
    if (channel_) channel_->stop();
    channel_.reset();
}

void ReaderBox::startReading() {
    if (paused_) return;
    registerFrame();
    stopChannel();
    currentCue_ = 0;
    pausePosition_ = -1;
    reading_ = true;
    playFrom(cues.empty() ? 0 : cues[0]);
}

void ReaderBox::stopReading() {
    unregisterFrame();
    stopChannel();
    playFailed_ = false;
    reading_ = false;
    hideHighlight();
}

void ReaderBox::pauseReading() {
    paused_ = true;
    if (reading_ && channel_) {
        pausePosition_ = channel_->positionMs();
        stopChannel();
        // Words heard since the last frame light now, not only after the resume; the end of
        // the paragraph is left to the resumed reading.
        while (currentCue_ >= 0 && currentCue_ < cueCount_ - 1 && pausePosition_ > cueAt(currentCue_)) {
            highlightWord(currentCue_);
            ++currentCue_;
            if (onWord) onWord(*this);
        }
    }
}

void ReaderBox::resumeReading() {
    paused_ = false;
    if (!reading_) return;
    playFrom(pausePosition_ >= 0 ? pausePosition_ : (cues.empty() ? 0 : cues[0]));
}

void ReaderBox::setReadingVolume(double volume) {
    volume_ = volume;
    if (channel_) channel_->setVolume(volume);
}

void ReaderBox::frameStep() {
    if (!reading_ || paused_ || !running_) return;
    // Keeps the box alive through callbacks that may drop the page's last reference.
    auto self = shared_from_this();
    if (playFailed_) {
        currentCue_ = cueCount_;
    } else {
        if (!channel_) return;
        // A recording that ended before the last cue point has passed every cue point left.
        double pos = channel_->playing() ? channel_->positionMs() : std::numeric_limits<double>::infinity();
        while (currentCue_ >= 0 && currentCue_ < cueCount_ && pos > cueAt(currentCue_)) {
            if (currentCue_ < cueCount_ - 1) highlightWord(currentCue_);
            ++currentCue_;
            if (onWord) onWord(*this);
            if (!reading_ || paused_) return;
        }
    }
    if (currentCue_ >= cueCount_) {
        if (onComplete) onComplete(*this);
        stopReading();
    }
}

// --- Life cycle and taps ------------------------------------------------------------------------

void ReaderBox::Start() {
    running_ = true;
    registerTap();
}

void ReaderBox::Stop() {
    if (!running_) return;
    stopReading();
    unregisterTap();
    running_ = false;
}

void ReaderBox::Pause() { paused_ = true; }

void ReaderBox::Resume() { paused_ = false; }

void ReaderBox::Reset() {
    if (running_) Stop();
    // Not running but reading: the sound would otherwise play on with nobody to stop it.
    if (reading_) stopReading();
    paused_ = false;
    reading_ = false;
    currentCue_ = -1;
}

void ReaderBox::Destroy() {
    if (running_) Stop();
    unregisterFrame();
    unregisterTap();
    stopChannel();
    reading_ = false;
    for (auto& w : words_)
        if (w.picture) pb::killTweensOf(w.picture.get());
    words_.clear();
    litWord_ = -1;
    cues.clear();
    cueCount_ = 0;
    font.reset();
    voiceover.reset();
    if (textSprite_) textSprite_->removeFromParent();
    if (highlightSprite_) highlightSprite_->removeFromParent();
    textSprite_.reset();
    highlightSprite_.reset();
    field_.reset();
    wordField_.reset();
    if (paragraphPicture_) paragraphPicture_->dispose();
    paragraphPicture_.reset();
    paragraphBitmap_.reset();
}

void ReaderBox::tapped(pb::MouseEvent& e) {
    if (!textSprite_ || !field_ || e.target() != textSprite_.get()) return;
    pb::Point p = textSprite_->globalToLocal({e.stageX, e.stageY});
    int c = field_->getCharIndexAtPoint(p.x, p.y);
    if (c >= 0 && c < int(chars_.size()) && chars_[size_t(c)] != U' ') {
        int index = 0;
        for (int k = 0; k < c; ++k) index += chars_[size_t(k)] == U' ' || chars_[size_t(k)] == U'-';
        if (onTapWord) onTapWord(*this, index);
    }
    e.stopPropagation();
}

void ReaderBox::registerFrame() {
    std::weak_ptr<pb::DisplayObject> weak = weak_from_this();
    frameListener_.start(
        addEnterFrame, removeEnterFrame, this, pb::listenerKey(this, kFrameTag),
        [weak](pb::Event&) {
            if (auto self = weak.lock()) static_cast<ReaderBox&>(*self).frameStep();
        },
        weak);
}

void ReaderBox::unregisterFrame() { frameListener_.stop(); }

void ReaderBox::registerTap() {
    if (!textSprite_) return;
    std::weak_ptr<pb::DisplayObject> weak = weak_from_this();
    tapListener_.start(
        addMouseDown, removeMouseDown, textSprite_.get(), pb::listenerKey(this, kTapTag),
        [weak](pb::MouseEvent& e) {
            if (auto self = weak.lock()) static_cast<ReaderBox&>(*self).tapped(e);
        },
        weak);
}

void ReaderBox::unregisterTap() { tapListener_.stop(); }
