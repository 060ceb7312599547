// The base of particle emitters: the picture particles are made from, their maker, and the life
// cycle; it and its children never take pointer input.
#pragma once
#include <memory>

#include "anim/Particle.h"
#include "platform/BitmapData.h"
#include "platform/Sprite.h"
#include "core/IControllable.h"

class ParticleGenerator : public pb::Sprite, public IControllable {
public:
    explicit ParticleGenerator(pb::DisplayObjectPtr image = nullptr);
    ~ParticleGenerator() override = default;

    /// The object particles are made from. Setting one (re)makes the particle picture: a new
    /// transparent picture of the object's width x height with the object drawn into it (the old
    /// one's pixels released). Setting null keeps the current picture.
    const pb::DisplayObjectPtr& particleImage() const { return particleImage_; }
    void setParticleImage(pb::DisplayObjectPtr image);
    const pb::BitmapDataPtr& particleBitmap() const { return particleBitmap_; }

    /// A new particle of the picture, inside this generator, with its five end values.
    ParticlePtr addParticle(double endAlpha, double endX, double endY, double endRotation, double endScale);
    /// Emits one particle; nothing in the base.
    virtual void generate() {}

    virtual void Init();
    bool isInitialized() const override { return initialized_; }
    bool isPaused() const override { return paused_; }
    bool isRunning() const override { return running_; }
    void Start() override;
    void Stop() override;
    void Pause() override;
    void Resume() override;
    void Reset() override;
    /// Stop if running; drops the image and the particle picture.
    void Destroy() override;

protected:
    bool initialized_ = false, paused_ = false, running_ = false;

private:
    pb::DisplayObjectPtr particleImage_;
    pb::BitmapDataPtr particleBitmap_;
};
