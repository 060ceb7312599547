// The menu base: the page at index -1 shown after the splash and whenever the reader goes home,
// with its background, music, read-to-me button, help and more-apps buttons and language flags.
#pragma once
#include <memory>
#include <string>
#include <vector>

#include "asData/clsMainMenuConstants.h"
#include "book/ZND_BookPage.h"
#include "kit/clsGradientDynamicText.h"
#include "kit/clsStandardButton.h"
#include "platform/Bitmap.h"
#include "platform/LoaderQueue.h"
#include "sound/clsMusic.h"

/// Not loaded through SetScreen: its pictures are the shell's loaded bitmaps and atlas frames; it
/// loads only its music itself. The menu's buttons act only while it runs, is not paused (no
/// modal screen is open) and no reading mode has been chosen yet.
class ZND_MainMenu : public ZND_BookPage {
public:
    static constexpr const char* DEFAULT_MUSIC = "_data/sounds/music/IntroTheme.mp3";
    /// Seconds of the read-to-me glow's fade before the book's first page is asked for.
    static constexpr double MODE_FADE = 2.0;

    /// `musicFile`: empty for DEFAULT_MUSIC. The scene is symbol `symbol` of `scenePath`.
    ZND_MainMenu(const std::string& symbol, const std::string& scenePath, pb::BitmapDataPtr buttonImage,
                 std::shared_ptr<pb::Bitmap> glowImage, std::string musicFile = "");
    ~ZND_MainMenu() override;

    std::shared_ptr<clsMusic> cMusic;  ///< the menu music once loaded
    std::string MusicFile;
    std::shared_ptr<clsMainMenuConstants> Data;
    /// Start restarts the music when set; Start sets it again afterwards.
    bool RestartMusic = true;
    pb::BitmapDataPtr ButtonImage_ReadToMe;
    pb::BitmapDataPtr AltImage_ReadToMe;            ///< none in this app
    std::shared_ptr<pb::Bitmap> AnimBitmap_ReadToMe;  ///< the glowing star (never put on screen here)
    std::shared_ptr<pb::Bitmap> AnimBitmap;           ///< the glow being faded in
    bool Mode_Selected = false;
    std::shared_ptr<clsStandardButton> btnReadToMe, btnHelp, FadeOutText;
    std::shared_ptr<pb::MovieClip> btnNew;           ///< the more-apps button (MoreAppsAnim)
    std::shared_ptr<clsGradientDynamicText> txtShop;
    std::vector<std::shared_ptr<pb::Sprite>> LanguageButtons;
    std::vector<std::shared_ptr<pb::Bitmap>> LanguageImages;
    std::vector<std::shared_ptr<pb::DisplayObjectContainer>> TitleImages;

    /// Starts the music if it has loaded (the splash's end).
    void StartMusic();
    /// Help label and spacing, more-apps caption, title pictures and flags from the current
    /// language's data.
    virtual void updateText();
    /// The more-apps list is at hand: the button shows and, when the list holds apps, fades in
    /// over 1 s (it takes taps only once it has); otherwise the reason is logged.
    void showMoreAppsButton(bool listLoaded, int appCount);
    void hideMoreAppsButton() {}

    /// Age-gate answers of the more-apps and help choices.
    void MoreApps_Captcha_Return(bool passed, bool cancelled);
    void Help_Captcha_Return(bool passed, bool cancelled);

    /// The read-to-me choice: one page turn to the book's first page after the glow's fade.
    void readToMeChoice();
    void helpChoice();
    void moreAppsChoice();
    void languageClick(const std::string& code);

    void Stop() override;
    void Reset() override;
    void Destroy() override;

protected:
    void makeLanguageButtons();
    /// The music file has loaded.
    void musicLoaded(const std::shared_ptr<pb::Sound>& sound);
    std::string menuText(const std::string& key) const;
    bool choicesOpen() const;

    std::shared_ptr<pb::LoaderQueue> musicLoader_;
    std::shared_ptr<int> menuAlive_ = std::make_shared<int>(0);
};
