// Hint sparkle emitter.
#include "anim/Sparkler.h"

#include <algorithm>
#include <cmath>

#include "anim/Placeholder.h"
#include "asData/GlobalData.h"
#include "kit/clsSupport.h"
#include "platform/Bitmap.h"
#include "platform/DisplayTween.h"
#include "platform/DropShadowFilter.h"
#include "platform/GlowFilter.h"

// Cycles a fixed set of particles between pool_ and the display. Each timer tick calls generate,
// which takes a particle from the pool, gives it random values and fades it in; when the fade
// ends, startSparkler runs the particle's own tweens, and their completion reaches sparkleDone,
// which returns it to the pool. particles_ owns the full set and fadeIns_ runs parallel to it by
// index. Init places the sparkler and makes the particles, and Reset fills the pool from them.
std::function<pb::BitmapDataPtr(const std::string& frame)> Sparkler::sheetBitmap;

namespace {
double uniform(double lo, double hi) { return lo + clsSupport::random() * (hi - lo); }
// The min keeps the result within hi even if the random value were 1: for -50 to 50, floor gives
// 101 and is held to 100, so the result is 50.
int uniformInt(int lo, int hi) { return lo + std::min(hi - lo, int(std::floor(clsSupport::random() * (hi - lo + 1)))); }
}  // namespace

pb::DisplayObjectPtr Sparkler::makeSparkleImage() {
    pb::BitmapDataPtr picture = sheetBitmap ? sheetBitmap(SPARKLE_FRAME) : GlobalData::getSheetBitmap(SPARKLE_FRAME);
    pb::DisplayObjectPtr image;
    if (picture) {
        image = pb::Bitmap::create(picture, true);
    } else {
        // Without the atlas frame a small four-pointed star stands in.
        auto star = pb::Sprite::create();
        auto& g = star->graphics();
        g.beginFill(0xFFFFCC, 1);
        g.moveTo(8, 0);
        g.lineTo(10, 6);
        g.lineTo(16, 8);
        g.lineTo(10, 10);
        g.lineTo(8, 16);
        g.lineTo(6, 10);
        g.lineTo(0, 8);
        g.lineTo(6, 6);
        g.lineTo(8, 0);
        g.endFill();
        image = star;
    }
    image->setFilters({std::make_shared<pb::GlowFilter>(0xFFFF00, 0.75, 4, 4, 1, 3),
                       std::make_shared<pb::DropShadowFilter>(1, 45, 0x000000, 0.75, 2, 2)});
    return image;
}

Sparkler::Sparkler(pb::DisplayObjectPtr target, int maxSparkles, pb::DisplayObjectPtr boundsTarget)
    : ParticleGenerator(makeSparkleImage()), target_(target), boundsTarget_(boundsTarget),
      hasBoundsTarget_(boundsTarget != nullptr), maxSparkles_(std::max(1, maxSparkles)) {
    timer_ = std::make_unique<TimerEx>(500);
    // The lower limit of 1 keeps the divisor from being zero; 5 sparkles give 500 ms.
    timer_->repeat(2500.0 / maxSparkles_);
}

Sparkler::~Sparkler() {
    if (timer_) timer_->timer->removeTickListener(this);
}

void Sparkler::Init() {
    if (initialized_) return;
    auto target = target_.lock();
    if (target) {
        auto boundsObject = hasBoundsTarget_ ? boundsTarget_.lock() : target;
        if (!boundsObject) boundsObject = target;
        bounds_ = boundsObject->getBounds(target.get());
        circular_ = dynamic_cast<Placeholder*>(target.get()) != nullptr;
        setX(target->x());
        setY(target->y());
        if (auto parent = target->parent()) {
            auto self = shared_from_this();
            parent->addChild(self);
            // addChild puts the sparkler on top of its siblings; this moves it to just above the
            // target. The target's index is read after the insertion, when it is settled.
            parent->setChildIndex(self, parent->getChildIndex(target.get()) + 1);
        }
    }
    std::weak_ptr<pb::DisplayObject> weak = weak_from_this();
    timer_->timer->addTickListener(
        this, [this](pb::Timer&) { sparkleTime(); }, 0, weak);
    for (int i = 0; i < maxSparkles_; ++i) {
        // The end alpha of 0 stays for good, so every run fades out; generate sets the other end
        // values.
        auto p = addParticle(0, 0, 0, 0, 0);
        p->onComplete = [this](Particle& particle) { sparkleDone(particle); };
        p->setAlpha(0);
        particles_.push_back(p);
        fadeIns_.push_back(nullptr);
    }
    // Must come last: the base calls back into Reset, which fills the pool from the particles made
    // above.
    ParticleGenerator::Init();
}

void Sparkler::Reset() {
    // On a first call this runs Init, which enters Reset again, so the steps below run twice;
    // clearing the pool keeps each particle in it once.
    ParticleGenerator::Reset();
    // A fade left running would later start a particle that is already back in the pool.
    for (auto& t : fadeIns_)
        if (t) t->kill();
    pool_.clear();
    for (auto& p : particles_) {
        p->Reset();
        p->setVisible(false);
        pool_.push_back(p);
    }
    timer_->reset();
}

void Sparkler::Start() {
    ParticleGenerator::Start();
    timer_->reset();
    timer_->start();
}

void Sparkler::Stop() {
    if (!running_) return;
    for (auto& p : particles_) {
        p->setVisible(false);
        p->Stop();
    }
    ParticleGenerator::Stop();
    timer_->stop();
}

void Sparkler::Pause() {
    if (!running_ || paused_) return;
    ParticleGenerator::Pause();
    for (auto& p : particles_) p->Pause();
    // A fade-in that ended while paused would leave its particle out of the pool for good.
    for (auto& t : fadeIns_)
        if (t) t->pause();
    timer_->pause();
}

void Sparkler::Resume() {
    if (!running_ || !paused_) return;
    for (auto& p : particles_) p->Resume();
    for (auto& t : fadeIns_)
        if (t) t->resume();
    ParticleGenerator::Resume();
    timer_->resume();
}

void Sparkler::Destroy() {
    // Comes first because, while running, it calls Stop, which still needs the particles and the
    // timer.
    ParticleGenerator::Destroy();
    pool_.clear();
    for (auto& t : fadeIns_)
        if (t) t->kill();
    fadeIns_.clear();
    for (auto& p : particles_) p->Destroy();
    particles_.clear();
    if (timer_) {
        timer_->timer->removeTickListener(this);
        timer_->stop();
    }
}

bool Sparkler::inPool(const Particle* p) const {
    return std::any_of(pool_.begin(), pool_.end(), [p](const ParticlePtr& q) { return q.get() == p; });
}

void Sparkler::sparkleTime() { generate(); }

pb::Point Sparkler::startPoint(const pb::DisplayObjectPtr& target) {
    auto draw = [this] {
        return pb::Point{uniform(bounds_.left(), bounds_.right()), uniform(bounds_.top(), bounds_.bottom())};
    };
    pb::Point pt = draw();
    // x and y are drawn separately, so the offsets fill a square around the origin: whole numbers
    // from -50 to 50 with the default radius.
    if (circular_) return {double(uniformInt(-int(radius), int(radius))), double(uniformInt(-int(radius), int(radius)))};
    if (hasBoundsTarget_ || !target) return pt;
    for (int tries = 0; tries < 11; ++tries) {
        // The hit test takes stage coordinates, while the point is in the sparkler's own.
        pb::Point stagePoint = localToGlobal(pt);
        if (target->hitTestPoint(stagePoint.x, stagePoint.y, true)) return pt;
        pt = draw();
    }
    return pt;  // the 12th point, untested
}

void Sparkler::generate() {
    // With every particle in use the tick is simply skipped.
    if (!running_ || paused_ || pool_.empty()) return;
    auto p = pool_.back();
    pool_.pop_back();
    double life = uniform(1, 3);
    pb::Point pt = startPoint(target_.lock());
    double r0 = uniform(-180, 0);
    // About half the sparkles keep their starting angle and do not turn.
    double r1 = clsSupport::random() > 0.5 ? r0 : uniform(-180, 0);
    double s = uniform(0.5, 1);
    double rise = uniform(30, 75);
    p->setVisible(true);
    p->setAlpha(0);
    p->setX(pt.x);
    p->setY(pt.y);
    p->setScaleX(s);
    p->setScaleY(s);
    p->setRotation(r0);
    p->endX = pt.x;
    // y grows downwards, so subtracting moves the sparkle up by 30 to 75.
    p->endY = pt.y - rise;
    p->endRotation = r1;
    p->endScale = s;
    p->setAlphaDuration(life);
    p->setPositionDuration(life);
    p->setRotationDuration(life);
    // The scale does not change, but completion waits for all four tweens, so this one needs the
    // same duration too.
    p->setSizeDuration(life);
    p->setAlphaEasing(pb::Ease::ExpoIn);
    p->setPositionEasing(pb::Ease::SineIn);
    size_t index = std::find(particles_.begin(), particles_.end(), p) - particles_.begin();
    std::weak_ptr<Particle> weak = p;
    auto fade = pb::tweenTo(p, 0.25, {{"alpha", 1}}, pb::TweenOptions(pb::Ease::QuadOut));
    // The callback holds only weak pointers, so it keeps neither sparkler nor particle alive.
    fade->setOnComplete([this, weak, index, alive = std::weak_ptr<pb::DisplayObject>(weak_from_this())] {
        if (alive.expired()) return;
        // Destroy empties fadeIns_, hence the range check; clearing the slot leaves Pause and
        // Resume only unfinished fades.
        if (index < fadeIns_.size()) fadeIns_[index].reset();
        if (auto particle = weak.lock()) startSparkler(particle);
    });
    if (index < fadeIns_.size()) fadeIns_[index] = fade;
}

void Sparkler::startSparkler(const ParticlePtr& p) {
    if (running_ && !paused_) p->Start();
}

void Sparkler::sparkleDone(Particle& p) {
    // A particle pooled twice could be handed out by two ticks at once.
    if (!running_ || inPool(&p)) return;
    p.Stop();
    // The callback delivers a plain reference, so the owning pointer is looked up by address.
    for (auto& q : particles_)
        if (q.get() == &p) pool_.push_back(q);
}
