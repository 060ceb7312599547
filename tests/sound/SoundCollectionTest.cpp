// Sound collections: turn-taking and non-repeating random play, waiting for the last sound,
// sound folders, and the life cycle a page drives.
#include <filesystem>
#include <fstream>
#include <memory>
#include <random>
#include <vector>

#include "SoundTestSupport.h"
#include "asData/GlobalData.h"
#include "kit/clsSupport.h"
#include "sound/SoundCollection.h"

using soundtest::SilentSound;
namespace fs = std::filesystem;

namespace {

class SoundCollectionTest : public SilentSound {
protected:
    void SetUp() override {
        SilentSound::SetUp();
        app_ = dir_ + "/app";
        fs::create_directories(app_);
        pb::Files::setAppFolder(app_);
        SoundCollection::defaultTrans.reset();
        GlobalData::Reset();
    }
    void TearDown() override {
        clsSupport::setRandomSource({});
        SoundCollection::defaultTrans.reset();
        GlobalData::Reset();
        pb::Files::setAppFolder("");
        SilentSound::TearDown();
    }
    // A sound file of `ms` milliseconds at `path` under the application folder.
    void appSound(const std::string& path, int ms = 200) const {
        fs::create_directories(fs::path(app_ + "/" + path).parent_path());
        auto bytes = soundtest::wav(ms);
        std::ofstream(app_ + "/" + path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    }
    // A collection of `n` storage sounds of 200 ms ("s0.wav" ...).
    std::shared_ptr<SoundCollection> collectionOf(int n) {
        std::vector<std::string> files;
        for (int i = 0; i < n; ++i) {
            writeWav("s" + std::to_string(i) + ".wav", 200);
            files.push_back("s" + std::to_string(i) + ".wav");
        }
        return SoundCollection::GetFromFilenames(files, std::make_shared<clsSoundTransformEX>(1));
    }
    // Index of the sound that is playing, -1 when none is.
    static int playing(const SoundCollection& c) {
        int found = -1;
        for (size_t i = 0; i < c.sounds.size(); ++i)
            if (c.sounds[i]->isRunning()) {
                EXPECT_EQ(found, -1) << "two sounds of one collection play together";
                found = int(i);
            }
        return found;
    }
    // Plays `times` random choices, each to its start, and returns the indices played.
    std::vector<int> choices(SoundCollection& c, int times, const std::optional<std::vector<int>>& indices = {}) {
        std::vector<int> got;
        for (int i = 0; i < times; ++i) {
            c.PlayRandom(indices);
            settle();
            got.push_back(playing(c));
        }
        return got;
    }
    std::string app_;
};

TEST_F(SoundCollectionTest, DefaultsPlayInTurnAndResetStartsAgainAtTheFirst) {
    auto c = collectionOf(3);
    EXPECT_TRUE(c->forceSequential);
    EXPECT_TRUE(c->forceDifferent);
    EXPECT_FALSE(c->waitComplete);
    c->Start();
    EXPECT_EQ(choices(*c, 5), (std::vector<int>{0, 1, 2, 0, 1}));
    c->Reset();
    EXPECT_EQ(c->lastSound, nullptr);
    EXPECT_EQ(playing(*c), -1);
    EXPECT_EQ(choices(*c, 2), (std::vector<int>{0, 1}));
    // Every member is named after its file and plays on the given bus.
    EXPECT_EQ(c->sounds[1]->name, "s1.wav");
    EXPECT_EQ(c->sounds[1]->soundFile, "s1.wav");
    EXPECT_EQ(c->soundFiles, (std::vector<std::string>{"s0.wav", "s1.wav", "s2.wav"}));
}

TEST_F(SoundCollectionTest, OneSoundPlaysOnEveryRequestWhateverTheFlags) {
    for (bool sequential : {true, false})
        for (bool different : {true, false}) {
            auto c = collectionOf(1);
            c->forceSequential = sequential;
            c->forceDifferent = different;
            EXPECT_EQ(choices(*c, 3), (std::vector<int>{0, 0, 0})) << sequential << different;
        }
}

TEST_F(SoundCollectionTest, RandomChoicesNeverRepeatTheLastUnlessOnlyTheLastIsAllowed) {
    std::mt19937 gen(7);
    clsSupport::setRandomSource([&] { return std::uniform_real_distribution<double>(0, 1)(gen); });
    auto c = collectionOf(3);
    c->forceSequential = false;
    auto got = choices(*c, 60);
    std::vector<int> seen(3, 0);
    for (size_t i = 0; i < got.size(); ++i) {
        ASSERT_GE(got[i], 0);
        ++seen[size_t(got[i])];
        if (i > 0) { EXPECT_NE(got[i], got[i - 1]) << "choice " << i; }
    }
    for (int n : seen) EXPECT_GT(n, 0) << "every sound comes up";

    // Given indices: a draw among those other than the last, an index listed twice counting twice.
    double r = 0;
    clsSupport::setRandomSource([&] { return r; });
    c->Play(2);
    r = 0.99;  // the top of [0, 1): the last candidate
    c->PlayRandom(std::vector<int>{2, 0, 1, 1});
    settle();
    EXPECT_EQ(playing(*c), 1);
    // Only the last allowed: a uniform draw over all, which can repeat it.
    c->Play(2);
    c->PlayRandom(std::vector<int>{2});
    settle();
    EXPECT_EQ(playing(*c), 2);
    // Without forceDifferent the draw is over all as well.
    c->forceDifferent = false;
    r = 0.5;
    c->PlayRandom(std::vector<int>{0});
    settle();
    EXPECT_EQ(playing(*c), 1);
}

TEST_F(SoundCollectionTest, WaitCompleteDropsRequestsWhileTheLastSoundPlays) {
    auto c = collectionOf(3);
    c->waitComplete = true;
    c->PlayRandom();
    settle();
    ASSERT_EQ(playing(*c), 0);
    advance(0.1);
    c->PlayRandom();  // dropped: sound 0 still plays, and the turn does not move on
    c->Play(2);
    settle();
    EXPECT_EQ(playing(*c), 0);
    EXPECT_EQ(c->lastSound, c->sounds[0]);
    advance(0.2);  // sound 0 ends
    EXPECT_EQ(playing(*c), -1);
    c->PlayRandom();
    settle();
    EXPECT_EQ(playing(*c), 1);

    // Without waitComplete a request stops the sound under way, also one still waiting for its file.
    auto d = collectionOf(2);
    d->Play(0);
    d->Play(1);  // before sound 0's file has arrived
    settle();
    EXPECT_EQ(playing(*d), 1);
    advance(0.05);
    EXPECT_EQ(playing(*d), 1);
}

TEST_F(SoundCollectionTest, NaturalEndsAreReportedAndOutOfRangeOrEmptyPlaysNothing) {
    auto c = collectionOf(2);
    int ends = 0;
    c->soundCompleted.push_back([&] { ++ends; });
    c->Play(5);
    c->Play(-1);
    settle();
    EXPECT_EQ(playing(*c), -1);
    EXPECT_EQ(c->lastSound, nullptr);
    c->Play(1);
    settle();
    advance(0.25);
    EXPECT_EQ(ends, 1);
    EXPECT_EQ(playing(*c), -1) << "members do not loop";

    auto empty = SoundCollection::GetFromFilenames({});
    empty->PlayRandom();
    EXPECT_TRUE(empty->sounds.empty());
}

TEST_F(SoundCollectionTest, LifeCycleActsOnTheLastSoundOnlyWhileRunning) {
    auto c = collectionOf(2);
    // Never started: it still plays, and its Stop does nothing.
    c->Play(0);
    settle();
    c->Stop();
    EXPECT_EQ(playing(*c), 0);

    c->Start();
    EXPECT_TRUE(c->isInitialized());
    EXPECT_TRUE(c->isRunning());
    c->Play(1);
    settle();
    advance(0.05);
    c->Pause();
    EXPECT_TRUE(c->isPaused());
    EXPECT_TRUE(c->sounds[1]->isPaused());
    c->Resume();
    EXPECT_FALSE(c->isPaused());
    EXPECT_FALSE(c->sounds[1]->isPaused());
    ASSERT_TRUE(c->sounds[1]->channel);
    EXPECT_NEAR(c->sounds[1]->channel->positionMs(), 50, 1);
    c->Stop();
    EXPECT_FALSE(c->isRunning());
    EXPECT_EQ(playing(*c), -1);

    c->Start();
    c->Play(0);
    settle();
    c->Destroy();
    EXPECT_EQ(playing(*c), -1);
    EXPECT_FALSE(c->isRunning());
}

TEST_F(SoundCollectionTest, FolderCollectionsListTheirSoundFilesInTextOrder) {
    for (const char* f : {"Snd2.mp3", "boing.mp3", "Snd10.mp3", "notes.mp3.txt", ".mp3", "readme.txt"})
        appSound(std::string("sounds/sfx/boing/") + f);
    const std::string folder = "app:/_data/sounds/sfx/boing/";

    auto all = SoundCollection::GetSounds("boing");
    ASSERT_TRUE(all);
    EXPECT_EQ(all->soundFiles, (std::vector<std::string>{folder + "Snd10.mp3", folder + "Snd2.mp3", folder + "boing.mp3",
                                                          folder + "notes.mp3.txt"}));
    all->Play(2);
    settle();
    EXPECT_TRUE(all->sounds[2]->isRunning()) << "the location loads from the application folder";

    SoundCollection::Vars named;
    named.soundFiles = {"b", "a"};  // taken as given, existing or not, then sorted
    auto files = SoundCollection::GetSounds("boing", named);
    ASSERT_TRUE(files);
    EXPECT_EQ(files->soundFiles, (std::vector<std::string>{folder + "a.mp3", folder + "b.mp3"}));

    SoundCollection::Vars picked;
    picked.soundIndices = {2, 9, 0};  // positions in the folder's sorted list; 9 is skipped
    auto some = SoundCollection::GetSounds("boing", picked);
    ASSERT_TRUE(some);
    EXPECT_EQ(some->soundFiles, (std::vector<std::string>{folder + "Snd10.mp3", folder + "boing.mp3"}));

    SoundCollection::Vars other;
    other.soundFolder = "boing";
    ASSERT_TRUE(SoundCollection::GetSounds("anything", other));
}

TEST_F(SoundCollectionTest, FolderOptionsSetTheFlagsBusAndListener) {
    appSound("sounds/sfx/pop/a.mp3");
    appSound("sounds/sfx/pop/b.mp3");
    auto plain = SoundCollection::GetSounds("pop");
    ASSERT_TRUE(plain);
    EXPECT_TRUE(plain->forceDifferent);
    EXPECT_TRUE(plain->forceSequential);
    EXPECT_FALSE(plain->waitComplete);

    auto bus = std::make_shared<clsSoundTransformEX>(0.25);
    int ends = 0;
    SoundCollection::Vars v;
    v.soundForceDifferent = false;
    v.soundForceSequential = false;
    v.soundWaitComplete = true;
    v.soundVolume = bus;
    v.soundCompleted = [&] { ++ends; };
    auto set = SoundCollection::GetSounds("pop", v);
    ASSERT_TRUE(set);
    EXPECT_FALSE(set->forceDifferent);
    EXPECT_FALSE(set->forceSequential);
    EXPECT_TRUE(set->waitComplete);
    EXPECT_EQ(set->sounds[0]->bus(), bus);
    set->Play(0);
    settle();
    advance(0.25);
    EXPECT_EQ(ends, 1);

    // Without a bus of its own a collection takes the default one, else the app's sound bus.
    App::Setup(nullptr, {});
    EXPECT_EQ(plain->sounds[0]->bus(), nullptr) << "made before the app's buses existed";
    EXPECT_EQ(SoundCollection::GetSounds("pop")->sounds[0]->bus(), App::soundVolume);
    SoundCollection::defaultTrans = bus;
    EXPECT_EQ(SoundCollection::GetSounds("pop")->sounds[0]->bus(), bus);
}

TEST_F(SoundCollectionTest, FolderCollectionsThatCannotBeMadeGiveNull) {
    appSound("sounds/sfx/pop/a.mp3");
    appSound("sounds/sfx/quiet/readme.txt");
    SoundCollection::Vars none;
    none.noSounds = true;
    EXPECT_EQ(SoundCollection::GetSounds("pop", none), nullptr);
    EXPECT_EQ(SoundCollection::GetSounds("missing"), nullptr);
    EXPECT_EQ(SoundCollection::GetSounds("quiet"), nullptr) << "a folder without sound files";
    EXPECT_EQ(logCount("not found"), 0) << "those are silent";
    // A name that climbs out of the data folder cannot name a folder: logged.
    EXPECT_EQ(SoundCollection::GetSounds("../../../elsewhere"), nullptr);
    EXPECT_EQ(logCount("SoundCollection.GetSounds(): Sound folder 'app:/_data/sounds/sfx/../../../elsewhere/' not found."), 1);
}

TEST_F(SoundCollectionTest, LanguageSoundsComeFromTheLanguageFolder) {
    fs::create_directories(dir_ + "/languages/es/sounds/sfx/femmi");
    writeWav("languages/es/sounds/sfx/femmi/hola.mp3", 100);
    GlobalData::langFolder = "app-storage:/languages/es/";
    SoundCollection::Vars v;
    v.langSound = true;
    auto c = SoundCollection::GetSounds("femmi", v);
    ASSERT_TRUE(c);
    EXPECT_EQ(c->soundFiles, (std::vector<std::string>{"app-storage:/languages/es/sounds/sfx/femmi/hola.mp3"}));
    c->Play(0);
    settle();
    EXPECT_TRUE(c->sounds[0]->isRunning());
    EXPECT_EQ(SoundCollection::GetSounds("femmi"), nullptr) << "not under the application folder";
}

TEST_F(SoundCollectionTest, AnimationAndSettingsCollections) {
    auto anim = SoundCollection::GetAnimSounds("Frog", {"jump", "2"});
    EXPECT_EQ(anim->soundFiles, (std::vector<std::string>{"_data/sounds/Animation_Sounds/Frog/Frog_jump.mp3",
                                                           "_data/sounds/Animation_Sounds/Frog/Frog_2.mp3"}));
    auto unknown = SoundCollection::GetCollection("Nope");
    ASSERT_TRUE(unknown);
    EXPECT_TRUE(unknown->sounds.empty());
    EXPECT_EQ(logCount("Sound collection 'Nope' not found!"), 1);
}

}  // namespace
