// The page base's life cycle and narration sequence.
#include "book/BookPage.h"

#include <algorithm>
#include <cstdlib>

#include "asData/GlobalData.h"
#include "core/App.h"
#include "platform/DelayedCalls.h"

pugi::xml_node BookPage::xmlData;
AddFrameHook BookPage::addEnterFrame;
RemoveHook BookPage::removeEnterFrame;

namespace {
// Cue points: integers separated by commas, spaces allowed; a piece that is not a number counts as
// 0 (logged, since its word would light at once).
std::vector<int> parseCues(const std::string& text, const std::string& pageName) {
    std::vector<int> cues;
    size_t start = 0;
    while (start <= text.size()) {
        size_t comma = text.find(',', start);
        std::string piece = text.substr(start, comma == std::string::npos ? std::string::npos : comma - start);
        const auto first = piece.find_first_not_of(" \t\r\n");
        const auto last = piece.find_last_not_of(" \t\r\n");
        piece = first == std::string::npos ? "" : piece.substr(first, last - first + 1);
        char* end = nullptr;
        long value = std::strtol(piece.c_str(), &end, 10);
        if (piece.empty() || *end != '\0') {
            App::Log("Page '" + pageName + "': cue point '" + piece + "' is not a number; 0 is used.");
            value = 0;
        }
        cues.push_back(int(value));
        if (comma == std::string::npos) break;
        start = comma + 1;
    }
    return cues;
}
}  // namespace

pugi::xml_node BookPage::pageStrings() { return xmlData ? xmlData : GlobalData::pagesXML; }

BookPage::BookPage(std::string className) : pageName(std::move(className)) {}

BookPage::~BookPage() {
    pb::DelayedCalls::cancelOwner(this);
    // A box kept elsewhere must not call back into a page that is gone.
    for (const auto& box : readers) {
        if (!box) continue;
        box->onComplete = nullptr;
        box->onTapWord = nullptr;
    }
}

void BookPage::setupReaders() {
    readers.clear();
    for (const auto& child : children())
        if (auto box = std::dynamic_pointer_cast<ReaderBox>(child)) readers.push_back(box);
    if (readers.empty()) return;
    // "reader_mc" first, the others by name in character-code order.
    std::stable_sort(readers.begin(), readers.end(), [](const ReaderBoxPtr& a, const ReaderBoxPtr& b) {
        const bool aFirst = a->name() == "reader_mc", bFirst = b->name() == "reader_mc";
        if (aFirst != bFirst) return aFirst;
        return a->name() < b->name();
    });

    std::vector<pugi::xml_node> texts, cueLists;
    for (pugi::xml_node page = pageStrings().child("Page"); page; page = page.next_sibling("Page")) {
        if (pageName != page.attribute("pageName").value()) continue;
        for (pugi::xml_node t = page.child("PageText"); t; t = t.next_sibling("PageText")) texts.push_back(t);
        for (pugi::xml_node c = page.child("CuePoints"); c; c = c.next_sibling("CuePoints")) cueLists.push_back(c);
    }
    std::vector<ReaderBoxPtr> kept;
    for (const auto& box : readers) {
        const size_t t = kept.size();
        if (texts.size() <= t || cueLists.size() <= t) continue;  // no text: stays where it is, empty
        if (leading > -1) box->fontLeading = leading;
        box->init(texts[t].text().get(), parseCues(cueLists[t].text().get(), pageName), voiceover, fontSize,
                  regFont, regColor, highlightFontColor);
        // The page outlives its boxes' callbacks: Destroy destroys the boxes first.
        box->onComplete = [this](ReaderBox& b) { doneReading(b); };
        box->onTapWord = [this](ReaderBox& b, int index) { tapWord(b, index); };
        box->setText();
        kept.push_back(box);
    }
    readers = std::move(kept);
}

// --- Life cycle ------------------------------------------------------------------------------------

void BookPage::Init() {
    if (!initialized_) initialized_ = true;
}

void BookPage::Start() {
    if (!initialized_) Init();
    Reset();
    running_ = true;
    paused_ = false;
    for (const auto& box : readers) {
        if (box->isPaused()) box->Resume();  // a pause left from before the Reset
        box->Start();
        box->hideHighlight();
    }
    registerFrameHandler();
    if (!readers.empty() && playMode_ == MODE_READ_TO_ME) {
        scheduleNextReader(WAIT_START_PAGE);
    } else {
        step = STEP_DONE;
        fadeCurrentWord();
    }
}

void BookPage::Stop() {
    if (!running_) return;
    removeFrameHandler();
    switch (step) {
        case STEP_WAIT_START: cancelStartReading(); break;
        case STEP_READING: stopReading(); break;
        default: fadeCurrentWord(); break;
    }
    running_ = false;
}

void BookPage::Pause() {
    paused_ = true;
    if (reader) reader->Pause();
    switch (step) {
        case STEP_WAIT_START: cancelStartReading(); break;
        case STEP_READING: pauseReading(); break;
        default: fadeCurrentWord(); break;
    }
}

void BookPage::Resume() {
    paused_ = false;
    if (reader) reader->Resume();
    if (!running_) return;
    switch (step) {
        case STEP_WAIT_START:
            // The first box still due from Start begins it: one pending start at most.
            if (pb::DelayedCalls::pending(pb::CallKey(this, "StartNextReader")) == 0)
                scheduleStartReading(WAIT_START_PAGE);
            break;
        case STEP_READING:
            // The box due while the page was paused was chosen but never begun: begin it now,
            // after the same short wait as at the start, instead of leaving the sequence stuck.
            if (reader && !readerStarted_) {
                scheduleStartReading(WAIT_START_PAGE);
            } else {
                resumeReading();
            }
            break;
        default: fadeCurrentWord(); break;
    }
}

void BookPage::Reset() {
    if (!initialized_) Init();
    if (running_) Stop();
    // A next box still due from before belongs to the narration being reset.
    pb::DelayedCalls::cancel(pb::CallKey(this, "StartNextReader"));
    step = STEP_WAIT_START;
    currentReader = -1;
    reader.reset();
    readerStarted_ = false;
    paused_ = false;
    running_ = false;
}

void BookPage::Destroy() {
    stop();  // the page clip's own timeline
    if (running_) Stop();
    pb::DelayedCalls::cancelOwner(this);
    for (const auto& box : readers)
        if (box) box->Destroy();
}

// --- Narration -------------------------------------------------------------------------------------

void BookPage::StartNextReader() {
    ++currentReader;
    if (currentReader < int(readers.size())) {
        // The page's pause goes with the current box: the box left behind is not paused any
        // more, the next one is while the page is.
        if (reader && reader->isPaused()) reader->Resume();
        reader = readers[size_t(currentReader)];
        if (paused_ && !reader->isPaused()) reader->Pause();
        readerStarted_ = false;
        startReading();
    } else {
        stopReading();
    }
}

void BookPage::startReading() {
    if (paused_ || !running_) return;
    step = STEP_READING;
    if (reader) {
        readerStarted_ = true;
        reader->startReading();
    }
}

void BookPage::doneReading(ReaderBox&) { scheduleNextReader(WAIT_NEXT_READER); }

void BookPage::stopReading() {
    if (!running_) return;
    if (reader) reader->stopReading();
    step = STEP_DONE;
}

void BookPage::pauseReading() {
    if (running_ && reader) reader->pauseReading();
}

void BookPage::resumeReading() {
    if (running_ && reader) reader->resumeReading();
}

void BookPage::tapWord(ReaderBox&, int) {}

void BookPage::handleFrame(pb::Event&) {}

void BookPage::fadeCurrentWord() {
    if (reader && reader->highlitedWord() >= 0) reader->hideHighlight();
}

void BookPage::cancelStartReading() { pb::DelayedCalls::cancel(pb::CallKey(this, "startReading")); }

void BookPage::scheduleStartReading(double seconds) {
    cancelStartReading();
    pb::DelayedCalls::callGuarded(seconds, weak_from_this(), [this] { startReading(); },
                                  pb::CallKey(this, "startReading"));
}

void BookPage::scheduleNextReader(double seconds) {
    pb::DelayedCalls::callGuarded(seconds, weak_from_this(), [this] { StartNextReader(); },
                                  pb::CallKey(this, "StartNextReader"));
}

void BookPage::registerFrameHandler() {
    frameListener_.start(addEnterFrame, removeEnterFrame, this, this, [this](pb::Event& e) { handleFrame(e); },
                         weak_from_this());
}

void BookPage::removeFrameHandler() { frameListener_.stop(); }
