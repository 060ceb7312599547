// Test pages on the page base: a story page built as the sample data lays it out (scene, background
// picture, music) that records its life-cycle calls, and a control that records its own.
#pragma once
#include <memory>
#include <string>

#include "book/ZND_BookPage.h"
#include "core/IControllable.h"

// What the sample data gives each story page.
struct SamplePage {
    const char* name;
    const char* folder;
    const char* background;
    const char* holder;
    const char* music;
    int boxes;
};
inline const SamplePage kSamplePages[] = {
    {"Page01", "_data/images/pages/page01/", "Background.png", "BG", "loop 3 (ruvo edit) p1,5,10,14", 1},
    {"Page02", "_data/images/pages/page02/", "sImg_Background.png", "sImg_Background", "Loop 4 p2,8,11", 2},
    {"Page03", "_data/images/pages/page03/", "sImg_Background.png", "sImg_Background", "loop 1 (ruvo edit) p3,6,12", 1},
};

class RecordingControl : public IControllable {
public:
    RecordingControl(std::string& log, std::string id) : log_(log), id_(std::move(id)) {}
    bool isInitialized() const override { return true; }
    bool isPaused() const override { return paused_; }
    bool isRunning() const override { return running_; }
    void Destroy() override { log_ += "D" + id_ + " "; }
    void Pause() override { paused_ = true; log_ += "P" + id_ + " "; }
    void Reset() override { running_ = false; log_ += "R" + id_ + " "; }
    void Resume() override { paused_ = false; log_ += "U" + id_ + " "; }
    void Start() override { running_ = true; log_ += "S" + id_ + " "; }
    void Stop() override { running_ = false; log_ += "T" + id_ + " "; }

private:
    std::string& log_;
    std::string id_;
    bool paused_ = false, running_ = false;
};

// A story page as a page class fills the page base: folder, background picture into its scene
// holder, music, an after-load function; each override notes its call and defers to the base.
class StoryPage : public ZND_BookPage {
public:
    explicit StoryPage(const SamplePage& sample) : ZND_BookPage(sample.name), sample_(sample) {
        imageFolder = sample.folder;
        auto holder = scene_mc ? std::dynamic_pointer_cast<pb::DisplayObjectContainer>(
                                     scene_mc->getChildByName(sample.holder))
                               : nullptr;
        if (holder) assets.emplace_back(sample.background, holder);
        CALLBAKCS.push_back([this] { log += "after-load "; });
    }
    void Init() override {
        if (isInitialized()) return;
        log += "Init ";
        musicFile = sample_.music;
        ZND_BookPage::Init();
        Reset();
    }
    void Start() override {
        log += "Start ";
        ZND_BookPage::Start();
    }
    void Reset() override {
        log += "Reset ";
        ZND_BookPage::Reset();
    }
    void Stop() override {
        if (!isRunning()) return;
        log += "Stop ";
        ZND_BookPage::Stop();
    }
    void Destroy() override {
        log += "Destroy ";
        ZND_BookPage::Destroy();
    }
    void reloadMusic() { doMusicLoad(); }

    std::string log;

private:
    SamplePage sample_;
};
