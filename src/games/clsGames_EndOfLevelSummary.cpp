// The end-of-level summary.
#include "games/clsGames_EndOfLevelSummary.h"

#include "asData/clsGlobalConstants.h"
#include "core/App.h"
#include "core/EntryObject.h"
#include "kit/Utils.h"
#include "platform/DropShadowFilter.h"
#include "platform/Event.h"
#include "platform/GlowFilter.h"
#include "sound/SoundEx.h"

clsGames_EndOfLevelSummary::clsGames_EndOfLevelSummary(EntryObject* main, std::string game, bool returnToLastPage,
                                                       std::shared_ptr<SoundEx> sound)
    : Game(std::move(game)), returnToLastPage(returnToLastPage), sndCongrats(std::move(sound)), cMain(main) {
    mouseIntercept = pb::Sprite::create();
    const double dim = main && main->gc ? main->gc->pages_Games_EndOfLevel_DimmerAlpha : 0.2;
    mouseIntercept->graphics().beginFill(0x000000, 1);
    mouseIntercept->graphics().drawRect(EntryObject::APP_X, EntryObject::APP_Y, EntryObject::APP_WIDTH,
                                        EntryObject::APP_HEIGHT);
    mouseIntercept->graphics().endFill();
    mouseIntercept->setAlpha(dim);
    // A press on the dimmer stops here instead of reaching the game below.
    mouseIntercept->addEventListener(pb::MouseEvent::MOUSE_DOWN, [](pb::Event& e) { e.stopPropagation(); }, this);
    addChild(mouseIntercept);
    Background = pb::Sprite::create();
    Background->setMouseEnabled(false);
    addChild(Background);

    loader_ = std::make_unique<pb::LoaderQueue>();
    auto* item = loader_->add("background", pb::LoaderQueue::Source::App, BACKGROUND_FILE,
                              pb::LoaderQueue::Kind::Image);
    auto watch = alive_.watch();
    if (!item) {
        build(nullptr);
        return;
    }
    item->onComplete = [this, watch](const pb::LoaderQueue::Item& it) {
        if (!watch.expired()) build(it.bitmap);
    };
    // Without its picture the summary still shows its line, so the game has a way onward.
    item->onFail = [this, watch](const pb::LoaderQueue::Item& it) {
        if (watch.expired()) return;
        App::Log("End-of-level summary: the picture '" + std::string(BACKGROUND_FILE) +
                 "' did not load (" + it.error + "); the message is shown without it.");
        build(nullptr);
    };
    loader_->start();
}

clsGames_EndOfLevelSummary::~clsGames_EndOfLevelSummary() { alive_.end(); }

void clsGames_EndOfLevelSummary::build(pb::BitmapDataPtr picture) {
    if (txtMessage) return;
    double top = 384, centreX = 512;
    if (picture) {
        auto bitmap = pb::Bitmap::create(picture, true);
        Background->addChild(bitmap);
        Background->setX(512 - picture->width() / 2.0);
        Background->setY(384 - picture->height() / 2.0);
        top = Background->y();
    }
    clsTextDataPtr style = cMain && cMain->gc ? cMain->gc->pages_Games_EndOfLevel_Line : nullptr;
    std::string text;
    const std::string key = Game + "_EndOfLevel_Message";
    if (cMain && cMain->gStrings.contains("Pages") && cMain->gStrings["Pages"].contains(key) &&
        cMain->gStrings["Pages"][key].is_string())
        text = cMain->gStrings["Pages"][key].get<std::string>();
    if (text.empty()) {
        App::Log("End-of-level summary: no text '" + key + "'; the message is shown as \"Great Job!!!\".");
        text = "Great Job!!!";
    }
    // A picture takes no presses of its own, so the line sits in a sprite that does.
    messageButton = pb::Sprite::create();
    addChild(messageButton);
    auto line = clsGradientDynamicText::create(cMain, text, style);
    messageButton->addChild(line);
    std::vector<std::shared_ptr<pb::Filter>> filters = {
        std::make_shared<pb::GlowFilter>(0xFFFFFF, 1, 5, 5, 20, 3),
        std::make_shared<pb::DropShadowFilter>(6, 45, 0x000000, 0.8, 6, 6, 1, 3)};
    txtMessage = Utils::replaceDisplayObjectWithBitmap(line, 1, false, filters);
    line->destroy();
    if (!txtMessage) return;
    txtMessage->setX(centreX - txtMessage->width() / 2);
    txtMessage->setY(top + (style ? style->offset.y : 160));
    if (!txtMessage->parent()) messageButton->addChild(txtMessage);
    // The rendered text turns input off; the baked line must take presses.
    txtMessage->setMouseEnabled(true);
    messageButton->setMouseEnabled(true);
    // Anywhere on the line's picture counts, gaps between letters too.
    messageButton->graphics().beginFill(0x000000, 0);
    messageButton->graphics().drawRect(txtMessage->x(), txtMessage->y(), txtMessage->width(), txtMessage->height());
    messageButton->graphics().endFill();
    messageButton->addEventListener(pb::MouseEvent::MOUSE_DOWN, [this](pb::Event&) { leave(); }, this, false, 0,
                                 alive_.watch());
    if (sndCongrats) sndCongrats->Start();
}

void clsGames_EndOfLevelSummary::leave() {
    // One press leads on; a second before the page changes would queue the same turn again.
    // Under a modal screen the game takes no input, its summary neither.
    if (left_ || !cMain || cMain->Paused) return;
    left_ = true;
    if (returnToLastPage) {
        if (cMain->ReturnPage == -1)
            cMain->PrevPage(-1);
        else
            cMain->NextPage(cMain->ReturnPage);
    } else {
        cMain->NextPage();
    }
}

void clsGames_EndOfLevelSummary::Stop() {
    if (sndCongrats) sndCongrats->Stop();
}

void clsGames_EndOfLevelSummary::destroy() {
    alive_.end();
    Stop();
    removeChildren();
    if (parent()) parent()->removeChild(this);
    if (loader_) loader_->dispose();
    loader_.reset();
    txtMessage.reset();
    messageButton.reset();
    Background.reset();
    mouseIntercept.reset();
}
