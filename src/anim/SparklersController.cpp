// Hint sequencer over a page's tappable items.
#include "anim/SparklersController.h"

#include "platform/DelayedCalls.h"
#include "platform/DisplayObjectContainer.h"
#include "core/App.h"
#include "core/EntryObject.h"

// Walks the registered items in order and lets one untapped item sparkle at a time as a hint.
// Start joins the stage press list and schedules ShowNext; StageTap marks the pressed item, ends
// its hint and schedules the next, so the two take turns until no untapped item is left. The wait
// is a delayed call keyed by the controller's address, and sparkling_ keeps a second hint from
// starting over the first.
SparklersController::~SparklersController() {
    cancelShowNext();
    if (running_ && EntryObject::Main) EntryObject::Main->removeStageMouseDown(this);
}

SparklerPtr SparklersController::Add(const pb::DisplayObjectPtr& target, const pb::DisplayObjectPtr& spot) {
    if (!target) {
        App::Log("Null Target in SparklersController.Add(): " + (spot ? spot->name() : std::string("null")));
        return nullptr;
    }
    auto sparkler = std::make_shared<Sparkler>(spot ? spot : target, 6);
    items_.push_back({sparkler, target, false, false});
    return sparkler;
}

void SparklersController::Init() { initialized_ = true; }

void SparklersController::scheduleShowNext() {
    std::weak_ptr<SparklersController> weak = weak_from_this();
    pb::DelayedCalls::callGuarded(HINT_DELAY, weak, [this] { ShowNext(); }, pb::CallKey(this, "ShowNext"));
}

void SparklersController::cancelShowNext() { pb::DelayedCalls::cancel(pb::CallKey(this, "ShowNext")); }

void SparklersController::Start() {
    if (!initialized_) Init();
    // Reset goes through Stop, which leaves the press list and cancels the pending hint, so a
    // restart does not register twice.
    if (running_) Reset();
    if (items_.empty()) return;
    if (EntryObject::Main)
        EntryObject::Main->addStageMouseDown(this, [this](pb::MouseEvent& e) { StageTap(e); });
    scheduleShowNext();
    running_ = true;
    paused_ = false;
}

void SparklersController::ShowNext() {
    if (sparkling_) {
        App::Log("SparklersController.ShowNext called while sparkling? Something's wrong here...");
        return;
    }
    for (auto& item : items_) {
        // Registration order decides: with the first of three items tapped, the second sparkles.
        // Once all are tapped the loop ends and nothing more is scheduled.
        if (item.tapped) continue;
        item.sparkler->Start();
        item.sparkling = true;
        sparkling_ = true;
        return;
    }
}

void SparklersController::StageTap(pb::MouseEvent& event) {
    auto* hit = dynamic_cast<pb::DisplayObject*>(event.target());
    if (!hit) return;
    for (auto& item : items_) {
        auto target = item.target.lock();
        if (!target || item.tapped) continue;
        bool matches = target.get() == hit ||
                       (target->isContainer() && static_cast<pb::DisplayObjectContainer*>(target.get())->contains(hit));
        if (!matches) continue;
        if (item.sparkling) {
            item.sparkler->Stop();
            sparkling_ = false;
        }
        // A press during the wait restarts it: tapping at 1 s moves the hint from 2 s to 3 s.
        // While another item still sparkles nothing is scheduled, because that hint lasts until
        // its own item is tapped.
        if (!sparkling_) {
            cancelShowNext();
            scheduleShowNext();
        }
        item.tapped = true;
    }
}

void SparklersController::Stop() {
    if (!running_) return;
    for (auto& item : items_) item.sparkler->Stop();
    cancelShowNext();
    if (EntryObject::Main) EntryObject::Main->removeStageMouseDown(this);
    running_ = false;
}

void SparklersController::Pause() {
    if (!running_ || paused_) return;
    cancelShowNext();
    for (auto& item : items_) item.sparkler->Pause();
    paused_ = true;
}

void SparklersController::Resume() {
    if (!running_ || !paused_) return;
    // The wait starts over in full: pausing 1.5 s into it still leaves 2 s after resuming. A hint
    // already showing needs no new call.
    if (!sparkling_) scheduleShowNext();
    for (auto& item : items_) item.sparkler->Resume();
    paused_ = false;
}

void SparklersController::Reset() {
    if (!initialized_) Init();
    if (running_) Stop();
    sparkling_ = false;
    for (auto& item : items_) {
        item.tapped = false;
        item.sparkling = false;
        item.sparkler->Reset();
    }
}

void SparklersController::Destroy() {
    if (running_) Stop();
    for (auto& item : items_) item.sparkler->Destroy();
}
