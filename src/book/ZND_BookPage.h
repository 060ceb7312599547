// The page base every screen of the book derives from: its scene, its asset queue and load report,
// its music, its controls, following the shell's pause, and spoken word taps.
#pragma once
#include <functional>
#include <list>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "anim/SparklersController.h"
#include "anim/SpriteSheetLoader.h"
#include "anim/TapAnimation.h"
#include "anim/WobblerLoader.h"
#include "anim/SpriteSheet.h"
#include "anim/SpriteSheetImageLoader.h"
#include "asData/clsGlobalConstants.h"
#include "book/BookPage.h"
#include "core/IControllable.h"
#include "kit/ExternalImage.h"
#include "kit/Images.h"
#include "platform/DisplayObjectContainer.h"
#include "platform/LifeToken.h"
#include "platform/LoaderQueue.h"
#include "platform/MovieClip.h"
#include "platform/SoundChannel.h"
#include "sound/clsMusic.h"

/// The page's display tree comes from a clip-library file (docs/clip-library.md): by default
/// symbol `<class name>` of "scenes/pages/<class name>.xml" in the application folder. Its
/// children become the page's own: "scene_mc" (the scene, where everything is found by child
/// name), optionally "textbox_mc" (the text backdrop, given the shared "Textbox" picture), and the
/// narration boxes, which are clips holding a "reader_bg" child ("reader_mc", "reader2_mc", ...).
///
/// Use: a page class calls this constructor, then fills imageFolder, assets, CALLBAKCS and
/// controls. The page registry makes it (create<T>()), calls SetScreen, and once the page has
/// reported its load shows it and calls PageShown and Start; later Pause/Resume, Stop, Destroy.
/// Subclasses override Init as: return when initialised; set musicFile; ZND_BookPage::Init();
/// Reset() (initStoryPage does exactly that). Overrides of the other operations call the base as
/// the operation's comment says.
class EntryObject;

class ZND_BookPage : public BookPage {
public:
    // Arrival kinds handed to PageShown.
    static constexpr uint32_t FROM_OTHER_PAGE = 0;
    static constexpr uint32_t FROM_PAGES_MENU = 1;
    static constexpr uint32_t FROM_ARCADE_MENU = 2;
    static constexpr uint32_t FROM_VIDEO_MENU = 3;
    // Load targets of SetScreen.
    static constexpr uint32_t NEXT_PAGE = 0;
    static constexpr uint32_t PREV_PAGE = 1;
    static constexpr uint32_t FADE_PAGE = 2;
    static constexpr uint32_t STAND_ALONE = 3;

    /// The shell and its constants; set by the page registry before any page exists.
    static EntryObject* cMain;
    static std::shared_ptr<clsGlobalConstants> gc;
    /// The language's narration.mp3, set by the shell after each resource load.
    static std::shared_ptr<pb::Sound> defaultVoiceover;
    /// Where a finished load is reported (the page registry's NextPageLoaded, PrevPageLoaded and
    /// PageLoaded), set by the registry with cMain. An unset one is logged and skipped.
    static std::function<void(int index, bool flip)> NextPageLoaded;
    static std::function<void(int index, bool flip)> PrevPageLoaded;
    static std::function<void()> PageLoaded;
    /// The folder of page music, and the default shared-picture folder.
    static constexpr const char* MUSIC_FOLDER = "_data/sounds/music/";
    static constexpr const char* DEFAULT_REUSABLE_FOLDER = "_data/images/pages/Reusable/";

    /// Makes a page of class T (the registry passes no arguments) and registers it with the
    /// memory tracker.
    template <class T, class... Args>
    static std::shared_ptr<T> create(Args&&... args) {
        auto page = std::make_shared<T>(std::forward<Args>(args)...);
        page->trackMemory();
        return page;
    }

    /// The scene path of a page made in code, without a scene (the registry's bare static page).
    static constexpr const char* NO_SCENE = "-";

    /// Builds the page from symbol `className` of the library at `scenePath` (relative to the
    /// application folder; empty: "scenes/pages/<className>.xml"; NO_SCENE: none). A missing
    /// file or symbol is logged and leaves the page without scene and boxes.
    explicit ZND_BookPage(std::string className, std::string scenePath = "");
    ~ZND_BookPage() override;

    // --- Scene ----------------------------------------------------------------------------------
    std::shared_ptr<pb::MovieClip> scene_mc;       ///< the scene; null when the library has none
    std::shared_ptr<pb::MovieClip> textbox_mc;     ///< the text backdrop, optional
    std::vector<std::shared_ptr<IControllable>> controls;  ///< driven with the page, last first
    /// The page's hint sequencer; joins `controls` at the one-time set-up.
    std::shared_ptr<SparklersController> sparklers = std::make_shared<SparklersController>();
    /// The factory of the page's sprite-sheet tap objects; its objects join `controls` at the
    /// one-time set-up.
    std::shared_ptr<SpriteSheetLoader> spriteSheetLoader = std::make_shared<SpriteSheetLoader>(this);
    /// The factory of the page's wobblers; its wobblers join `controls` at the one-time set-up.
    std::shared_ptr<WobblerLoader> W_Loader = std::make_shared<WobblerLoader>(this);
    /// The factory of the page's whole-timeline tap objects; they join `controls` at the set-up.
    std::shared_ptr<TapAnimationLoader> tapAnimLoader = std::make_shared<TapAnimationLoader>(this);
    /// Registers a hint for a tap button: when the button exists and the scene holds a child
    /// named `name` + "_sprkl", that child is the spot where the button's hint sparkles.
    void CheckSparkler(const std::string& name, const pb::DisplayObjectPtr& button);
    /// Set once the frame handler has paused the page because the shell was paused.
    bool bPausedSetByMain = false;
    int loadedFrom() const { return _LoadedFrom; }
    void setLoadedFrom(int from) { _LoadedFrom = from; }

    // --- Assets ---------------------------------------------------------------------------------
    /// A still picture of a story page: its file in the page's picture folder without ".png",
    /// and the scene child it goes into.
    struct StillPicture {
        const char* file;
        const char* holder;
    };
    std::string imageFolder;                        ///< folder of the page's own pictures
    std::string reusableFolder = DEFAULT_REUSABLE_FOLDER;  ///< for names beginning "Reusable/"
    std::vector<ExternalImage> assets;              ///< pictures to load with the page
    /// Atlases to load with the page, each as its picture then its text, from imageFolder (or
    /// from reusableFolder, prefix cut, when the picture's name begins "Reusable/").
    std::vector<std::shared_ptr<SpriteSheet>> animAssets;
    /// Placer of frames of the page's own atlas; made with the page, dropped by Destroy.
    std::shared_ptr<SpriteSheetImageLoader> imagesLoader;
    std::vector<std::function<void()>> CALLBAKCS;   ///< run in order once the queue is in
    std::shared_ptr<pb::LoaderQueue> AssetLoader;   ///< the page's one queue, null until needed
    uint32_t pageTarget = NEXT_PAGE;
    int FlipToPage = -2;
    bool FlipAfterLoad = true;
    std::function<void()> loadedCallback;           ///< for a STAND_ALONE load
    std::string musicFile;                          ///< page music, no folder or extension
    std::shared_ptr<clsMusic> music;                ///< the page music once loaded

    /// Stores the values and returns LoadAssets(): false while loading (the page reports when
    /// done), true when there was nothing to load (the caller reports for it).
    bool SetScreen(int pageIndex, uint32_t target, bool flipAfterLoad);
    /// A load outside the registry: `callback` runs when the load is done (at once when there
    /// is nothing to load).
    void LoadStandalone(std::function<void()> callback);
    /// Lets imagesLoader add the page atlas, then builds and starts the queue of every picture in
    /// assets and every atlas in animAssets; true when there is nothing.
    bool LoadAssets();
    /// Records the arrival kind.
    virtual void PageShown(int from);

    // --- Life cycle (see BookPage) --------------------------------------------------------------
    /// Once: the tap objects of the sprite-sheet factory and then the sparkle controller join the
    /// controls; starts the music load; then the base Init.
    void Init() override;
    /// Voice option to the boxes when not running, music from its start when at the first step,
    /// the base Start, the options hook, then the controls.
    void Start() override;
    void Stop() override;
    void Pause() override;
    /// Nothing while the shell is paused.
    void Resume() override;
    void Reset() override;
    void Destroy() override;

    /// Speaks and lights a tapped word once the narration is over (STEP_DONE), while running and
    /// not paused: the sound file is the language folder's "sounds/words/" + key + ".mp3", the
    /// key the word without punctuation in capitals, replaced through the substitution table
    /// (first the word as shown, then the key, once each), played once at the voice bus's volume.
    /// The word stays lit 1 s, then fades.
    void tapWord(ReaderBox& box, int index) override;
    /// The key a word as shown gives (filtered, upper case, substituted).
    static std::string wordKey(const std::string& shownWord);
    /// The last word sound started by a tap (null before one) and the file it was asked for.
    std::shared_ptr<pb::SoundChannel> lastWordChannel;
    std::string lastWordSoundPath;

    /// What the image placer (Images) works on while this is the newest page.
    Images::Page& imagePage() { return imagePage_; }

protected:
    /// Follows the shell's pause, then (neither paused) the base per-frame hook.
    void handleFrame(pb::Event& event) override;
    /// Queue completion: CALLBAKCS in order, then the report by pageTarget.
    virtual void AssetsLoaded();
    /// Loads the music named by musicFile (nothing when empty).
    void doMusicLoad();
    /// The music file has loaded: replaces music (stopping the old one), started at once when
    /// the page runs.
    void loadMusic(const std::shared_ptr<pb::Sound>& sound);
    /// Every box's reading volume to the saved voice option.
    void applyVoiceVolume();

    /// A story page's constructor: `folder` becomes imageFolder and each picture is queued from
    /// its files into its holder, placed top-left, to load with the page; a holder the scene lacks
    /// is logged by the image placer and its picture left out. The animation engine plugs in
    /// here: made with the scene's Particle_Holder and given the page's tap sounds before the
    /// still pictures, its props, particles, hint sparkles and tap objects declared after them;
    /// Reset, Start, Stop, Destroy and the frame handler then drive it, and Start/Stop hook the
    /// stage input that it answers.
    void addStillPictures(const char* folder, std::span<const StillPicture> pictures);
    /// A story page's Init: once, names `music`, the base set-up (which starts its load), then Reset.
    void initStoryPage(const char* music);

private:
    // The image placer's view of the page: its assets, its scene children, its atlas frames.
    class ImagePage : public Images::Page {
    public:
        explicit ImagePage(ZND_BookPage& page) : page_(page) {}
        std::vector<ExternalImage>& assets() override { return page_.assets; }
        std::shared_ptr<pb::DisplayObjectContainer> sceneChild(const std::string& name) override;
        void atlasAdd(const std::string& name, int align, bool smooth,
                      const std::shared_ptr<pb::DisplayObjectContainer>& container) override;
        std::vector<std::shared_ptr<pb::Sprite>> atlasBatch(
            const std::vector<std::string>& names, const std::shared_ptr<pb::DisplayObjectContainer>& container,
            int align, bool smooth) override;

    private:
        ZND_BookPage& page_;
    };

    void trackMemory();
    void adoptScene(const std::string& className, const std::string& scenePath);
    void addOptionsHook();
    void removeOptionsHook();

    int _LoadedFrom = FROM_OTHER_PAGE;
    std::shared_ptr<pb::MovieClip> pageClip_;      // the library clip the children came from
    std::shared_ptr<pb::LoaderQueue> musicLoader_;
    std::list<std::shared_ptr<pb::LoaderQueue>> wordLoads_;  // word sounds still loading
    pb::LifeToken alive_;  // load callbacks check it
    ImagePage imagePage_{*this};
};

using ZND_BookPagePtr = std::shared_ptr<ZND_BookPage>;
