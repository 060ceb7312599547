// One tweened particle: four tweens, one report per run.
#include "anim/Particle.h"

#include "platform/DisplayTween.h"

// Builds a centred bitmap sprite and animates it through four parallel tweens: alpha, position,
// rotation and scale, in that index order everywhere. The end values are read when Start calls go,
// so they must be set before it. Each finished tween marks its slot, and once all four are marked
// the particle either calls onComplete or destroys itself. Creation must go through create,
// because the tweens need a shared pointer to the particle, which does not exist inside the
// constructor.
std::shared_ptr<Particle> Particle::create(const pb::BitmapDataPtr& bitmap,
                                           const std::shared_ptr<pb::DisplayObjectContainer>& container) {
    auto p = std::make_shared<Particle>(bitmap);
    p->makeTweens();
    if (container) container->addChild(p);
    return p;
}

Particle::Particle(const pb::BitmapDataPtr& bitmap) {
    int w = bitmap ? bitmap->width() : 0, h = bitmap ? bitmap->height() : 0;
    bitmap_ = pb::Bitmap::create(bitmap ? bitmap->clone() : nullptr, true);
    // Centres the picture on the particle's origin, so rotation and scale turn about its middle: a
    // 40 by 20 bitmap sits at (-20, -10).
    bitmap_->setX(-w / 2.0);
    bitmap_->setY(-h / 2.0);
    addChild(bitmap_);
    setMouseEnabled(false);
    setMouseChildren(false);
}

Particle::~Particle() {
    for (auto& t : tweens_)
        if (t) t->kill();
}

void Particle::makeTweens() {
    auto self = std::static_pointer_cast<pb::DisplayObject>(shared_from_this());
    const std::vector<std::vector<std::string>> names = {{"alpha"}, {"x", "y"}, {"rotation"}, {"scaleX", "scaleY"}};
    for (int i = 0; i < 4; ++i) {
        std::vector<pb::TweenValue> values;
        // The 0 is only a placeholder end value; go replaces it on each start.
        for (auto& n : names[i]) values.push_back({*pb::displayProperty(this, n), 0});
        pb::TweenOptions options(eases_[i]);
        tweens_[i] = pb::Tween::create(pb::TweenTarget(self), durations_[i], std::move(values), options);
    }
}

void Particle::setDuration(int which, double seconds) {
    durations_[which] = seconds;
    if (tweens_[which]) tweens_[which]->setDuration(seconds);
}

void Particle::setEase(int which, pb::Ease ease) {
    eases_[which] = ease;
    if (tweens_[which]) tweens_[which]->setEase(ease);
}

void Particle::go() {
    const std::vector<std::pair<std::string, double>> ends[4] = {
        {{"alpha", endAlpha}}, {{"x", endX}, {"y", endY}}, {{"rotation", endRotation}},
        {{"scaleX", endScale}, {"scaleY", endScale}}};
    for (int i = 0; i < 4; ++i)
        if (tweens_[i]) tweens_[i]->updateTo(ends[i], true);
}

void Particle::tweenComplete(int which) {
    // A completion that arrives while stopped or paused is dropped and does not mark its slot.
    if (!running_ || paused_) return;
    done_[which] = true;
    for (bool d : done_)
        if (!d) return;
    if (onComplete) {
        auto keep = shared_from_this();  // the callback may drop the last holder
        onComplete(*this);
    } else {
        Destroy();
    }
}

void Particle::Init() {
    if (initialized_) return;
    initialized_ = true;
    // The callbacks hold a weak pointer, so a tween the particle owns does not keep the particle
    // alive in turn.
    std::weak_ptr<pb::DisplayObject> weak = weak_from_this();
    for (int i = 0; i < 4; ++i)
        if (tweens_[i])
            tweens_[i]->setOnComplete([weak, i] {
                if (auto self = weak.lock()) static_cast<Particle*>(self.get())->tweenComplete(i);
            });
}

void Particle::Start() {
    if (!initialized_) Init();
    if (running_) Reset();
    running_ = true;
    paused_ = false;
    // Cleared before go, so marks from an earlier run cannot complete this one early.
    done_ = {};
    go();
}

void Particle::Stop() {
    if (!running_) return;
    running_ = false;
    for (auto& t : tweens_)
        if (t) t->pause();
}

void Particle::Pause() {
    if (!running_ || paused_) return;
    paused_ = true;
    for (auto& t : tweens_)
        if (t) t->pause();
}

void Particle::Resume() {
    if (!running_ || !paused_) return;
    paused_ = false;
    for (auto& t : tweens_)
        if (t) t->resume();
}

void Particle::Reset() {
    if (!initialized_) Init();
    if (running_) Stop();
    paused_ = false;
}

void Particle::Destroy() {
    if (running_) Stop();
    if (bitmap_) {
        removeChild(bitmap_);
        bitmap_.reset();
    }
    for (auto& t : tweens_)
        if (t) {
            // The callback is removed before the kill, so a dying tween cannot report to a
            // particle being torn down.
            t->setOnComplete({});
            t->kill();
            t.reset();
        }
    removeFromParent();
}
