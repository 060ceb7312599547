// The page base's asset side: the picture queue with its shared folder, the page music, and spoken
// word taps (keys, substitutions, the silent word, lighting, which taps count), headless with sound
// off on the shipped sample data.
#include <algorithm>
#include <filesystem>
#include <set>

#include "book/BookPageFixture.h"
#include "book/BookPageStoryPage.h"
#include "kit/Utils.h"
#include "platform/Clock.h"
#include "platform/Files.h"
#include "platform/Sprite.h"

namespace {

class PageAssetsTest : public BookPageFixture {
protected:
    // A sample page shown and started in a mode that answers taps at once.
    std::shared_ptr<StoryPage> startedPage(const SamplePage& sample, int mode = BookPage::MODE_READ_MYSELF) {
        main->playMode = mode;
        auto page = ZND_BookPage::create<StoryPage>(sample);
        show(page);
        page->Start();
        return page;
    }
    std::string wordFile(const std::string& key) const { return GlobalData::langFolder + "sounds/words/" + key + ".mp3"; }
    static constexpr int kFramesPerSecond = 30;
};

// A page with its own pictures that the test names.
class PicturePage : public ZND_BookPage {
public:
    PicturePage() : ZND_BookPage("Page01") {}
};

}  // namespace

TEST_F(PageAssetsTest, WordKeysDropPunctuationAndFollowTheTableOnce) {
    GlobalData::substitutions = {{"3", "THREE"}, {"Dot's", "DOT_S"}, {"DOT_S", "DOTS"}, {"DOTS", "NEVER"},
                                 {"GREEN", "COLOUR"}, {"COLOUR", "NOT_FOLLOWED"}};
    const struct {
        const char* shown;
        const char* key;
    } cases[] = {
        {"friend!\"", "FRIEND"},   // comma, closing quote, exclamation mark dropped
        {"\"Let", "LET"},          // opening quote
        {"night,", "NIGHT"},
        {"splash!", "SPLASH"},     // second half of a compound
        {"3", "THREE"},            // written form
        {"Dot's", "DOTS"},         // written form to a key, that key once more, no third step
        {"green", "COLOUR"},       // the key itself has an entry: one step only
        {"\xC2\xA1Hola!", "HOLA"}, // inverted exclamation mark
    };
    for (const auto& c : cases) EXPECT_EQ(ZND_BookPage::wordKey(c.shown), c.key) << c.shown;
}

// A language pack's words are upper-cased letter by letter, not byte by byte, so their keys and
// sound files carry the capital forms of accented and non-Latin letters.
TEST_F(PageAssetsTest, WordKeysOfAccentedAndNonLatinWordsAreTheirCapitals) {
    GlobalData::substitutions = {{"\u00C9T\u00C9", "SUMMER"}, {"\u00FCber", "UEBER"}};
    const struct {
        const char* shown;
        const char* key;
    } cases[] = {
        {"\u00BFQu\u00E9?", "QU\u00C9"},                          // inverted question mark dropped
        {"ni\u00F1o,", "NI\u00D1O"},
        {"\u00E7a", "\u00C7A"},
        {"stra\u00DFe", "STRASSE"},                                 // one letter, two capitals
        {"\u043F\u0440\u0438\u0432\u0435\u0442!", "\u041F\u0420\u0418\u0412\u0415\u0422"},  // Cyrillic
        {"\u03B3\u03B5\u03B9\u03AC", "\u0393\u0395\u0399\u0386"},  // Greek with its accent
        {"\u65E5\u672C.", "\u65E5\u672C"},                       // no case: kept
        {"Caf\u00E9-au", "CAF\u00C9AU"},                           // mixed, hyphen dropped
        {"\u00E9t\u00E9", "SUMMER"},                               // the capital key has an entry
        {"\u00FCber", "UEBER"},                                     // the written form has one
        {"bad\xFF", "BAD\uFFFD"},                                  // broken text stays text
    };
    for (const auto& c : cases) EXPECT_EQ(ZND_BookPage::wordKey(c.shown), c.key) << c.shown;
}

TEST_F(PageAssetsTest, ATappedWordIsSpokenFromItsFileAndLitForASecond) {
    auto page = startedPage(kSamplePages[0]);
    auto& box = *page->readers[0];
    ASSERT_EQ(box.getWord(19), "friend!\"");
    const double tapped = pb::Clock::now();
    page->tapWord(box, 19);
    EXPECT_EQ(page->lastWordSoundPath, wordFile("FRIEND"));
    EXPECT_EQ(box.highlitedWord(), 19);
    ASSERT_TRUE(stepUntil([&] { return page->lastWordChannel != nullptr; }, 30));
    EXPECT_TRUE(page->lastWordChannel->playing());

    // Lit for one second from the tap, then faded out.
    ASSERT_TRUE(stepUntil([&] { return pb::Clock::now() - tapped >= 0.95; }, 60));
    EXPECT_EQ(box.highlitedWord(), 19);
    ASSERT_TRUE(stepUntil([&] { return pb::Clock::now() - tapped >= 1.0; }, 60));
    EXPECT_EQ(box.highlitedWord(), -1);

    // The written form "3" is spoken through its substitution.
    auto second = startedPage(kSamplePages[1]);
    ASSERT_EQ(second->readers[0]->getWord(13), "3");
    second->tapWord(*second->readers[0], 13);
    EXPECT_EQ(second->lastWordSoundPath, wordFile("THREE"));
    ASSERT_TRUE(stepUntil([&] { return second->lastWordChannel != nullptr; }, 30));
    page->Destroy();
}

TEST_F(PageAssetsTest, AWordWithoutASoundFileLightsAndStaysSilent) {
    auto page = startedPage(kSamplePages[1]);
    auto& box = *page->readers[0];
    ASSERT_EQ(box.getWord(14), "shiny");
    page->tapWord(box, 14);
    EXPECT_EQ(box.highlitedWord(), 14);
    const std::string line = "Word sound '" + wordFile("SHINY") + "' not found.";
    ASSERT_TRUE(stepUntil([&] { return traced(line); }, 30)) << line;
    host->step(3);
    EXPECT_EQ(std::count_if(trace.begin(), trace.end(), [](const std::string& l) { return l.find("SHINY") != std::string::npos; }), 1)
        << "the missing file is reported once";
    EXPECT_FALSE(page->lastWordChannel);
    host->step(kFramesPerSecond + 2);
    EXPECT_EQ(box.highlitedWord(), -1);
}

TEST_F(PageAssetsTest, ATapOnTheStageReachesTheWordUnderIt) {
    auto page = startedPage(kSamplePages[0]);
    // Nothing of the shell above the page layer (the splash screen is still up) takes the press.
    for (const auto& child : main->children())
        if (child != main->PageObjects) child->setVisible(false);
    auto& box = *page->readers[0];
    auto sprite = std::dynamic_pointer_cast<pb::DisplayObjectContainer>(box.getChildByName("ReaderBox_Sprite"));
    ASSERT_TRUE(sprite);
    auto word = sprite->getChildByName("ReaderBox_Word2");
    ASSERT_TRUE(word);
    const pb::Rect r = word->getBounds(&host->stage());
    const pb::Point screen = host->stage().designToScreen().apply({r.x + r.width / 2, r.y + r.height / 2});
    host->press(screen.x, screen.y);
    host->release(screen.x, screen.y);
    EXPECT_EQ(box.highlitedWord(), 2);
    EXPECT_EQ(page->lastWordSoundPath, wordFile("HEDGEHOG"));
}

TEST_F(PageAssetsTest, TapsCountOnlyOnARunningUnpausedPageWhoseNarrationIsOver) {
    const struct {
        const char* what;
        int mode;
        std::function<void(StoryPage&)> before;
    } cases[] = {
        {"during the start wait", BookPage::MODE_READ_TO_ME, [](StoryPage&) {}},
        {"while a box reads", BookPage::MODE_READ_TO_ME,
         [this](StoryPage& p) { stepUntil([&] { return p.step == BookPage::STEP_READING; }, 30); }},
        {"while paused", BookPage::MODE_READ_MYSELF, [](StoryPage& p) { p.Pause(); }},
        {"after Stop", BookPage::MODE_READ_MYSELF, [](StoryPage& p) { p.Stop(); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        auto page = startedPage(kSamplePages[0], c.mode);
        c.before(*page);
        page->tapWord(*page->readers[0], 3);
        EXPECT_EQ(page->lastWordSoundPath, "");
        EXPECT_NE(page->readers[0]->highlitedWord(), 3);
        page->Destroy();
        main->PageObjects->removeChild(page.get());
        shownPage.reset();
    }
}

TEST_F(PageAssetsTest, ASecondTapMovesTheLightAndItsSecond) {
    auto page = startedPage(kSamplePages[0]);
    auto& box = *page->readers[0];
    page->tapWord(box, 0);
    host->step(15);
    page->tapWord(box, 1);
    EXPECT_EQ(box.highlitedWord(), 1) << "the first word fades at the second tap";
    host->step(kFramesPerSecond - 5);  // past the first tap's second
    EXPECT_EQ(box.highlitedWord(), 1) << "the first tap's fade was cancelled";
    host->step(8);
    EXPECT_EQ(box.highlitedWord(), -1);
}

TEST_F(PageAssetsTest, AWordSoundNameThatLeavesTheWordsFolderIsNotLoaded) {
    GlobalData::substitutions["PIP"] = "../../../app";
    auto page = startedPage(kSamplePages[0]);
    page->tapWord(*page->readers[0], 0);
    EXPECT_EQ(page->lastWordSoundPath, "");
    EXPECT_TRUE(traced("Word sound name '../../../app' is not a plain file name; nothing is played."));
    EXPECT_EQ(page->readers[0]->highlitedWord(), 0) << "the word still lights";
}

TEST_F(PageAssetsTest, PicturesLoadFromTheirFoldersAndAMissingOneDoesNotStopTheLoad) {
    auto page = ZND_BookPage::create<PicturePage>();
    page->imageFolder = "_data/images/pages/page01/";
    page->reusableFolder = "_data/images/pages/";
    auto own = pb::Sprite::create(), shared = pb::Sprite::create(), missing = pb::Sprite::create(),
         lower = pb::Sprite::create();
    page->assets.emplace_back("Background.png", own, 4);
    page->assets.emplace_back("Reusable/Textbox.png", shared);
    page->assets.emplace_back("Reusable/nothing.png", missing);
    page->assets.emplace_back("reusable/Textbox.png", lower);  // the prefix is matched with its capitals
    int calls = 0;
    page->CALLBAKCS.push_back([&] { ++calls; });
    ASSERT_FALSE(page->SetScreen(1, ZND_BookPage::PREV_PAGE, true));
    EXPECT_EQ(page->assets[1].fileName, "Textbox.png") << "the record keeps the cut name";
    EXPECT_EQ(page->assets[3].fileName, "reusable/Textbox.png");
    ASSERT_TRUE(stepUntil([&] { return !reports.empty(); }, 300));
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(reports[0].kind, "prev");
    EXPECT_EQ(reports[0].index, 1);
    ASSERT_EQ(own->numChildren(), 1);
    const pb::Rect placed = own->getChildAt(0)->getBounds(own.get());
    EXPECT_DOUBLE_EQ(placed.x, -683) << "centred by its alignment code";
    EXPECT_DOUBLE_EQ(placed.y, -384);
    ASSERT_EQ(shared->numChildren(), 1);
    EXPECT_DOUBLE_EQ(shared->getChildAt(0)->getBounds(shared.get()).width, 720);
    EXPECT_EQ(missing->numChildren(), 0);
    EXPECT_EQ(lower->numChildren(), 0) << "looked for in the page's own folder, where it is not";

    // Nothing to load: the caller reports; the after-load functions are not run.
    auto empty = ZND_BookPage::create<PicturePage>();
    int emptyCalls = 0;
    empty->CALLBAKCS.push_back([&] { ++emptyCalls; });
    reports.clear();
    EXPECT_TRUE(empty->SetScreen(0, ZND_BookPage::NEXT_PAGE, true));
    host->step(5);
    EXPECT_TRUE(reports.empty());
    EXPECT_EQ(emptyCalls, 0);
}

TEST_F(PageAssetsTest, MusicLoadsWhileRunningAndAReloadReplacesTheOldMusic) {
    auto page = startedPage(kSamplePages[0]);
    ASSERT_TRUE(stepUntil([&] { return page->music && page->music->isRunning(); }, 300));
    auto first = page->music;
    page->reloadMusic();
    ASSERT_TRUE(stepUntil([&] { return page->music != first; }, 300));
    EXPECT_FALSE(first->isRunning()) << "the replaced music does not loop on out of reach";
    EXPECT_TRUE(page->music->isRunning());
    page->Pause();
    EXPECT_TRUE(page->music->isPaused());
    page->Resume();
    EXPECT_TRUE(page->music->isRunning() && !page->music->isPaused());

    // Music that arrives while the page is paused waits for the page to resume.
    auto paused = startedPage(kSamplePages[1]);
    paused->Pause();
    ASSERT_TRUE(stepUntil([&] { return paused->music != nullptr; }, 300));
    EXPECT_TRUE(paused->music->isPaused());
    paused->Resume();
    EXPECT_TRUE(paused->music->isRunning() && !paused->music->isPaused());
    paused->Destroy();

    // A music file that is not there leaves the page without music.
    SamplePage silent = kSamplePages[2];
    silent.music = "no such loop";
    auto quiet = startedPage(silent);
    const std::string line = "Page 'Page03': music '_data/sounds/music/no such loop.mp3' could not be loaded.";
    ASSERT_TRUE(stepUntil([&] { return traced(line); }, 300)) << line;
    EXPECT_FALSE(quiet->music);
    EXPECT_TRUE(quiet->isRunning());
    page->Destroy();
}

TEST_F(PageAssetsTest, ABadCuePointCountsAsZeroWithALogLine) {
    pugi::xml_document doc;
    doc.load_string("<Pages><FontClass>fontVAGRoundedBlack</FontClass><FontSize>30</FontSize>"
                    "<FontLeading>-1</FontLeading><Page pageName='Page01'><PageText>One two</PageText>"
                    "<CuePoints>100, x2, 300</CuePoints></Page></Pages>");
    BookPage::xmlData = doc.child("Pages");
    auto page = ZND_BookPage::create<PicturePage>();
    ASSERT_EQ(page->readers.size(), 1u);
    EXPECT_EQ(page->readers[0]->cues, (std::vector<int>{100, 0, 300}));
    EXPECT_TRUE(traced("Page 'Page01': cue point 'x2' is not a number; 0 is used."));
    page->Destroy();
}

// The shipped story: every word of the three pages has its sound file but the one left silent on
// purpose, and the substitution table is used by at least one word whose file is there.
TEST_F(PageAssetsTest, ShippedWordsHaveTheirSoundsButTheOneLeftOut) {
    auto exists = [&](const std::string& key) {
        const pb::AssetLocation where = pb::AssetLocation::parse(wordFile(key));
        auto path = where.file();
        return path && std::filesystem::is_regular_file(*path);
    };
    ASSERT_FALSE(GlobalData::substitutions.empty());
    std::set<std::string> missing;
    int words = 0, cued = 0, substituted = 0;
    for (const SamplePage& sample : kSamplePages) {
        SCOPED_TRACE(sample.name);
        auto page = ZND_BookPage::create<StoryPage>(sample);
        ASSERT_EQ(int(page->readers.size()), sample.boxes);
        for (int t = 0; t < sample.boxes; ++t) cued += int(cuesOf(sample.name, t).size()) - 1;
        for (const auto& box : page->readers) {
            for (int i = 0; !box->getWord(i).empty(); ++i) {
                const std::string shown = box->getWord(i);
                const std::string key = ZND_BookPage::wordKey(shown);
                ++words;
                if (GlobalData::substitutions.count(shown)) {
                    ++substituted;
                    EXPECT_TRUE(exists(key)) << shown << " -> " << key;
                }
                if (!exists(key)) missing.insert(key);
            }
        }
        page->Destroy();
    }
    EXPECT_EQ(words, cued) << "every word was looked at";
    EXPECT_EQ(missing, std::set<std::string>{"SHINY"});
    EXPECT_GE(substituted, 1);
}
