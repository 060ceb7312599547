// Loading an atlas file pair and reporting it once, whichever file arrives last.
#include "anim/SpriteSheet.h"

#include "core/App.h"

// Queues an atlas picture and its text, keeps both once they arrive, and tells one listener when
// the pair is complete. addToQueue attaches callbacks that lead to imageLoaded and jsonLoaded;
// each sets its own flag and then asks reportIfComplete, so the order of arrival does not matter.
// A failure sets no loaded flag.
SpriteSheet::SpriteSheet(std::string imageFile, std::string jsonFile, bool flushAfterLoad)
    : imageFile(std::move(imageFile)), jsonFile(std::move(jsonFile)), flushAfterLoad(flushAfterLoad) {}

void SpriteSheet::addToQueue(pb::LoaderQueue& queue, const std::string& folder, pb::LoaderQueue::Source source) {
    // The callbacks below hold a bare this and may run after the sheet is gone, so each tests this
    // token before touching a member.
    auto alive = alive_.watch();
    const std::string imagePath = folder + imageFile, jsonPath = folder + jsonFile;
    if (auto* item = queue.add(imagePath, source, imagePath, pb::LoaderQueue::Kind::Image)) {
        item->onComplete = [this, alive](const pb::LoaderQueue::Item& done) {
            if (alive.lock()) imageLoaded(done.bitmap);
        };
        item->onFail = [this, alive, imagePath](const pb::LoaderQueue::Item&) {
            if (alive.lock()) fileFailed("picture", imagePath);
        };
    }
    if (auto* item = queue.add(jsonPath, source, jsonPath, pb::LoaderQueue::Kind::Text)) {
        item->onComplete = [this, alive](const pb::LoaderQueue::Item& done) {
            if (alive.lock()) jsonLoaded(done.text);
        };
        item->onFail = [this, alive, jsonPath](const pb::LoaderQueue::Item&) {
            if (alive.lock()) fileFailed("atlas text", jsonPath);
        };
    }
}

void SpriteSheet::imageLoaded(pb::BitmapDataPtr pixels) {
    // A completed item without pixels counts as a failure; the log then shows the name without its
    // folder, which is not stored.
    if (!pixels) {
        fileFailed("picture", imageFile);
        return;
    }
    spriteSheet = std::move(pixels);
    // Built from the member, since the move has emptied the parameter.
    sheetBmp = pb::Bitmap::create(spriteSheet);
    imageIsLoaded = true;
    reportIfComplete();
}

void SpriteSheet::jsonLoaded(std::string text) {
    json = std::move(text);
    jsonIsLoaded = true;
    reportIfComplete();
}

void SpriteSheet::fileFailed(const std::string& what, const std::string& path) {
    failed = true;
    App::Log("SpriteSheet: the " + what + " '" + path + "' could not be loaded; the sheet stays empty.");
}

void SpriteSheet::reportIfComplete() {
    // A file delivered twice (a second queueing of the pair) must not report the pair again.
    if (!isLoaded() || reported_) return;
    // Set before the callback runs, so a file delivered again from inside it cannot cause a second
    // report.
    reported_ = true;
    if (onLoad) {
        auto callback = onLoad;  // the callback may replace the slot
        callback(*this);
    }
}
