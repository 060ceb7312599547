// The base of every page: reading modes, the life cycle and the narration sequence that reads the
// page's narration boxes aloud one after another.
#pragma once
#include <pugixml.hpp>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "book/ReaderBox.h"
#include "core/HookedListener.h"
#include "core/Hooks.h"
#include "core/IControllable.h"
#include "kit/EmbeddedFont.h"
#include "platform/Event.h"
#include "platform/MovieClip.h"
#include "platform/Sound.h"

/// A page is a clip whose direct children include its narration boxes. BookPage collects them,
/// gives each its paragraph and cue points from page_strings.xml, and reads them in order when
/// started in read-to-me mode: the first box 0.2 s after Start, each following box 1 s after the
/// one before has passed its last cue point; 1 s after the last box the page answers word taps
/// (step STEP_DONE). ZND_BookPage adds the shell, assets and music; pages derive from it.
///
/// The life-cycle operations are virtual and call each other through the most derived override
/// (Start runs Init when needed and Reset every time; Reset runs Stop when running).
class BookPage : public pb::MovieClip, public IControllable {
public:
    // Narration steps.
    static constexpr uint32_t STEP_WAIT_START = 0;  ///< the narration has not begun yet
    static constexpr uint32_t STEP_READING = 1;     ///< a box reads, or the sequence is between boxes
    static constexpr uint32_t STEP_DONE = 2;        ///< nothing reads or is due: word taps are answered
    // Reading modes.
    static constexpr uint32_t MODE_READ_TO_ME = 0;
    static constexpr uint32_t MODE_READ_MYSELF = 1;
    static constexpr uint32_t MODE_JUST_A_BOOK = 2;
    /// Seconds from Start (or from Resume of a narration not yet begun) to the first box.
    static constexpr double WAIT_START_PAGE = 0.2;
    /// Seconds from the end of one box to the next one.
    static constexpr double WAIT_NEXT_READER = 1.0;

    /// Root of the current language's page_strings.xml; set by the shell after every load.
    /// While it is unset, pages read GlobalData::pagesXML.
    static pugi::xml_node xmlData;
    /// xmlData, or GlobalData::pagesXML while xmlData is unset.
    static pugi::xml_node pageStrings();
    /// When set, pages register their frame handler on this list instead of on their own
    /// enter-frame event (the shell's addEnterFrame / removeEnterFrame). Null by default.
    static AddFrameHook addEnterFrame;
    static RemoveHook removeEnterFrame;

    ~BookPage() override;

    // --- State --------------------------------------------------------------------------------
    std::vector<ReaderBoxPtr> readers;   ///< the boxes with a text, in reading order
    ReaderBoxPtr reader;                 ///< the box being read, or read last
    int currentReader = -1;              ///< index of reader in readers
    uint32_t step = STEP_WAIT_START;     ///< one of the STEP_ constants
    std::string pageName;                ///< the page's class name, later its page-order name
    int fontSize = 30;                   ///< narration size handed to the boxes
    int leading = -1;                    ///< narration line spacing, used when above -1
    EmbeddedFontPtr regFont;             ///< narration typeface
    uint32_t regColor = 0;               ///< narration text colour
    uint32_t highlightFontColor = 0;     ///< colour of a lit word
    std::shared_ptr<pb::Sound> voiceover;  ///< the narration recording given to the boxes

    uint32_t playMode() const { return playMode_; }
    void setPlayMode(uint32_t mode) { playMode_ = mode; }

    // --- IControllable --------------------------------------------------------------------------
    bool isInitialized() const override { return initialized_; }
    bool isPaused() const override { return paused_; }
    bool isRunning() const override { return running_; }
    /// One-time set-up: marks the page initialised.
    virtual void Init();
    /// Init when needed, Reset (every time), running, every box started with no word lit, the
    /// frame handler registered; then in read-to-me mode with boxes the first box is due in
    /// 0.2 s, otherwise the step is STEP_DONE at once.
    void Start() override;
    /// While running: the frame handler removed, the narration ended by its step, not running.
    void Stop() override;
    /// Paused (whatever the state): the current box paused and its narration held.
    void Pause() override;
    /// Not paused; while running the narration goes on by its step (a box not begun yet starts
    /// 0.2 s later from its first cue point).
    void Resume() override;
    /// Init when needed, Stop when running, then the narration back to its start; not paused,
    /// not running.
    void Reset() override;
    /// Stops the page's own timeline, Stop when running, and destroys every box.
    void Destroy() override;

    // --- Narration ------------------------------------------------------------------------------
    /// While running and not paused: STEP_READING and the current box reads from its first cue.
    void startReading();
    /// While running: the current box stops reading and its lit word fades; STEP_DONE.
    void stopReading();
    /// While running with a current box: the box holds its narration.
    void pauseReading();
    /// While running with a current box: the box plays on from where it was held.
    void resumeReading();

    /// A tapped word of a box; nothing here, ZND_BookPage answers it.
    virtual void tapWord(ReaderBox& box, int index);

protected:
    /// `className` becomes pageName (the boxes' texts are looked up under it).
    explicit BookPage(std::string className);

    /// Collects the narration boxes among the direct children and gives them their texts
    /// (run by the page constructor once font, colours and mode are known).
    void setupReaders();
    /// Per frame while running; empty here.
    virtual void handleFrame(pb::Event& event);
    /// Moves the sequence to the next box, or past the last one ends it.
    void StartNextReader();
    /// A box passed its last cue point: the next box is due in 1 s.
    void doneReading(ReaderBox& box);
    void registerFrameHandler();
    void removeFrameHandler();
    /// Fades out the current box's lit word, if any.
    void fadeCurrentWord();
    /// Cancels pending calls of startReading.
    void cancelStartReading();

    bool initialized_ = false, paused_ = false, running_ = false;

private:
    void scheduleStartReading(double seconds);
    void scheduleNextReader(double seconds);

    uint32_t playMode_ = MODE_READ_TO_ME;
    bool readerStarted_ = false;  // the current box has begun reading
    HookedListener frameListener_;
};

using BookPagePtr = std::shared_ptr<BookPage>;
