// Headless frames on virtual time, scripted input and screenshots.
#include "platform/HeadlessHost.h"

#include <filesystem>

#include "platform/Files.h"
#include "platform/Log.h"
#include "platform/RenderList.h"
namespace pb {

HeadlessHost::HeadlessHost(int screenWidth, int screenHeight)
    : stage_(Stage::create(screenWidth, screenHeight)), loop_(*stage_) {}

void HeadlessHost::at(uint64_t frame, Script script) {
    if (frame <= loop_.frames()) {
        // A test that schedules into the past would otherwise silently lose its input.
        trace("HeadlessHost: a script for frame " + std::to_string(frame) + " comes too late (frame " +
              std::to_string(loop_.frames()) + " has run); it will not run");
        return;
    }
    scripts_[frame].push_back(std::move(script));
}

void HeadlessHost::step(int n) {
    for (int i = 0; i < n; ++i) {
        uint64_t next = loop_.frames() + 1;
        // Scripts may add more for this same frame; those run after them.
        for (auto it = scripts_.find(next); it != scripts_.end(); it = scripts_.find(next)) {
            auto due = std::move(it->second);
            scripts_.erase(it);
            for (auto& s : due) s(*this);
        }
        // Virtual time: every frame lasts exactly one period of the rate in force.
        double dt = 1.0 / stage_->frameRate();
        elapsed_ += dt;
        loop_.advance(dt);
    }
}

int HeadlessHost::run(uint64_t maxFrames) {
    while (!stage_->exitRequested() && (maxFrames == 0 || loop_.frames() < maxFrames)) step(1);
    return 0;
}

bool HeadlessHost::key(int keyCode) {
    bool proceed = stage_->keyDown(keyCode);
    stage_->keyUp(keyCode);
    return proceed;
}

BitmapDataPtr HeadlessHost::screenshot() {
    RenderList list;
    loop_.render(list);
    auto out = BitmapData::create(stage_->fullScreenWidth(), stage_->fullScreenHeight(), false, 0xFF000000);
    renderer_.render(list, *out);
    return out;
}

bool HeadlessHost::saveScreenshot(const std::string& path) {
    auto shot = screenshot();
    std::error_code ec;
    auto folder = std::filesystem::path(path).parent_path();
    if (!folder.empty()) std::filesystem::create_directories(folder, ec);
    auto bytes = shot->encodePng();
    if (bytes.empty() || !Files::writeFileAtomic(path, bytes.data(), bytes.size())) {
        trace("Screenshot: could not write " + path);
        return false;
    }
    return true;
}

}  // namespace pb
