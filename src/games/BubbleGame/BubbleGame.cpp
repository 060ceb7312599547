// The bubble game: a missing-letter spelling game of 15 sight words.
#include "games/BubbleGame/BubbleGame.h"

#include <algorithm>
#include <cctype>
#include <cmath>

#include "anim/SpriteSheetLoader.h"
#include "anim/SpriteSheetSequence.h"
#include "asData/GlobalData.h"
#include "core/App.h"
#include "core/EntryObject.h"
#include "kit/Images.h"
#include "kit/Utils.h"
#include "kit/clsSupport.h"
#include "platform/Bitmap.h"
#include "platform/BitmapData.h"
#include "platform/DelayedCalls.h"
#include "platform/DisplayTween.h"
#include "platform/TextField.h"

namespace {
// Scene x of the movie's left edge: the scene lies at the art area's left edge.
constexpr double kSceneX = 171;
constexpr double kWordY = 270;
constexpr double kBubbleStartY = 900, kBubbleTopY = 500;
constexpr double kLetterSize = 120, kClueSize = 50;
// The spelling timer counts 30 a frame and moves on above 700: a letter every 24 frames.
constexpr double kSpellTick = 30, kSpellStep = 700;

std::string lower(std::string s) {
    for (char& c : s) c = char(std::tolower(static_cast<unsigned char>(c)));
    return s;
}
std::string upper(std::string s) {
    for (char& c : s) c = char(std::toupper(static_cast<unsigned char>(c)));
    return s;
}
}  // namespace

const std::vector<std::string>& BubbleGame::sightWordList() {
    static const std::vector<std::string> words = {
        "And",  "Apple", "Away", "Big",   "Bird", "Black", "Blue", "Brown", "Came", "Can",  "Come", "Dog",
        "Down", "Eat",   "Fish", "For",   "Fun",  "Get",   "Go",   "Good",  "Green", "Happy", "Hat", "Help",
        "Here", "Home",  "Into", "Jump",  "Look", "Make",  "Man",  "Milk",  "Not",  "Play", "Rain", "Red",
        "Run",  "Said",  "See",  "Stop",  "Sun",  "The",   "Three", "Tree", "Two",  "Want", "Where", "You"};
    return words;
}

BubbleGame::BubbleGame() : ZND_BookPage("BubbleGame") {
    isSlow_ = EntryObject::isSlow;
    imageFolder = IMAGE_FOLDER;
    reusableFolder = REUSABLE_FOLDER;
    particleHolder_ = std::dynamic_pointer_cast<pb::DisplayObjectContainer>(sceneChild("Particle_Holder"));
    ANIMATIONS = std::make_unique<OneCallAnimtaions>(this, particleHolder_);
    // Of each pair only the first clip is ever played; the second shows its picture still.
    auto bubbles = [this](const char* clip, const char* picture, int frames, int middle) {
        OneCallAnimtaions::Record r;
        r.Container = sceneChild(clip);
        r.aType = "sTweened";
        r.iSource = picture;
        r.Colison = "None";
        r.playFrames = std::vector<OneCallAnimtaions::Sequence>{{1, frames}};
        r.changeFrames = std::vector<OneCallAnimtaions::ChangeFrame>{1, middle, frames};
        if (r.Container) ANIMATIONS->Add_Animation(r);
    };
    bubbles("sTween_Bubbles_1_img_1", "sTween_Bubbles_img_1.png", 30, 14);
    bubbles("sTween_Bubbles_2_img_1", "sTween_Bubbles_img_1.png", 30, 14);
    bubbles("sTween_Bubbles_1_img_2", "sTween_Bubbles_img_2.png", 20, 10);
    bubbles("sTween_Bubbles_2_img_2", "sTween_Bubbles_img_2.png", 20, 10);

    Black_Glow = std::make_shared<pb::GlowFilter>(0x0066FF, 0.5, 4, 4, 10, 3);
    Images::Options still;
    still.fromFile = true;
    still.containerName = "BG";
    Images::Add("sImg_Background", &still);
    Bubble_Sheet = std::make_unique<SheetTemplate>(assets, imageFolder, "", "Sheet_Bubble_Pop", nullptr, true);

    if (gc) {
        auto barImage = clsSupport::CreateDialogBitmapData(GlobalData::getSheetBitmap("Games_ProgressBar"),
                                                           gc->pages_progBar_Size.width, gc->pages_progBar_Size.height);
        if (barImage) {
            prog = ProgressDisplay::create(barImage, gc->pages_progBar_FillColor, gc->pages_progBar_FillOffset.x,
                                           gc->pages_progBar_FillOffset.y, gc->pages_progBar_EdgeColor,
                                           gc->pages_progBar_EdgeWidth);
            prog->setX(512 - barImage->width() / 2.0 + gc->pages_progBar_Loc.x + kSceneX);
            prog->setY(gc->pages_progBar_Loc.y + 60);
            if (scene_mc) scene_mc->addChild(prog);
        } else {
            App::Log("BubbleGame: no progress bar picture 'Games_ProgressBar'; the game has no bar.");
        }
    }
    sndPraise = std::make_shared<SoundEx>("Praise", std::string(SOUND_FOLDER) + "GREAT JOB.mp3", App::soundVolume);
    sndIntro = std::make_shared<SoundEx>("Intro", std::string(SOUND_FOLDER) + "Dressup/Intro.mp3", App::soundVolume);

    clsTextDataPtr finaleStyle = gc ? gc->pages_GameFinale_Text : nullptr;
    finale = clsGameFinale::create(cMain, "", finaleStyle, [this] { finaleDone(); });
    const pb::Point offset = finaleStyle ? finaleStyle->offset : pb::Point{};
    finale->setX(512 + offset.x);
    finale->setY(384 + offset.y);
    finale->setMouseEnabled(false);
    finale->setMouseChildren(false);
    addChild(finale);

    if (!isSlow_) {
        auto sheet = [this](const char* type, const char* key, OneCallAnimtaions::Sequence frames) {
            OneCallAnimtaions::Record r;
            r.Container = sceneChild(key);
            r.aType = type;
            r.iSource = key;
            r.Colison = "None";
            r.playFrames = std::vector<OneCallAnimtaions::Sequence>{std::move(frames)};
            if (r.Container) ANIMATIONS->Add_Animation(r);
        };
        sheet("Sheet", "Sheet_Water", {1, 28});
        sheet("Json", "Sheet_Mossup", {1, 9, "S1", 9});
        sheet("Sheet", "Sheet_Pounder", {1, 16});
        sheet("Json", "Sheet_Zev", {1, 7});

        dancersClip_ = std::dynamic_pointer_cast<pb::DisplayObjectContainer>(sceneChild("Dancers_MC"));
        static const char* const kDancers[] = {"LIRRA_CELEBRATE", "ZEV_CELEBRATE", "MOSSUP_CELEBRATE",
                                               "JORV_CELEBRATE", "FENNICK_CELEBRATE"};
        for (int k = 0; k < 5 && dancersClip_; ++k) {
            auto actor = std::dynamic_pointer_cast<pb::DisplayObjectContainer>(
                dancersClip_->getChildByName("Dancer" + std::to_string(k + 1) + "_MC"));
            if (!actor) {
                App::Log("BubbleGame: scene has no 'Dancer" + std::to_string(k + 1) + "_MC'.");
                continue;
            }
            std::vector<SpriteSheetSequence> dancing = {
                SpriteSheetSequence("dancing", SpriteSheetSequence::createRange(0, 18), true, 40)};
            if (auto dancer = spriteSheetLoader->Add(std::string("Reusable/") + kDancers[k], 50, nullptr, {}, false,
                                                     false, dancing, {}, actor))
                dancers.push_back(dancer);
        }
        if (dancersClip_) dancersClip_->setVisible(false);
    } else {
        static const std::pair<const char*, const char*> kStills[] = {
            {"P04_MSP_0001", "Sheet_Mossup"}, {"P04_WASHER_POUNDER_0001", "Sheet_Pounder"}, {"P04_ZEV_0001", "Sheet_Zev"}};
        for (const auto& [file, holder] : kStills) {
            Images::Options options;
            options.fromFile = true;
            options.containerName = holder;
            Images::Add(file, &options);
        }
    }

    sightWords = sightWordList();
    Clue_Word = pb::Sprite::create();
    Clue_Word->setName("Clue_Word");
    Clue_Word->setX(941);
    Clue_Word->setY(17);
    Clue_Word->setAlpha(0);
    Clue_Word->setMouseEnabled(false);
    if (scene_mc) scene_mc->addChild(Clue_Word);
}

BubbleGame::~BubbleGame() {
    if (cMain) cMain->removeStageMouseDown(this);
    pb::DelayedCalls::cancelOwner(this);
}

std::shared_ptr<pb::DisplayObject> BubbleGame::sceneChild(const std::string& name) const {
    auto child = scene_mc ? scene_mc->getChildByName(name) : nullptr;
    if (!child) App::Log("Page '" + pageName + "': scene has no '" + name + "'.");
    return child;
}

// --- Life cycle ------------------------------------------------------------------------------------

void BubbleGame::Init() {
    if (isInitialized()) return;
    musicFile = MUSIC;
    ZND_BookPage::Init();
    Reset();
}

void BubbleGame::Reset() {
    if (finale) finale->Reset();
    if (summary) {
        summary->destroy();
        summary.reset();
    }
    ZND_BookPage::Reset();
}

void BubbleGame::Start() {
    ZND_BookPage::Start();
    if (sndIntro) sndIntro->Start();
    if (finale) finale->Reset();
    if (cMain && !pressHooked_) {
        cMain->addStageMouseDown(this, [this](pb::MouseEvent& event) { press(event); });
        pressHooked_ = true;
    }
}

void BubbleGame::Stop() {
    if (!isRunning()) return;
    if (finale) {
        finale->Stop();
        finale->Reset();
    }
    if (cMain) cMain->removeStageMouseDown(this);
    pressHooked_ = false;
    if (sndIntro) sndIntro->Stop();
    ZND_BookPage::Stop();
}

void BubbleGame::Destroy() {
    ZND_BookPage::Destroy();
    if (finale) finale->destroy();
    pb::DelayedCalls::cancelOwner(this);
    if (summary) {
        summary->destroy();
        summary.reset();
    }
    if (prog) prog->destroy();
    for (auto& b : Bubble_Particles)
        if (b.sprite && b.sprite->parent()) b.sprite->parent()->removeChild(b.sprite.get());
    Bubble_Particles.clear();
    if (ANIMATIONS) ANIMATIONS->Destroy_ALL();
    if (sndIntro) sndIntro->Stop();
    for (auto& [_, sound] : sounds_) sound->Destroy();
    if (Bubble_Sheet) Bubble_Sheet->Destroy();
    dancers.clear();
}

// --- Per frame ---------------------------------------------------------------------------------------

void BubbleGame::handleFrame(pb::Event& event) {
    const bool shellPaused = cMain && cMain->Paused;
    if (isRunning() && !isPaused() && !shellPaused) {
        if (ANIMATIONS) ANIMATIONS->Update_All();
        decorativeStep();
        phaseStep();
    }
    ZND_BookPage::handleFrame(event);
}

void BubbleGame::phaseStep() {
    if (Game_Phase == "Intro") {
        // The first word waits for the intro to end, or for its load to fail.
        if (!sndIntro || (!sndIntro->isRunning() && !sndIntro->isLoading())) Game_Phase = "Create_Word";
    } else if (Game_Phase == "Create_Word") {
        createWord();
    } else if (Game_Phase == "Select_Letter") {
        bubblesStep();
    } else if (Game_Phase == "Letters_Unique") {
        spellStep();
    }
}

void BubbleGame::createWord() {
    if (sightWords.empty()) {
        // A shorter list than the game's length ends the game instead of drawing from nothing.
        App::Log("BubbleGame: no words left after " + std::to_string(currentRound) + "; the game ends.");
        gameOver();
        return;
    }
    const size_t index = std::min(sightWords.size() - 1, size_t(std::floor(random() * double(sightWords.size()))));
    const std::string word = sightWords[index];
    sightWords.erase(sightWords.begin() + long(index));
    layoutWord(word);
    Game_Phase = "Select_Letter";
}

void BubbleGame::layoutWord(const std::string& w) {
    playSound("Dressup/laundry machine1.mp3");
    playSound("Dressup/Words/" + upper(w) + ".mp3");
    if (ANIMATIONS) {
        if (std::ceil(random() * 2) == 2)
            ANIMATIONS->Play({"Sheet_Zev", "Sheet_Pounder", "Sheet_Water", "sTween_Bubbles_img_2.png"});
        else
            ANIMATIONS->Play({"Sheet_Mossup", "sTween_Bubbles_img_1.png"});
    }
    Clue_Word->addChild(Create_Letter(lower(w), kClueSize));

    const int n = int(w.size());
    std::vector<std::shared_ptr<pb::Sprite>> holders;
    auto holderOf = [this](const std::string& text) {
        auto holder = pb::Sprite::create();
        holder->setMouseEnabled(false);
        holder->setMouseChildren(false);
        auto picture = Create_Letter(text, kLetterSize);
        picture->setX(-picture->width() / 2);
        picture->setY(-picture->height() / 2);
        holder->addChild(picture);
        return holder;
    };
    for (char c : w) holders.push_back(holderOf(lower(std::string(1, c))));
    auto underscore = holderOf("_");
    holders.push_back(underscore);

    const int b = std::min(n - 1, int(std::floor(random() * n)));
    double total = 0;
    for (int i = 0; i < n; ++i) total += holders[size_t(i)]->width();
    double cursor = std::trunc(512 - total / 2);
    pb::Point blank;
    for (int i = 0; i < n; ++i) {
        auto& holder = holders[size_t(i)];
        const double width = holder->width();
        holder->setX(cursor + width / 2 + kSceneX);
        holder->setY(kWordY);
        cursor += width;
        holder->setAlpha(0);
        if (i == b) {
            holder->setVisible(false);
            underscore->setX(holder->x());
            underscore->setY(holder->y());
            underscore->setAlpha(0);
            scene_mc->addChild(underscore);
            blank = {holder->x(), holder->y()};
        }
        scene_mc->addChild(holder);
    }

    const std::string missing = lower(w.substr(size_t(b), 1));
    const std::string d1 = drawWrongLetter({missing});
    const std::string d2 = drawWrongLetter({missing, d1});
    AwnserWord = Word{b, holders, blank, missing, w};

    const int p = std::clamp(int(std::floor(random() * 3)) + 1, 1, 3);
    const std::string order[3][3] = {{d1, missing, d2}, {missing, d1, d2}, {d1, d2, missing}};
    const double xs[3] = {383, 683, 983};
    for (int k = 0; k < 3; ++k) addBubble(xs[k], order[p - 1][k], order[p - 1][k] == missing);

    for (auto& holder : holders) pb::tweenTo(holder, 1, {{"alpha", 1}});
    pb::tweenTo(Clue_Word, 1, {{"alpha", 1}});
}

std::string BubbleGame::drawWrongLetter(const std::vector<std::string>& excluded) {
    // From "b" to "z": "a" is never offered as a wrong letter.
    for (;;) {
        const int k = std::min(24, int(std::floor(random() * 25)));
        const std::string letter(1, char('b' + k));
        if (std::find(excluded.begin(), excluded.end(), letter) == excluded.end()) return letter;
    }
}

void BubbleGame::addBubble(double x, const std::string& letter, bool right) {
    SelectionBubble bubble;
    bubble.container = pb::Sprite::create();
    bubble.container->setName(std::string("Bubble_") + letter);
    bubble.container->setX(x);
    bubble.container->setY(kBubbleStartY);
    bubble.bubble = pb::Sprite::create();
    if (Bubble_Sheet) bubble.bubble->addChild(Bubble_Sheet->Get_Sprite(0));
    bubble.container->addChild(bubble.bubble);
    bubble.letter = pb::Sprite::create();
    auto picture = Create_Letter(letter, kLetterSize);
    picture->setX(-picture->width() / 2);
    picture->setY(-picture->height() / 2);
    bubble.letter->addChild(picture);
    bubble.container->addChild(bubble.letter);
    bubble.letterText = letter;
    bubble.isRight = right;
    scene_mc->addChild(bubble.container);
    pb::tweenTo(bubble.container, 1, {{"y", kBubbleTopY}});
    Selection_Bubbles.push_back(std::move(bubble));
}

// --- Taps and bubbles --------------------------------------------------------------------------------

void BubbleGame::press(pb::MouseEvent& event) {
    // Presses under a modal screen are the screen's, not the game's.
    if (cMain && cMain->Paused) return;
    if (!isRunning() || Game_Phase != "Select_Letter") return;
    for (auto& bubble : Selection_Bubbles) {
        if (bubble.state != 1 || !bubble.container->hitTestPoint(event.stageX, event.stageY, true)) continue;
        if (bubble.isRight) {
            bubble.state = 3;
            playSound("Dressup/bubble pop right answer.mp3");
        } else {
            bubble.state = 4;
            playSound("Dressup/wrong bubble.mp3");
        }
    }
}

void BubbleGame::showSheetFrame(pb::Sprite& holder, int frame) {
    holder.removeChildren();
    if (Bubble_Sheet) holder.addChild(Bubble_Sheet->Get_Sprite(frame));
}

void BubbleGame::popStep(SelectionBubble& bubble) {
    ++bubble.popCounter;
    if (bubble.popCounter <= 3) showSheetFrame(*bubble.bubble, bubble.popCounter);
}

void BubbleGame::bubblesStep() {
    for (size_t i = 0; i < Selection_Bubbles.size(); ++i) {
        auto& bubble = Selection_Bubbles[i];
        auto near = [&] {
            return pb::Point{bubble.container->x() + std::trunc(random() * 100 - 50),
                             bubble.container->y() + std::trunc(random() * 100 - 50)};
        };
        switch (bubble.state) {
            case 3:
                popStep(bubble);
                if (bubble.popCounter >= 4) {
                    playSound("Dressup/Letters/" + upper(AwnserWord.missing) + ".mp3");
                    pb::tweenTo(bubble.container, 1, {{"x", AwnserWord.blankPosition.x}, {"y", AwnserWord.blankPosition.y}});
                    if (!AwnserWord.holders.empty()) AwnserWord.holders.back()->setVisible(false);
                    bubble.bubble->setVisible(false);
                    bubble.state = 7;
                }
                break;
            case 4: {
                // The wrong letter shrinks and grows back; each step waits for its tween's end,
                // so the bubble cannot be left stuck on a scale that is not hit exactly.
                bubble.shrunk = bubble.grown = false;
                const size_t at = i;
                pb::tweenTo(bubble.letter, 0.3, {{"scale", 0.8}},
                            pb::TweenOptions().withOnComplete([this, at, letter = bubble.letter] {
                                if (at < Selection_Bubbles.size() && Selection_Bubbles[at].letter == letter)
                                    Selection_Bubbles[at].shrunk = true;
                            }));
                bubble.state = 5;
                break;
            }
            case 5: {
                const pb::Point at = near();
                spawnDecorative(at.x, at.y);
                if (bubble.shrunk) {
                    const size_t index = i;
                    pb::tweenTo(bubble.letter, 0.3, {{"scale", 1}},
                                pb::TweenOptions().withOnComplete([this, index, letter = bubble.letter] {
                                    if (index < Selection_Bubbles.size() && Selection_Bubbles[index].letter == letter)
                                        Selection_Bubbles[index].grown = true;
                                }));
                    bubble.state = 6;
                }
                break;
            }
            case 6:
                if (bubble.grown) bubble.state = 1;
                break;
            case 7:
                pb::DelayedCalls::callGuarded(1, weak_from_this(), [this] { spell(); }, pb::CallKey(this, "spell"));
                bubble.state = 9;
                for (auto& other : Selection_Bubbles) {
                    if (&other == &bubble || other.state == 9) continue;
                    other.letter->setVisible(false);
                    other.state = 8;
                }
                break;
            case 8:
                popStep(bubble);
                if (bubble.popCounter >= 4) {
                    bubble.bubble->setVisible(false);
                    bubble.state = 9;
                }
                break;
            case 9:
                if (bubble.letter->visible() && bubble.container->x() != AwnserWord.blankPosition.x &&
                    bubble.container->y() != AwnserWord.blankPosition.y) {
                    const pb::Point at = near();
                    spawnDecorative(at.x, at.y);
                }
                break;
            default:
                break;
        }
    }
}

// --- Spelling and clearing ---------------------------------------------------------------------------

void BubbleGame::spell() {
    const size_t n = AwnserWord.word.size();
    for (size_t i = 0; i < n && i < AwnserWord.holders.size(); ++i) AwnserWord.holders[i]->setVisible(true);
    for (auto& bubble : Selection_Bubbles) bubble.container->setVisible(false);
    Lette_Timmer = 0;
    Final_Word = AwnserWord.word;
    Game_Phase = "Letters_Unique";
}

void BubbleGame::spellStep() {
    Lette_Timmer += kSpellTick;
    if (Lette_Timmer <= kSpellStep) return;
    Lette_Timmer = 0;
    if (!Final_Word.empty()) {
        const std::string letter = Final_Word.substr(0, 1);
        playSound("Dressup/Letters/" + upper(letter) + ".mp3");
        const size_t index = AwnserWord.word.size() - Final_Word.size();
        if (index < AwnserWord.holders.size()) {
            auto& holder = AwnserWord.holders[index];
            holder->removeChildren();
            holder->addChild(Create_Blue_Letter(lower(letter), kLetterSize));
        }
        Final_Word.erase(0, 1);
    } else {
        playSound("Dressup/Words/" + upper(AwnserWord.word) + ".mp3");
        pb::DelayedCalls::callGuarded(1, weak_from_this(), [this] { fadeOut(); }, pb::CallKey(this, "fadeOut"));
        Game_Phase = "Idle";
    }
}

void BubbleGame::fadeOut() {
    for (auto& holder : AwnserWord.holders) pb::tweenTo(holder, 1, {{"alpha", 0}});
    for (auto& bubble : Selection_Bubbles) pb::tweenTo(bubble.letter, 1, {{"alpha", 0}});
    pb::tweenTo(Clue_Word, 1, {{"alpha", 0}});
    pb::DelayedCalls::callGuarded(2, weak_from_this(), [this] { clearWord(); }, pb::CallKey(this, "clearWord"));
}

void BubbleGame::clearWord() {
    for (auto& bubble : Selection_Bubbles) {
        pb::killTweensOf(bubble.container.get());
        pb::killTweensOf(bubble.letter.get());
        if (bubble.container->parent()) bubble.container->parent()->removeChild(bubble.container.get());
    }
    Selection_Bubbles.clear();
    for (auto& holder : AwnserWord.holders) {
        pb::killTweensOf(holder.get());
        if (holder->parent()) holder->parent()->removeChild(holder.get());
    }
    Clue_Word->removeChildren();
    AwnserWord = Word{};
    ++currentRound;
    if (prog) prog->setScale(double(currentRound) / WORDS_PER_GAME);
    if (currentRound >= WORDS_PER_GAME)
        gameOver();
    else
        Game_Phase = "Create_Word";
}

// --- End of the game ---------------------------------------------------------------------------------

void BubbleGame::gameOver() {
    Game_Phase = "Game_Over";
    if (finale) {
        finale->StartTimer();
        setChildIndex(finale, numChildren() - 1);
    }
    playDancers();
}

void BubbleGame::finaleDone() {
    if (!isRunning()) return;
    summary = clsGames_EndOfLevelSummary::create(cMain, "BubbleGame", loadedFrom() == FROM_ARCADE_MENU, sndPraise);
    summary->setX(0);
    summary->setY(0);
    addChild(summary);
}

void BubbleGame::playDancers() {
    if (isSlow_ || !dancersClip_) return;
    dancersClip_->setVisible(true);
    for (size_t k = 0; k < dancers.size(); ++k) {
        auto actor = dancers[k]->actor;
        if (!actor) continue;
        std::weak_ptr<TapSpritesheet> dancer = dancers[k];
        pb::tweenTo(actor, 1, {{"y", -360}},
                    pb::TweenOptions().withRelative().withDelay(0.1 * double(k + 1)).withOnComplete([dancer] {
                        if (auto d = dancer.lock()) d->playSequence("dancing", false);
                    }));
    }
}

// --- Decorative bubbles ------------------------------------------------------------------------------

void BubbleGame::spawnDecorative(double x, double y) {
    if (isSlow_ || !particleHolder_ || !Bubble_Sheet) return;
    DecorativeBubble b;
    b.sprite = pb::Sprite::create();
    b.sprite->setMouseEnabled(false);
    b.sprite->addChild(Bubble_Sheet->Get_Sprite(0));
    const double scale = (random() * 2 + 1) / 10;
    b.sprite->setScaleX(scale);
    b.sprite->setScaleY(scale);
    b.sprite->setX(x);
    b.sprite->setY(y);
    particleHolder_->addChild(b.sprite);
    b.speed = std::trunc(random() * 4 + 3);
    b.life = random() * 1500 + 200;
    Bubble_Particles.push_back(std::move(b));
}

void BubbleGame::decorativeStep() {
    for (auto it = Bubble_Particles.begin(); it != Bubble_Particles.end();) {
        auto& b = *it;
        if (b.state == 1) {
            b.sprite->setY(b.sprite->y() - b.speed);
            b.life -= 30;
            if (b.life <= 0) b.state = 2;
            ++it;
            continue;
        }
        b.sprite->removeChildren();
        ++b.counter;
        if (b.counter < 3) {
            if (Bubble_Sheet) b.sprite->addChild(Bubble_Sheet->Get_Sprite(b.counter));
            ++it;
        } else {
            if (b.sprite->parent()) b.sprite->parent()->removeChild(b.sprite.get());
            it = Bubble_Particles.erase(it);
        }
    }
}

// --- Letters and sounds ------------------------------------------------------------------------------

std::shared_ptr<pb::Sprite> BubbleGame::renderLetter(const std::string& text, double size, uint32_t colour) {
    auto field = pb::TextField::create();
    pb::TextFormat format;
    format.font = "fontKLWComic";
    format.size = size;
    format.color = colour;
    format.bold = false;
    format.align = pb::TextAlign::Left;
    format.kerning = false;
    field->setDefaultTextFormat(format);
    field->setEmbedFonts(true);
    field->setSelectable(false);
    field->setAutoSize(pb::TextField::AutoSize::Left);
    field->setText(text);
    // Rendered once; the holders show the picture.
    auto picture = pb::BitmapData::create(int(std::ceil(field->width())) + 5, int(std::ceil(field->height())) + 5, true,
                                          0x00000000);
    picture->draw(*field);
    if (Black_Glow) Black_Glow->apply(*picture);
    auto sprite = pb::Sprite::create();
    sprite->setMouseEnabled(false);
    sprite->addChild(pb::Bitmap::create(picture, true));
    return sprite;
}

std::shared_ptr<pb::Sprite> BubbleGame::Create_Letter(const std::string& text, double size) {
    return renderLetter(text, size, 0xFFFF00);
}

std::shared_ptr<pb::Sprite> BubbleGame::Create_Blue_Letter(const std::string& text, double size) {
    auto sprite = renderLetter(text, size, 0x00FFCC);
    sprite->setX(-sprite->width() / 2);
    sprite->setY(-sprite->height() / 2);
    return sprite;
}

double BubbleGame::random() { return clsSupport::random(); }

const SoundEx* BubbleGame::soundOf(const std::string& file) const {
    auto it = sounds_.find(file);
    return it == sounds_.end() ? nullptr : it->second.get();
}

void BubbleGame::playSound(const std::string& file) {
    // On the sound-effects bus, so the options' volume and the mute on deactivation apply.
    auto& sound = sounds_[file];
    if (!sound) sound = std::make_unique<SoundEx>(file, std::string(SOUND_FOLDER) + file, App::soundVolume);
    sound->Start();
    playedSounds.push_back(file);
}
