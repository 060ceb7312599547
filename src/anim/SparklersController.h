// A page's hint sequencer: 2 s after the page starts, the first registered item not yet tapped
// sparkles until it is tapped; 2 s after that tap the next untapped item takes over.
#pragma once
#include <memory>
#include <vector>

#include "anim/Sparkler.h"
#include "platform/DisplayObject.h"
#include "platform/Event.h"
#include "core/IControllable.h"

/// One registered item.
struct SparklingInteractive {
    SparklerPtr sparkler;
    /// The object whose press counts as tapping the item (held weakly: it belongs to the scene).
    std::weak_ptr<pb::DisplayObject> target;
    bool tapped = false;
    bool sparkling = false;
};

class SparklersController : public IControllable, public std::enable_shared_from_this<SparklersController> {
public:
    /// Seconds from the start, or from a tap, to the next hint.
    static constexpr double HINT_DELAY = 2.0;

    SparklersController() = default;
    ~SparklersController() override;

    /// Registers an item: a sparkler of 6 sparkles on `spot` (on `target` without one). A null
    /// target is logged and nothing is added (null returned).
    SparklerPtr Add(const pb::DisplayObjectPtr& target, const pb::DisplayObjectPtr& spot = nullptr);

    const std::vector<SparklingInteractive>& items() const { return items_; }
    /// A hint is showing.
    bool sparkling() const { return sparkling_; }

    void Init();
    bool isInitialized() const override { return initialized_; }
    bool isPaused() const override { return paused_; }
    bool isRunning() const override { return running_; }
    /// With items: joins the stage press list and schedules the first hint 2 s later.
    void Start() override;
    void Stop() override;
    void Pause() override;
    void Resume() override;
    void Reset() override;
    void Destroy() override;

    /// Starts the first untapped item's sparkler (the scheduled step; public for tests).
    void ShowNext();
    /// A press anywhere on the stage while running.
    void StageTap(pb::MouseEvent& event);

private:
    void scheduleShowNext();
    void cancelShowNext();

    std::vector<SparklingInteractive> items_;
    bool sparkling_ = false;
    bool initialized_ = false, paused_ = false, running_ = false;
};

using SparklersControllerPtr = std::shared_ptr<SparklersController>;
