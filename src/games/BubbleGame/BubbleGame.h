// The bubble game: a missing-letter spelling game of 15 sight words, played by popping the bubble
// that carries the missing letter.
#pragma once
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "anim/OneCallAnimtaions.h"
#include "anim/SheetTemplate.h"
#include "anim/TapSpritesheet.h"
#include "book/ZND_BookPage.h"
#include "games/clsGameFinale.h"
#include "games/clsGames_EndOfLevelSummary.h"
#include "kit/ProgressDisplay.h"
#include "platform/Event.h"
#include "platform/GlowFilter.h"
#include "platform/Sprite.h"
#include "sound/SoundEx.h"

/// Scene "scenes/pages/BubbleGame.xml" (its `scene_mc` at the art area's left edge, so a scene x
/// is the page x plus 171), pictures from IMAGE_FOLDER, the dancers' sheets from REUSABLE_FOLDER,
/// sounds from SOUND_FOLDER. Each word: the word drawn large with one letter blanked, the whole
/// word small as a clue, three bubbles rising with the missing letter and two others; the right
/// bubble pops and its letter flies into the gap, then the word is spelled letter by letter and
/// spoken, and the next word comes. After WORDS_PER_GAME words the finale, the dancers and the
/// end-of-level summary. Every sound plays on the sound-effects bus (App::soundVolume); presses
/// while a modal screen is open (the shell paused) are ignored.
class BubbleGame : public ZND_BookPage {
public:
    static constexpr const char* IMAGE_FOLDER = "_data/images/pages/page04/";
    static constexpr const char* REUSABLE_FOLDER = "_data/images/games/";
    static constexpr const char* SOUND_FOLDER = "_data/sounds/games/";
    static constexpr const char* MUSIC = "GlimmetRockTheme";
    static constexpr int WORDS_PER_GAME = 15;

    /// The 48 sight words, capitalised, in alphabetical order.
    static const std::vector<std::string>& sightWordList();

    /// One selection bubble: `state` 1 waiting, 3 right and popping, 4-6 wrong (shrink, grow
    /// back), 7 right popped (its letter flies), 8 another bubble popping, 9 done.
    struct SelectionBubble {
        std::shared_ptr<pb::Sprite> container;
        bool isRight = false;
        int state = 1;
        int popCounter = 0;
        std::shared_ptr<pb::Sprite> bubble;  ///< holds the bubble picture (a sheet frame)
        std::shared_ptr<pb::Sprite> letter;  ///< holds the letter, above the bubble
        std::string letterText;
        bool shrunk = false, grown = false;  ///< the wrong bubble's scale tweens have ended
    };
    /// A small rising decorative bubble: `state` 1 rising, 2 popping.
    struct DecorativeBubble {
        std::shared_ptr<pb::Sprite> sprite;
        int state = 1;
        double speed = 0;
        int counter = 0;
        double life = 0;
    };
    /// The word on screen.
    struct Word {
        int blankIndex = -1;
        std::vector<std::shared_ptr<pb::Sprite>> holders;  ///< one per letter, then the "_" holder
        pb::Point blankPosition;
        std::string missing;  ///< lower case
        std::string word;     ///< as listed
    };

    BubbleGame();
    ~BubbleGame() override;

    void Init() override;
    /// The finale reset, a summary destroyed, the base Reset. The words, count and bar stay.
    void Reset() override;
    /// The base Start, the intro narration, the finale reset, the stage press handler.
    void Start() override;
    void Stop() override;
    void Destroy() override;

    /// A text rendered once into a picture (yellow, with the blue glow) in a new sprite, its top
    /// left at the sprite's origin.
    std::shared_ptr<pb::Sprite> Create_Letter(const std::string& text, double size);
    /// The same in cyan, centred on the sprite's parent.
    std::shared_ptr<pb::Sprite> Create_Blue_Letter(const std::string& text, double size);
    void playDancers();

    std::string Game_Phase = "Intro";
    int currentRound = 0;
    double Lette_Timmer = 0;
    std::string Final_Word;
    std::vector<std::string> sightWords;
    Word AwnserWord;
    std::vector<SelectionBubble> Selection_Bubbles;
    std::vector<DecorativeBubble> Bubble_Particles;
    std::shared_ptr<pb::Sprite> Clue_Word;
    std::shared_ptr<ProgressDisplay> prog;
    std::unique_ptr<SheetTemplate> Bubble_Sheet;
    std::unique_ptr<OneCallAnimtaions> ANIMATIONS;
    std::shared_ptr<clsGameFinale> finale;
    std::shared_ptr<clsGames_EndOfLevelSummary> summary;
    std::shared_ptr<SoundEx> sndIntro, sndPraise;
    std::vector<std::shared_ptr<TapSpritesheet>> dancers;
    /// The sound files started so far, in order (relative to SOUND_FOLDER).
    std::vector<std::string> playedSounds;
    /// The game's sound of a file of SOUND_FOLDER once it has been played, else null.
    const SoundEx* soundOf(const std::string& file) const;

protected:
    void handleFrame(pb::Event& event) override;

private:
    /// Every draw of the game: the app's random source, uniform in [0, 1).
    static double random();
    void press(pb::MouseEvent& event);
    void phaseStep();
    void createWord();
    void layoutWord(const std::string& word);
    std::string drawWrongLetter(const std::vector<std::string>& excluded);
    void addBubble(double x, const std::string& letter, bool right);
    void bubblesStep();
    void popStep(SelectionBubble& bubble);
    void spell();
    void spellStep();
    void fadeOut();
    void clearWord();
    void gameOver();
    void finaleDone();
    void spawnDecorative(double x, double y);
    void decorativeStep();
    void showSheetFrame(pb::Sprite& holder, int frame);
    std::shared_ptr<pb::Sprite> renderLetter(const std::string& text, double size, uint32_t colour);
    /// Plays a file of SOUND_FOLDER once on the sound-effects bus.
    void playSound(const std::string& file);
    std::shared_ptr<pb::DisplayObject> sceneChild(const std::string& name) const;

    bool isSlow_ = false;
    std::shared_ptr<pb::GlowFilter> Black_Glow;
    std::shared_ptr<pb::DisplayObjectContainer> particleHolder_;
    std::shared_ptr<pb::DisplayObjectContainer> dancersClip_;
    std::map<std::string, std::unique_ptr<SoundEx>> sounds_;
    bool pressHooked_ = false;
};
