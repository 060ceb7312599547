// Radial particle burst stepped once per frame.
#include "anim/clsParticleBurst.h"

#include <cmath>

#include "kit/clsSupport.h"
#include "platform/Bitmap.h"
#include "core/App.h"
#include "core/EntryObject.h"

namespace {
// A draw between two bounds: whole numbers when both bounds are whole, reals otherwise.
double drawBetween(double a, double b) {
    // One fractional bound is enough to switch to reals: -5 and 5 pass the flag 1, while 0.5 and 2
    // pass 0.
    bool whole = std::floor(a) == a && std::floor(b) == b;
    return clsSupport::randomEX(a, b, whole ? 1 : 0);
}
}  // namespace

clsParticleBurst::clsParticleBurst(EntryObject* shell, std::shared_ptr<clsParticleBurstSettings> settings,
                                   pb::BitmapDataPtr picture, Callback callback)
    : shell_(shell), settings_(std::move(settings)), picture_(std::move(picture)), callback_(std::move(callback)) {
    if (!settings_) settings_ = std::make_shared<clsParticleBurstSettings>();
    // NaN marks a scale that was not given, so 0 stays a usable start scale. The settings object
    // is left as it is; scaleStart(), scaleEnd() and setUp() put in the 1 when they read it.
    if (settings_->steps < 1 || std::isnan(settings_->particleImageScale_Start) ||
        std::isnan(settings_->particleImageScale_End))
        App::Log("clsParticleBurst: settings need steps of at least 1 and both image scales; using 1 for what is missing");
    setUp(false);
}

clsParticleBurst::~clsParticleBurst() {
    // The frame handler holds a bare `this`, so it must leave the shell's list before the object
    // goes.
    if (started_ && shell_) shell_->removeEnterFrame(this);
}

double clsParticleBurst::scaleStart() const {
    double s = settings_->particleImageScale_Start;
    return std::isnan(s) ? 1.0 : s;
}
double clsParticleBurst::scaleEnd() const {
    double s = settings_->particleImageScale_End;
    return std::isnan(s) ? 1.0 : s;
}

void clsParticleBurst::setUp(bool atReset) {
    const auto& s = *settings_;
    // step() divides by steps_, hence the floor of 1. The count is copied here, while the fade,
    // scale and path settings are read afresh on every step; a change to `steps` waits for the
    // next reset.
    steps_ = std::max(1, s.steps);
    int n = std::max(0, s.numberOfParticles);
    // More particles than the constructor made: build the missing ones rather than read past the list.
    while (int(particles_.size()) < n) {
        ParticleRecord rec;
        rec.holder = clsSpriteEX::create();
        auto bmp = pb::Bitmap::create(picture_, true);
        if (picture_) {
            // Centres the picture on the holder's origin, so that scaling and turning the holder
            // work around the picture's middle.
            bmp->setX(-picture_->width() / 2.0);
            bmp->setY(-picture_->height() / 2.0);
        }
        rec.holder->addChild(bmp);
        addChild(rec.holder);
        particles_.push_back(std::move(rec));
    }
    // One draw serves the whole burst, which makes an even ring; individualParticleSettings
    // replaces it inside the loop for each particle.
    double radius = drawBetween(s.radius_Min, s.radius_Max);
    double spin = drawBetween(s.rotation_Min, s.rotation_Max);
    double direction = 0;
    for (int i = 0; i < n; ++i) {
        auto& p = particles_[i];
        if (s.individualParticleSettings) {
            radius = drawBetween(s.radius_Min, s.radius_Max);
            spin = drawBetween(s.rotation_Min, s.rotation_Max);
        }
        p.holder->setScaleX(scaleStart());
        p.holder->setScaleY(scaleStart());
        p.holder->setRotation(0);
        p.holder->setX(0);
        p.holder->setY(0);
        p.holder->setAlpha(s.startAlpha);
        if (atReset) p.holder->setVisible(true);
        if (s.randomAngles) direction = clsSupport::randomEX(0, 360);
        else direction += 360.0 / n;
        double rad = direction * M_PI / 180.0;
        p.end = {std::cos(rad) * radius, std::sin(rad) * radius};
        // The first control point is relative to the origin, the second to the particle's own end
        // point.
        p.control1 = {s.controlPoint1Offset.x, s.controlPoint1Offset.y};
        p.control2 = {p.end.x + s.controlPoint2Offset.x, p.end.y + s.controlPoint2Offset.y};
        // Counted in frames: with particleDelay 3 the third particle (i = 2) sits out 6 steps
        // before it moves.
        p.delay = i * s.particleDelay;
        p.spin = spin;
        p.stepCount = 0;
        p.rotation = 0;
        p.active = true;
    }
    // Records beyond a shrunken count take no part in this run.
    for (size_t i = n; i < particles_.size(); ++i) {
        particles_[i].active = false;
        particles_[i].holder->setAlpha(0);
    }
}

void clsParticleBurst::start() {
    if (!shell_ || started_) return;
    started_ = true;
    shell_->addEnterFrame(this, [this](pb::Event&) { step(); });
}

void clsParticleBurst::stop() {
    if (!started_) return;
    started_ = false;
    if (shell_) shell_->removeEnterFrame(this);
}

void clsParticleBurst::reset() { setUp(true); }

void clsParticleBurst::destroy() {
    removeChildren();
    // Must come before shell_ is cleared, because stop() needs the shell to take the handler off
    // its list.
    stop();
    for (auto& p : particles_) p.holder.reset();
    particles_.clear();
    shell_ = nullptr;
}

void clsParticleBurst::step() {
    const auto& s = *settings_;
    int activeCount = 0;
    for (auto& p : particles_) {
        if (!p.active) continue;
        // Counted before the particle moves, so one that fades out in this frame still counts and
        // the end is noticed on the next. With no particles at all the first step ends the burst.
        ++activeCount;
        if (p.delay > 0) {
            --p.delay;
            continue;
        }
        ++p.stepCount;
        p.rotation += p.spin;
        // Not capped: after the last step the position rests at the end point while t, scale and
        // rotation carry on until the fade is done.
        double t = double(p.stepCount) / steps_;
        pb::Point pos = p.end;
        if (p.stepCount <= steps_) {
            pos = s.UseBezier ? clsSupport::GetBezierPoint({0, 0}, p.end, p.control1, p.control2, steps_, p.stepCount)
                              : clsSupport::GetPointOnLineFromPointsPercentage({0, 0}, p.end, t);
        }
        p.holder->setX(pos.x);
        p.holder->setY(pos.y);
        double scale = scaleStart() + (scaleEnd() - scaleStart()) * t;
        p.holder->setScaleX(scale);
        p.holder->setScaleY(scale);
        p.holder->setRotation(p.rotation);
        // Alpha is kept here, unclamped, since it may pass maxAlpha for one frame.
        double a = p.holder->alpha();
        if (t > s.fadeOutAt) a = a > 0 ? a - s.fadeOutSpeed : 0;
        else a = a < s.maxAlpha ? a + s.fadeInSpeed : s.maxAlpha;
        p.holder->setAlpha(a);
        // Both tests are needed: a particle that is transparent early in its flight stays active
        // until it has arrived.
        if (p.holder->alpha() <= 0 && t >= 1) p.active = false;
    }
    if (activeCount == 0) {
        // Stopping first leaves started_ false, so the callback may call reset() and start()
        // again.
        stop();
        // Holds the burst alive while the callback runs, even if its owner lets go of it there.
        auto keep = std::static_pointer_cast<clsParticleBurst>(shared_from_this());
        if (callback_) callback_(*this);
    }
}
