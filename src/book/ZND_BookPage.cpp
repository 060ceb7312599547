// The page base: scene from the clip library, asset queue and load report, music, controls, the
// shell's pause and spoken word taps.
#include "book/ZND_BookPage.h"


#include "anim/Placeholder.h"
#include "anim/SpriteSheetLoader.h"
#include "anim/TapAnimation.h"
#include "anim/WobblerLoader.h"
#include "asData/GlobalData.h"
#include "asData/clsOptions.h"
#include "core/App.h"
#include "core/EntryObject.h"
#include "core/MemoryTracker.h"
#include "kit/Utils.h"
#include "platform/Bitmap.h"
#include "platform/ClipLibrary.h"
#include "platform/DelayedCalls.h"
#include "platform/Files.h"
#include "platform/Fonts.h"

EntryObject* ZND_BookPage::cMain = nullptr;
std::shared_ptr<clsGlobalConstants> ZND_BookPage::gc;
std::shared_ptr<pb::Sound> ZND_BookPage::defaultVoiceover;
std::function<void(int, bool)> ZND_BookPage::NextPageLoaded;
std::function<void(int, bool)> ZND_BookPage::PrevPageLoaded;
std::function<void()> ZND_BookPage::PageLoaded;

namespace {
constexpr uint32_t kDefaultHighlight = 0x2188CB;
constexpr const char* kReusablePrefix = "Reusable/";  // nine characters, capitals as written

bool knownTypeface(const std::string& name) {
    for (const auto& face : pb::Fonts::defaultTable())
        if (face.name == name) return true;
    return false;
}

// A word-sound name becomes part of a file path; names come from page texts and the substitution
// table of a language pack, so only a plain name inside the words folder is accepted.
bool plainSoundName(const std::string& key) {
    // Two dots in a row are refused wherever they stand, not just as a path step: "A..B" fails
    // while "MR." passes.
    if (key.empty() || key.find("..") != std::string::npos) return false;
    for (char c : key)
        if (c == '/' || c == '\\' || c == '\0' || c == ':') return false;
    return true;
}
}  // namespace

ZND_BookPage::ZND_BookPage(std::string className, std::string scenePath) : BookPage(className) {
    Placeholder::registerClass();  // scenes mark sparkle spots and game shapes with it
    // The scene comes first because textbox_mc, used at the end of this constructor, is found by
    // it; without a scene file the page is still built, with no scene children.
    adoptScene(className, scenePath);

    pugi::xml_node root = pageStrings();
    std::string fontName = root.child("FontClass").text().get();
    if (fontName.empty()) {
        App::Log("Page '" + pageName + "': page_strings.xml names no narration font; the fallback face is used.");
    } else if (!knownTypeface(fontName)) {
        App::Log("Page '" + pageName + "': narration font '" + fontName + "' is not an embedded font; the fallback face is used.");
    }
    regFont = EmbeddedFont::create(fontName);
    voiceover = defaultVoiceover ? defaultVoiceover : GlobalData::narration;
    // An element without text keeps the value fontSize already has, since as_int then returns its
    // default.
    if (root.child("FontSize")) fontSize = root.child("FontSize").text().as_int(fontSize);
    if (root.child("FontLeading")) {
        // The default of -1 marks an element without text, so an empty or negative leading leaves
        // the current value alone, while 0 is accepted as a real setting.
        const int value = root.child("FontLeading").text().as_int(-1);
        if (value > -1) leading = value;
    }
    regColor = 0;
    highlightFontColor = gc ? gc->pages_HighlightFontColor : kDefaultHighlight;
    setPlayMode(cMain ? uint32_t(cMain->playMode) : MODE_READ_TO_ME);

    // The font, recording, sizes and colours above are set before this call, so the set-up of the
    // boxes can read them.
    setupReaders();

    imagesLoader = std::make_shared<SpriteSheetImageLoader>(*this);
    // These four pointers are shared by all pages, and the page built last takes them over.
    // Whatever goes through them reaches that page, even while an older one still exists.
    Images::page = &imagePage_;
    TapSpritesheet::page = this;
    Wobbler::page = this;
    TapMultiLite::page = this;

    if (textbox_mc) {
        // The pixels are shared between pages, but each page makes its own Bitmap, because a
        // display object can have only one parent.
        if (auto shared = GlobalData::getBitmap("Textbox"))
            textbox_mc->addChild(pb::Bitmap::create(shared->bitmapData(), shared->smoothing()));
    }
}

ZND_BookPage::~ZND_BookPage() {
    // A newer page may already have taken these pointers over before this one dies, so each is
    // cleared only while it still points here. Clearing without the test would cut off the newer
    // page.
    if (Images::page == &imagePage_) Images::page = nullptr;
    if (TapSpritesheet::page == this) TapSpritesheet::page = nullptr;
    if (Wobbler::page == this) Wobbler::page = nullptr;
    if (TapMultiLite::page == this) TapMultiLite::page = nullptr;
    if (cMain) cMain->removeOptionsChanged(this);
}

void ZND_BookPage::trackMemory() {
    // shared_from_this() needs a shared_ptr that already owns the page, so this cannot be called
    // from a constructor.
    MemoryTracker::track(std::static_pointer_cast<ZND_BookPage>(shared_from_this()), "Page object");
}

void ZND_BookPage::adoptScene(const std::string& className, const std::string& scenePath) {
    if (scenePath == NO_SCENE) return;
    // An empty path means the scene is named after the class: className "Page3" gives
    // "scenes/pages/Page3.xml". NO_SCENE has already returned above, without a log line.
    const std::string path = scenePath.empty() ? "scenes/pages/" + className + ".xml" : scenePath;
    if (!pb::Files::exists(pb::Files::Root::App, path)) {
        App::Log("Page '" + className + "': scene file '" + path + "' not found.");
        return;
    }
    auto library = pb::ClipLibrary::load(path);
    pageClip_ = library->has(className) ? library->create(className) : nullptr;
    if (!pageClip_) {
        App::Log("Page '" + className + "': scene file '" + path + "' has no symbol '" + className + "'.");
        return;
    }
    pageClip_->stop();
    // The clip's children become the page's, in their order; a placed narration box (a clip with
    // a "reader_bg" child) is replaced by a ReaderBox at the same place.
    const auto placed = pageClip_->children();
    // The loop walks a copy of the child list, since removeChild changes the clip's own list on
    // each pass.
    for (const auto& child : placed) {
        pageClip_->removeChild(child);
        auto clip = std::dynamic_pointer_cast<pb::MovieClip>(child);
        addChild(child);
        // The clip has to be on the page before it is replaced: the new box takes over its depth
        // in its parent, which must by now be the page and not pageClip_.
        if (clip && clip->getChildByName("reader_bg")) ReaderBox::replaceClip(clip);
    }
    // Looked up on the page itself, because the loop has moved the children out of pageClip_.
    // Either pointer stays null when the scene has no such movie clip.
    scene_mc = std::dynamic_pointer_cast<pb::MovieClip>(getChildByName("scene_mc"));
    textbox_mc = std::dynamic_pointer_cast<pb::MovieClip>(getChildByName("textbox_mc"));
}

// --- Loading ---------------------------------------------------------------------------------------

bool ZND_BookPage::SetScreen(int pageIndex, uint32_t target, bool flipAfterLoad) {
    FlipToPage = pageIndex;
    pageTarget = target;
    FlipAfterLoad = flipAfterLoad;
    // True means there was nothing to load, and then no loaded report follows, so the caller goes
    // on by itself. False means AssetsLoaded reports later, according to pageTarget.
    return LoadAssets();
}

void ZND_BookPage::LoadStandalone(std::function<void()> callback) {
    loadedCallback = std::move(callback);
    pageTarget = STAND_ALONE;
    // With nothing queued AssetsLoaded never runs, so the callback is called here. Otherwise it is
    // called from the default case there, and so once for a load either way.
    if (LoadAssets() && loadedCallback) loadedCallback();
}

bool ZND_BookPage::LoadAssets() {
    if (imagesLoader) imagesLoader->Init();
    if (assets.empty() && animAssets.empty()) return true;
    AssetLoader = std::make_shared<pb::LoaderQueue>();
    // The completion can come after the page is gone. The watch expires with the page, and the
    // handler tests it before it touches any member.
    auto alive = alive_.watch();
    AssetLoader->onComplete = [this, alive] {
        if (alive.lock()) AssetsLoaded();
    };
    for (auto& record : assets) {
        std::string folder = imageFolder;
        // The prefix selects the folder and is not part of the file name: "Reusable/star.png" is
        // loaded as "star.png" from reusableFolder, and any other name unchanged from imageFolder.
        if (record.fileName.compare(0, 9, kReusablePrefix) == 0) {
            record.fileName.erase(0, 9);  // the record keeps the cut name
            folder = reusableFolder;
        }
        const pb::AssetLocation where = pb::AssetLocation::parse(folder);
        record.addToQueue(*AssetLoader, where.path, where.root);
    }
    for (const auto& sheet : animAssets) {
        if (!sheet) continue;
        std::string folder = imageFolder;
        if (sheet->imageFile.compare(0, 9, kReusablePrefix) == 0) {
            sheet->imageFile.erase(0, 9);
            // The picture's prefix alone decides the folder for both files of a sheet, so the data
            // file only loses its own prefix when the picture had one.
            if (sheet->jsonFile.compare(0, 9, kReusablePrefix) == 0) sheet->jsonFile.erase(0, 9);
            folder = reusableFolder;
        }
        const pb::AssetLocation where = pb::AssetLocation::parse(folder);
        sheet->addToQueue(*AssetLoader, where.path, where.root);
    }
    AssetLoader->start();
    return false;
}

void ZND_BookPage::AssetsLoaded() {
    const auto calls = CALLBAKCS;  // a call may change the list
    for (const auto& call : calls)
        if (call) call();
    auto unreported = [this](const char* what) {
        App::Log("Page '" + pageName + "' loaded, but no page registry takes its " + what + " report.");
    };
    // Reached after the callbacks have run, so whatever they set up is in place when the registry
    // is told that the page is ready.
    switch (pageTarget) {
        case NEXT_PAGE:
            if (NextPageLoaded) NextPageLoaded(FlipToPage, FlipAfterLoad); else unreported("next-page");
            break;
        case PREV_PAGE:
            if (PrevPageLoaded) PrevPageLoaded(FlipToPage, FlipAfterLoad); else unreported("previous-page");
            break;
        case FADE_PAGE:
            if (PageLoaded) PageLoaded(); else unreported("cross-fade");
            break;
        default:
            if (loadedCallback) loadedCallback();
            break;
    }
}

void ZND_BookPage::PageShown(int from) { _LoadedFrom = from; }

// --- Music -----------------------------------------------------------------------------------------

void ZND_BookPage::doMusicLoad() {
    if (musicFile.empty()) return;
    const std::string path = std::string(MUSIC_FOLDER) + musicFile + ".mp3";
    const pb::AssetLocation where = pb::AssetLocation::parse(path);
    musicLoader_ = std::make_shared<pb::LoaderQueue>();
    musicLoader_->add("music", where, pb::LoaderQueue::Kind::Sound);
    auto alive = alive_.watch();
    // The handler is stored in the queue itself, so it captures a plain pointer; a shared_ptr
    // there would make the queue keep itself alive.
    pb::LoaderQueue* queue = musicLoader_.get();
    musicLoader_->onComplete = [this, alive, queue, path] {
        if (!alive.lock()) return;
        auto sound = queue->getSound("music");
        if (!sound) App::Log("Page '" + pageName + "': music '" + path + "' could not be loaded.");
        else loadMusic(sound);
        musicLoader_.reset();  // the queue may be destroyed from its own completion
    };
    musicLoader_->start();
}

void ZND_BookPage::loadMusic(const std::shared_ptr<pb::Sound>& sound) {
    // The object being replaced would otherwise loop on out of reach.
    if (music) music->Destroy();
    // The music may arrive before or after the page's Start, so the running state is handed over
    // for it to begin at once or wait.
    music = std::make_shared<clsMusic>(sound, App::musicVolume, isRunning());
    // Arriving while the page is paused (a modal screen open), it waits for the page's Resume.
    if (isRunning() && isPaused()) music->Pause();
}

// --- Story pages -----------------------------------------------------------------------------------

void ZND_BookPage::addStillPictures(const char* folder, std::span<const StillPicture> pictures) {
    imageFolder = folder;
    Images::Options options;
    options.fromFile = true;  // whatever the app's default: these are files of the page's folder
    for (const auto& picture : pictures) {
        options.containerName = picture.holder;
        Images::Add(picture.file, &options);
    }
}

void ZND_BookPage::initStoryPage(const char* music) {
    // A second call must not reset a page already in use. The file name is set before Init, which
    // starts the music load from it. The qualified call bypasses a derived page's Init, so such an
    // override can call this function without recursion.
    if (isInitialized()) return;
    musicFile = music;
    ZND_BookPage::Init();
    Reset();
}

// --- Life cycle ------------------------------------------------------------------------------------

void ZND_BookPage::CheckSparkler(const std::string& name, const pb::DisplayObjectPtr& button) {
    if (!button || !scene_mc) return;
    // The spot is paired with its button by name: for "bell" the scene needs a child "bell_sprkl".
    // A button without one simply gets no sparkles.
    if (auto spot = scene_mc->getChildByName(name + "_sprkl")) sparklers->Add(button, spot);
}

void ZND_BookPage::Init() {
    if (!isInitialized()) {
        if (spriteSheetLoader) spriteSheetLoader->Init();
        if (W_Loader) W_Loader->Init();
        if (tapAnimLoader) tapAnimLoader->Init();
        // Inside the first-time test so that a repeated Init does not enter the sparklers twice in
        // the list, which would start, pause and stop them twice.
        if (sparklers) controls.push_back(sparklers);
    }
    doMusicLoad();
    BookPage::Init();
}

void ZND_BookPage::Start() {
    // Read before BookPage::Start() so that the last music test below can tell a restart from a
    // first start.
    const bool wasRunning = isRunning();
    if (!wasRunning) applyVoiceVolume();
    // Only a page still waiting to start begins its music here, and step is looked at before the
    // base Start has had a chance to change it.
    if (music && step == STEP_WAIT_START) music->Start();
    BookPage::Start();
    // A running page restarted has just had its music stopped by the Reset.
    if (wasRunning && music && !music->isRunning()) music->Start();
    addOptionsHook();
    Utils::startControls(&controls);
}

void ZND_BookPage::Stop() {
    if (!isRunning()) return;
    if (music) music->Stop();
    removeOptionsHook();
    Utils::stopControls(&controls);
    BookPage::Stop();
}

void ZND_BookPage::Pause() {
    BookPage::Pause();
    if (music) music->Pause();
    Utils::pauseControls(&controls);
}

void ZND_BookPage::Resume() {
    // While the shell is paused a Resume is refused, whoever asks. handleFrame marks such a pause
    // as the shell's and calls Resume again on the first frame after the shell's pause ends.
    if (cMain && cMain->Paused) return;
    BookPage::Resume();
    if (music) music->Resume();
    Utils::resumeControls(&controls);
}

void ZND_BookPage::Reset() {
    BookPage::Reset();
    Utils::resetControls(&controls);
}

void ZND_BookPage::Destroy() {
    BookPage::Destroy();
    if (spriteSheetLoader) spriteSheetLoader->Destroy();
    if (W_Loader) W_Loader->Destroy();
    if (tapAnimLoader) tapAnimLoader->Destroy();
    if (AssetLoader) {
        AssetLoader->dispose();
        AssetLoader.reset();
    }
    musicLoader_.reset();
    // The list is what keeps the word queues alive, so clearing it drops loads still under way. A
    // word that is already sounding is not in it.
    wordLoads_.clear();
    if (music) {
        music->Stop();
        music->Destroy();
        music.reset();
    }
    CALLBAKCS.clear();
    removeOptionsHook();
    Utils::destroyControls(&controls);
    controls.clear();
    assets.clear();
    animAssets.clear();
    imagesLoader.reset();
    if (pageClip_) pageClip_->stop();
}

void ZND_BookPage::handleFrame(pb::Event& event) {
    if (!isRunning()) return;
    // Sampled once, so that the whole frame works with one answer.
    const bool shellPaused = cMain && cMain->Paused;
    if (shellPaused) {
        // A pause while the shell is paused is the shell's, also one it made directly (the app
        // deactivated while a modal screen was open): the page then resumes when the shell does.
        bPausedSetByMain = true;
        if (!isPaused()) Pause();
    } else if (isPaused() && bPausedSetByMain) {
        // Only a pause marked as the shell's is lifted here; one the page made by itself while the
        // shell ran stays until somebody calls Resume. After this call the test below passes, so
        // the page already steps in the same frame.
        Resume();
    }
    if (!isPaused() && !shellPaused) BookPage::handleFrame(event);
}

void ZND_BookPage::applyVoiceVolume() {
    for (const auto& box : readers)
        if (box) box->setReadingVolume(clsOptions::voiceVolume);
}

void ZND_BookPage::addOptionsHook() {
    // The page is the key under which the hook is removed. While it is in place a changed voice
    // volume reaches the boxes at once, also during reading; before that Start applies the current
    // value.
    if (cMain) cMain->addOptionsChanged(this, [this] { applyVoiceVolume(); });
}

void ZND_BookPage::removeOptionsHook() {
    if (cMain) cMain->removeOptionsChanged(this);
}

// --- Word taps -------------------------------------------------------------------------------------

std::string ZND_BookPage::wordKey(const std::string& shownWord) {
    // The table is asked twice, first with the word as shown, then with the key so far, so a
    // result can itself be replaced once. If "Hi" becomes "HI" and the table holds only HI to
    // HELLO, the first lookup misses and the second gives "HELLO".
    std::string key = Utils::upperCase(Utils::filterString(shownWord));
    const auto& table = GlobalData::substitutions;
    if (auto it = table.find(shownWord); it != table.end()) key = it->second;
    if (auto it = table.find(key); it != table.end()) key = it->second;
    return key;
}

void ZND_BookPage::tapWord(ReaderBox& box, int index) {
    // Taps count only once the page has reached STEP_DONE, so a tapped word cannot take the
    // highlight away from a narration still in progress.
    if (!isRunning() || isPaused() || step != STEP_DONE) return;
    const std::string key = wordKey(box.getWord(index));
    if (plainSoundName(key)) {
        const std::string path = GlobalData::langFolder + "sounds/words/" + key + ".mp3";
        const double volume = App::voiceVolume ? App::voiceVolume->volume() : 1.0;
        const pb::AssetLocation where = pb::AssetLocation::parse(path);
        auto queue = std::make_shared<pb::LoaderQueue>();
        queue->quietFailures = true;  // the one line below names the missing file
        queue->add("word", where, pb::LoaderQueue::Kind::Sound);
        wordLoads_.push_back(queue);
        // The completion erases its entry through this iterator, possibly after other taps have
        // added or removed theirs. The container therefore has to keep iterators valid across such
        // changes, as std::list does.
        auto slot = std::prev(wordLoads_.end());
        auto alive = alive_.watch();
        pb::LoaderQueue* raw = queue.get();
        lastWordSoundPath = path;
        // Emptied at the tap, so that until the new sound plays, or if it is missing, the channel
        // of an earlier word is not taken for this one.
        lastWordChannel.reset();
        queue->onComplete = [this, alive, raw, slot, path, volume] {
            if (!alive.lock()) return;
            if (auto sound = raw->getSound("word")) {
                lastWordChannel = sound->play(0, 0, volume);  // plays to its end when dropped
            } else {
                App::Log("Word sound '" + path + "' not found.");
            }
            wordLoads_.erase(slot);  // destroys this queue, which its completion allows
        };
        queue->start();
    } else {
        App::Log("Word sound name '" + key + "' is not a plain file name; nothing is played.");
    }
    // The word lights at once, without waiting for the sound and also when there is none to play.
    box.highlightWord(index);
    const pb::CallKey hide(&box, "hideHighlight");
    // Drops the timer of an earlier tap on this box. With taps at 0 s and 0.6 s the old timer
    // would fade the second word at 1.0 s, after only 0.4 s; now it fades at 1.6 s.
    pb::DelayedCalls::cancel(hide);
    // The pending call holds the box weakly, so the timer neither prolongs its life nor touches it
    // once it is gone.
    std::weak_ptr<pb::DisplayObject> weakBox = box.weak_from_this();
    pb::DelayedCalls::callGuarded(1.0, weakBox, [weakBox] {
        if (auto b = std::dynamic_pointer_cast<ReaderBox>(weakBox.lock())) b->hideHighlight();
    }, hide);
}

// --- Images::Page ----------------------------------------------------------------------------------

std::shared_ptr<pb::DisplayObjectContainer> ZND_BookPage::ImagePage::sceneChild(const std::string& name) {
    if (!page_.scene_mc) return nullptr;
    // The result is also null for a missing child or one that cannot hold children, so callers
    // have to test it.
    return std::dynamic_pointer_cast<pb::DisplayObjectContainer>(page_.scene_mc->getChildByName(name));
}

void ZND_BookPage::ImagePage::atlasAdd(const std::string& name, int align, bool smooth,
                                       const std::shared_ptr<pb::DisplayObjectContainer>& container) {
    // Destroy releases the loader, and a picture asked for after that is silently ignored;
    // atlasBatch then returns an empty list.
    if (page_.imagesLoader) page_.imagesLoader->Add(name, align, smooth, container);
}

std::vector<std::shared_ptr<pb::Sprite>> ZND_BookPage::ImagePage::atlasBatch(
    const std::vector<std::string>& names, const std::shared_ptr<pb::DisplayObjectContainer>& container, int align,
    bool smooth) {
    if (!page_.imagesLoader) return {};
    return page_.imagesLoader->GetBatch(names, container, align, smooth);
}
