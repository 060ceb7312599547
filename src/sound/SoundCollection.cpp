// Sound collections: from file lists, sound folders and the settings' collections; turn-taking
// and non-repeating random play.
#include "sound/SoundCollection.h"

#include <algorithm>

#include "asData/GlobalData.h"
#include "core/App.h"
#include "kit/Utils.h"
#include "platform/Files.h"

// Builds one SoundEx per file location and decides which of them sounds next. The static makers
// gather locations from a folder, the settings or a name pattern; PlayRandom picks an index and
// Play stops the last sound before starting the new one. lastSound links one choice to the next
// and is what Stop, Pause and Resume act on. Those three need Start to have been called, while
// Play works without it.
std::shared_ptr<clsSoundTransformEX> SoundCollection::defaultTrans;

namespace {
std::shared_ptr<clsSoundTransformEX> defaultBus() {
    // Looked up when a collection is built, so a later change of defaultTrans reaches new
    // collections only.
    return SoundCollection::defaultTrans ? SoundCollection::defaultTrans : App::soundVolume;
}
}  // namespace

SoundCollection::SoundCollection(const std::vector<std::string>& files, std::shared_ptr<clsSoundTransformEX> bus)
    : soundFiles(files) {
    if (!bus) bus = defaultBus();
    // Members are shared pointers and may outlive the collection; the watch lets their callback
    // notice that before it touches this.
    auto alive = alive_.watch();
    for (const auto& file : soundFiles)
        sounds.push_back(std::make_shared<SoundEx>(file, file, bus, false, [this, alive](SoundEx&) {
            if (!alive.expired()) dispatchCompleted();
            return false;
        }));
}

SoundCollection::~SoundCollection() {
    Destroy();
    alive_.end();
}

std::shared_ptr<SoundCollection> SoundCollection::GetFromFilenames(const std::vector<std::string>& files,
                                                                   std::shared_ptr<clsSoundTransformEX> bus) {
    return std::make_shared<SoundCollection>(files, std::move(bus));
}

std::shared_ptr<SoundCollection> SoundCollection::GetSounds(const std::string& asset) { return GetSounds(asset, Vars()); }

std::shared_ptr<SoundCollection> SoundCollection::GetSounds(const std::string& asset, const Vars& vars) {
    if (vars.noSounds) return nullptr;
    const std::string location = (vars.langSound ? GlobalData::langFolder : std::string("app:/_data/")) +
                                 "sounds/sfx/" + (vars.soundFolder.empty() ? asset : vars.soundFolder) + "/";
    pb::AssetLocation where = pb::AssetLocation::parse(location);
    if (!where.file()) {
        App::Log("SoundCollection.GetSounds(): Sound folder '" + location + "' not found.");
        return nullptr;
    }
    if (!pb::Files::isFolder(where.root, where.path)) return nullptr;

    std::vector<std::string> kept;
    // Searching from position 1 asks for at least one character before the extension, so a file
    // named just ".mp3" is passed over.
    for (const auto& name : pb::Files::list(where.root, where.path))
        if (name.find(".mp3", 1) != std::string::npos) kept.push_back(name);

    std::vector<std::string> files;
    if (!vars.soundFiles.empty()) {
        for (const auto& name : vars.soundFiles) files.push_back(location + name + ".mp3");
    } else if (!vars.soundIndices.empty()) {
        // Positions count in the listing's order, before the sort below, and those out of range
        // are skipped. With a.mp3, b.mp3 and c.mp3 kept, the indices 2, 0, 7 give c and a, which
        // the sort turns into a, c.
        for (int i : vars.soundIndices)
            if (i >= 0 && size_t(i) < kept.size()) files.push_back(location + kept[size_t(i)]);
    } else {
        for (const auto& name : kept) files.push_back(location + name);
    }
    if (files.empty()) return nullptr;
    std::sort(files.begin(), files.end());

    auto collection = std::make_shared<SoundCollection>(files, vars.soundVolume);
    if (vars.soundForceDifferent) collection->forceDifferent = *vars.soundForceDifferent;
    if (vars.soundForceSequential) collection->forceSequential = *vars.soundForceSequential;
    collection->waitComplete = vars.soundWaitComplete;
    if (vars.soundCompleted) collection->soundCompleted.push_back(vars.soundCompleted);
    return collection;
}

std::shared_ptr<SoundCollection> SoundCollection::GetCollection(const std::string& name,
                                                                const std::optional<std::vector<int>>& indices) {
    auto files = GlobalData::getSounds(name, indices);
    // An unknown name still gives a collection, not null; PlayRandom does nothing on an empty one.
    return std::make_shared<SoundCollection>(files ? *files : std::vector<std::string>{});
}

std::shared_ptr<SoundCollection> SoundCollection::GetAnimSounds(const std::string& name,
                                                                const std::vector<std::string>& suffixes) {
    std::vector<std::string> files;
    for (const auto& suffix : suffixes)
        files.push_back("_data/sounds/Animation_Sounds/" + name + "/" + name + "_" + suffix + ".mp3");
    return std::make_shared<SoundCollection>(files);
}

int SoundCollection::indexOf(const std::shared_ptr<SoundEx>& sound) const {
    auto it = std::find(sounds.begin(), sounds.end(), sound);
    return it == sounds.end() ? -1 : int(it - sounds.begin());
}

void SoundCollection::PlayRandom(const std::optional<std::vector<int>>& indices) {
    const int count = int(sounds.size());
    if (count == 0) return;
    const int last = lastSound ? indexOf(lastSound) : -1;
    int index;
    if (forceSequential && count > 1) {
        // Wraps round: with three sounds, last 2 gives (2 + 1) % 3 = 0. The indices argument plays
        // no part in this branch.
        index = last < 0 ? 0 : (last + 1) % count;
    } else {
        std::vector<int> candidates;
        // Candidates leave out the last sound: last 2 and indices 0, 2 leave just 0. If indices
        // holds nothing but the last, the list stays empty and the draw below is over all sounds.
        if (forceDifferent && count > 1 && lastSound) {
            if (indices) {
                for (int i : *indices)
                    if (i != last) candidates.push_back(i);
            } else {
                for (int i = 0; i < count; ++i)
                    if (i != last) candidates.push_back(i);
            }
        }
        index = candidates.empty() ? Utils::getRandomInt(0, count - 1)
                                   : candidates[size_t(Utils::getRandomInt(0, int(candidates.size()) - 1))];
    }
    Play(index);
}

void SoundCollection::Play(int index) {
    // Entries of a caller's indices reach this point unchecked, so the range test here is what
    // guards the vector.
    if (index < 0 || index >= int(sounds.size())) return;
    if (lastSound) {
        // A paused sound still counts as running, so with waitComplete it blocks new requests; one
        // that is still loading does not, and is cancelled below.
        if (lastSound->isRunning() && waitComplete) return;
        // Also drops a start still waiting for its file, so two members never sound together.
        lastSound->Stop();
    }
    lastSound = sounds[size_t(index)];
    lastSound->Start();
}

void SoundCollection::dispatchCompleted() {
    auto alive = alive_.watch();
    auto listeners = soundCompleted;  // a listener may change the list or destroy the collection
    for (auto& fn : listeners) {
        if (alive.expired()) return;
        if (fn) fn();
    }
}

void SoundCollection::Init() { initialized_ = true; }

void SoundCollection::Start() {
    if (!initialized_) Init();
    if (running_) Reset();
    running_ = true;
    paused_ = false;
}

void SoundCollection::Stop() {
    if (!running_) return;
    if (lastSound) lastSound->Stop();
    running_ = false;
}

void SoundCollection::Pause() {
    if (!running_ || paused_) return;
    if (lastSound) lastSound->Pause();
    paused_ = true;
}

void SoundCollection::Resume() {
    if (!running_ || !paused_) return;
    if (lastSound) lastSound->Resume();
    paused_ = false;
}

void SoundCollection::Reset() {
    if (!initialized_) Init();
    // Stop reaches the playing sound through lastSound, so it has to come before the pointer is
    // cleared.
    if (running_) Stop();
    lastSound = nullptr;
}

void SoundCollection::Destroy() {
    if (running_) Stop();
    // Stop covers just the last sound; this loop also takes each member off the bus and abandons
    // loads under way.
    for (auto& sound : sounds)
        if (sound) sound->Destroy();
}
