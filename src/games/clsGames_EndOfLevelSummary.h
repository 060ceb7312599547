// The end-of-level summary: a dimmed screen with the end picture, the congratulation line and a
// spoken line; a press on the line leaves the game.
#pragma once
#include <memory>
#include <string>

#include "kit/clsGradientDynamicText.h"
#include "platform/Bitmap.h"
#include "platform/LifeToken.h"
#include "platform/LoaderQueue.h"
#include "platform/Sprite.h"

class EntryObject;
class SoundEx;

class clsGames_EndOfLevelSummary : public pb::Sprite {
public:
    static constexpr const char* BACKGROUND_FILE = "images/global/EndOfLevel_Background.png";

    /// Builds the dimmer (which swallows presses) and starts loading the end picture; the line
    /// and the sound follow once it has loaded, or at once without a picture when it fails.
    /// `game` is the key prefix of the strings ("WhackaRaddish", ...); `returnToLastPage` is true
    /// when the game was opened from the games menu.
    clsGames_EndOfLevelSummary(EntryObject* main, std::string game, bool returnToLastPage,
                               std::shared_ptr<SoundEx> sound = nullptr);
    static std::shared_ptr<clsGames_EndOfLevelSummary> create(EntryObject* main, std::string game,
                                                              bool returnToLastPage,
                                                              std::shared_ptr<SoundEx> sound = nullptr) {
        return std::make_shared<clsGames_EndOfLevelSummary>(main, std::move(game), returnToLastPage,
                                                            std::move(sound));
    }
    ~clsGames_EndOfLevelSummary() override;

    void Stop();
    void destroy();

    std::string Game;
    bool returnToLastPage;
    std::shared_ptr<pb::Sprite> mouseIntercept;
    std::shared_ptr<pb::Sprite> Background;
    std::shared_ptr<pb::Bitmap> txtMessage;  ///< null until the picture has loaded or failed
    std::shared_ptr<pb::Sprite> messageButton;  ///< holds the line and takes its presses
    std::shared_ptr<SoundEx> sndCongrats;
    /// Whether the leave action has run (it runs once).
    bool left() const { return left_; }

private:
    void build(pb::BitmapDataPtr picture);
    void leave();

    EntryObject* cMain;
    std::unique_ptr<pb::LoaderQueue> loader_;
    bool left_ = false;
    pb::LifeToken alive_;
};
