// Particle emitter base.
#include "anim/ParticleGenerator.h"

#include <cmath>

// Draws an image into a bitmap and builds particles from it as children of this generator, while
// three flags carry the life cycle. Start runs Init when needed, and a Start while running resets
// first. Init, Reset and Stop are called as virtuals, so a derived emitter's own versions run
// inside these base steps.
ParticleGenerator::ParticleGenerator(pb::DisplayObjectPtr image) {
    setParticleImage(std::move(image));
    setMouseEnabled(false);
    setMouseChildren(false);
}

void ParticleGenerator::setParticleImage(pb::DisplayObjectPtr image) {
    particleImage_ = image;
    if (!image) return;
    if (particleBitmap_) particleBitmap_->dispose();
    // Rounded up and at least 1: an image 12.3 wide and 0 high gives a 13 x 1 bitmap.
    int w = std::max(1, int(std::ceil(image->width()))), h = std::max(1, int(std::ceil(image->height())));
    particleBitmap_ = pb::BitmapData::create(w, h, true, 0);
    particleBitmap_->draw(*image, {}, nullptr, nullptr, true);
}

ParticlePtr ParticleGenerator::addParticle(double endAlpha, double endX, double endY, double endRotation,
                                           double endScale) {
    auto p = Particle::create(particleBitmap_, std::static_pointer_cast<pb::DisplayObjectContainer>(shared_from_this()));
    p->endAlpha = endAlpha;
    p->endX = endX;
    p->endY = endY;
    p->endRotation = endRotation;
    p->endScale = endScale;
    return p;
}

void ParticleGenerator::Init() {
    if (initialized_) return;
    // Set before Reset, which calls Init while this is clear; otherwise the two would call each
    // other without end.
    initialized_ = true;
    Reset();
}

void ParticleGenerator::Start() {
    if (!initialized_) Init();
    if (running_) Reset();
    running_ = true;
    paused_ = false;
}

void ParticleGenerator::Stop() { running_ = false; }

void ParticleGenerator::Pause() {
    if (running_) paused_ = true;
}

void ParticleGenerator::Resume() {
    if (running_) paused_ = false;
}

void ParticleGenerator::Reset() {
    if (!initialized_) Init();
    if (running_) Stop();
    paused_ = false;
}

void ParticleGenerator::Destroy() {
    if (running_) Stop();
    particleImage_.reset();
    if (particleBitmap_) particleBitmap_->dispose();
    particleBitmap_.reset();
}
