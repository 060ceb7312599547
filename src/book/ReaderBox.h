// The narration box: one paragraph fitted to its area, read aloud from the book's narration
// recording with each word lit when the recording reaches its cue point, and taps on words reported.
#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/HookedListener.h"
#include "core/Hooks.h"
#include "core/IControllable.h"
#include "kit/EmbeddedFont.h"
#include "platform/Bitmap.h"
#include "platform/BitmapData.h"
#include "platform/Geometry.h"
#include "platform/MovieClip.h"
#include "platform/Sound.h"
#include "platform/SoundChannel.h"
#include "platform/Sprite.h"
#include "platform/TextField.h"
#include "platform/TextFormat.h"

/// A paragraph of N words comes with N + 1 cue points, milliseconds into the one narration
/// recording of the book: cue k is where word k begins, cue N where the paragraph ends. The words
/// are the paragraph with every hyphen turned into a space and line feeds removed, split at every
/// single space, so a hyphenated compound is two words. A narration text has a space or hyphen
/// only between two words, never two in a row, and a line break only next to a space; other
/// texts are still laid out and read (every scan stops at the end of the text), and the word list,
/// the cue pairing and the tap mapping stay the same split.
///
/// Use: create() (or replaceClip() for a box placed in a scene), init() with text, cues, recording,
/// size and font, setText() once, Start() to take taps, startReading() to play. Every callback and
/// handler runs on the frame thread.
class ReaderBox : public pb::MovieClip, public IControllable {
public:
    // --- Class-wide hooks ----------------------------------------------------------------------
    /// The shell's per-frame list (EntryObject::addEnterFrame / removeEnterFrame), set by the page
    /// registry. While unset a box listens to its own enter-frame event (which only reaches it
    /// while it is on the stage).
    static AddFrameHook addEnterFrame;
    static RemoveHook removeEnterFrame;
    /// The shell's stage press list (EntryObject::addStageMouseDown / removeStageMouseDown). While
    /// unset a box listens to presses on its text sprite.
    static AddMouseHook addMouseDown;
    static RemoveHook removeMouseDown;
    /// The render quality the app runs at, set by the page registry. Pictures of the box are
    /// always drawn at the best quality whatever it says.
    static std::string stageQuality;

    /// The line-break characters: line feed, carriage return, form feed.
    static const std::string BREAK_PATTERN;
    /// Declared with the box; there is no replay behaviour that reads it.
    static constexpr int REPLAY_MARGIN = 10;
    /// Declared with the box; nothing reads it.
    bool readTappedWords = true;

    // --- Public fields ---------------------------------------------------------------------------
    /// Called once the playback has passed the last cue point (the box then stops reading).
    std::function<void(ReaderBox&)> onComplete;
    /// Called with the index of a tapped word.
    std::function<void(ReaderBox&, int)> onTapWord;
    /// Called each time the current cue index advances while reading.
    std::function<void(ReaderBox&)> onWord;
    uint32_t fontColor = 0;           ///< paragraph text colour, 0xRRGGBB
    int fontLeading = 6;              ///< line spacing in pixels
    int fontSize = 30;                ///< font size before fitting
    uint32_t highlightColor = 0xFFFF00;  ///< colour of a lit word and its outline
    std::string paragraph;            ///< the paragraph, line breaks as line feeds
    std::string fixedPara;            ///< the paragraph with hyphens turned into spaces
    std::vector<int> cues;            ///< cue points in ms (empty: none)
    EmbeddedFontPtr font;             ///< typeface of the text
    std::shared_ptr<pb::Sound> voiceover;  ///< the narration recording
    double textHeight = 0;            ///< height of the paragraph field after layout

    // --- Making a box ----------------------------------------------------------------------------
    /// A box in code. With a size and no "reader_bg" child, makes "reader_bg" (a clip of a 1 x 1
    /// black picture stretched to the size) as the box's area; the area is hidden. The paragraph
    /// is laid out across the area's width at scale 1. Use create() so the box is shared.
    explicit ReaderBox(std::optional<pb::Rect> size = std::nullopt);
    static std::shared_ptr<ReaderBox> create(std::optional<pb::Rect> size = std::nullopt);
    /// A box in the place of a box clip placed in a scene: takes the clip's name, position, scale
    /// and rotation and its children ("reader_bg" giving the area), and stands in for it at the
    /// same depth of its parent. The placed size (scale included) becomes the text area; the box
    /// itself is then at scale 1. Null for a null clip.
    static std::shared_ptr<ReaderBox> replaceClip(const std::shared_ptr<pb::DisplayObjectContainer>& placed);
    ~ReaderBox() override;

    /// Stores the values (the paragraph through fixNewlines, the size cut to a whole number) and
    /// runs Init.
    void init(const std::string& paragraph, std::vector<int> cues, std::shared_ptr<pb::Sound> recording,
              double fontSize, EmbeddedFontPtr font, uint32_t textColor = 0, uint32_t highlightColor = 0xFFFF00);
    /// Lays the paragraph out, once: a non-empty text replaces `paragraph`, a cue list replaces
    /// `cues`. The paragraph gets the largest size from fontSize down (never below 3) at which it
    /// fits the area's height; every word gets a lit picture over it; the box moves vertically so
    /// the text is centred in its area. An empty paragraph lays nothing out. Later calls do nothing.
    void setText(const std::string& text = "", std::optional<std::vector<int>> cueList = std::nullopt);

    // --- IControllable ----------------------------------------------------------------------------
    /// One-time set-up: text sprite and highlight sprite added, regular format (centred, fontColor)
    /// and highlight format (left, highlightColor) made from the fields, word outline set up.
    void Init();
    /// Running: takes taps (through addMouseDown, or presses on the text sprite).
    void Start() override;
    /// While running: stops reading, takes no more taps.
    void Stop() override;
    /// Sets paused only; the page pauses the sound through pauseReading.
    void Pause() override;
    /// Clears paused only; the page resumes the sound through resumeReading.
    void Resume() override;
    /// Stops the box (and its reading); not paused, not reading, current cue -1.
    void Reset() override;
    /// Stops the box and its sound and releases its pictures, fields and references.
    void Destroy() override;
    bool isInitialized() const override { return initialized_; }
    bool isPaused() const override { return paused_; }
    bool isRunning() const override { return running_; }

    // --- Narration ---------------------------------------------------------------------------------
    /// Unless paused: plays the recording from cue 0 at readingVolume and lights each word on the
    /// first frame after its cue point; past the last cue point calls onComplete and stops reading.
    /// Without a recording, cue points or a playback that could start, the box lights nothing and
    /// completes on the next frame (logged), so the page's narration goes on.
    void startReading();
    /// Stops the sound and the frame handler, fades the lit word out; not reading.
    void stopReading();
    /// Paused; while reading remembers the position being heard, lights the words heard up to
    /// it and stops the sound.
    void pauseReading();
    /// Not paused; while reading plays on from the remembered position (cue 0 when none).
    void resumeReading();
    /// Playback volume (0 to 2), applied at once to a playing sound.
    double readingVolume() const { return volume_; }
    void setReadingVolume(double volume);
    /// Index of the next cue point to pass (-1 before reading).
    int currentWord() const { return currentCue_; }
    void setCurrentWord(int index) { currentCue_ = index; }

    // --- Words ------------------------------------------------------------------------------------
    /// Lights word i at full opacity (the lit word fades out first); an index outside the words
    /// only fades the lit word. Returns an empty text.
    std::string highlightWord(int i);
    /// Fades the lit word's picture out over 1 s (quadratic ease-out), hiding it at the end; no
    /// word is lit from now. The argument is not used.
    void hideHighlight(bool unused = true);
    /// The word as shown (punctuation kept), with its first line-break character removed; empty
    /// for an index outside the words.
    std::string getWord(int i) const;
    /// Index of the lit word, -1 for none.
    int highlitedWord() const { return litWord_; }
    /// Replaces every backslash-n pair by a line feed.
    static std::string fixNewlines(const std::string& text);
    /// Clears the text area of the paragraph picture and draws the paragraph into it again.
    void Redraw();

    /// Where word i's characters lie in the laid-out paragraph (text sprite coordinates); none
    /// for an index outside the words or a word with nothing shown.
    std::optional<pb::Rect> wordBounds(int i) const {
        return i >= 0 && i < int(words_.size()) ? words_[size_t(i)].bounds : std::nullopt;
    }
    /// The size the paragraph was laid out at (fontSize until setText has fitted it).
    int layoutSize() const { return int(regular_.size); }
    /// The sound of the running narration, null when none plays.
    const std::shared_ptr<pb::SoundChannel>& channel() const { return channel_; }

private:
    struct Word {
        std::string text;   // from the split, hyphens and line feeds taken out
        int first = -1;     // first and last character shown in the paragraph; -1: none
        int last = -1;
        std::optional<pb::Rect> bounds;
        std::shared_ptr<pb::Bitmap> picture;
    };
    struct AdoptTag {};
    ReaderBox(AdoptTag, const std::shared_ptr<pb::DisplayObjectContainer>& placed);

    void prepare(std::optional<pb::Rect> size);
    void fit();
    void buildWords();
    std::optional<pb::Rect> runBounds(int first, int last) const;
    void makeWordPicture(Word& w, int index, const pb::BitmapData& litParagraph);
    double cueAt(int k) const;
    void playFrom(double ms);
    void stopChannel();
    void frameStep();
    void tapped(pb::MouseEvent& e);
    void registerFrame();
    void unregisterFrame();
    void registerTap();
    void unregisterTap();

    // Placed geometry and state.
    double placedY_ = 0, placedHeight_ = 0;
    int cueCount_ = 0, currentCue_ = -1, litWord_ = -1;
    bool initialized_ = false, paused_ = false, reading_ = false, running_ = false, textSet_ = false;
    bool playFailed_ = false;  // reading, but no sound could be started: complete at the next frame
    double pausePosition_ = -1;
    double volume_ = 1;
    HookedListener frameListener_, tapListener_;
    std::shared_ptr<pb::SoundChannel> channel_;

    std::vector<Word> words_;
    std::u32string chars_;       // the laid-out paragraph, one entry per character index
    pb::TextFormat regular_, highlight_;
    std::shared_ptr<pb::TextField> field_, wordField_;
    std::shared_ptr<pb::Sprite> textSprite_, highlightSprite_;
    std::shared_ptr<pb::Bitmap> paragraphBitmap_;
    pb::BitmapDataPtr paragraphPicture_;
    double textAreaHeight_ = 0;  // the last word's bottom
};

using ReaderBoxPtr = std::shared_ptr<ReaderBox>;
