// What the three story pages share: their animation engine, driven by the page's life cycle, its
// frame handler and the stage presses.
#pragma once
#include <memory>
#include <string>

#include "anim/OneCallAnimtaions.h"
#include "book/ZND_BookPage.h"
#include "platform/Event.h"

/// A story page declares its props on ANIMATIONS in its constructor (made with the scene's
/// "Particle_Holder"); from then on:
/// - Reset resets the engine (which keeps every prop's state) and then the page base;
/// - Start runs the page base's Start and hooks the stage's presses and releases;
/// - Stop unhooks them (while running) and runs the page base's Stop;
/// - Destroy tears the engine down first, then the page base;
/// - each frame, after the page base's handler, a running page that is not paused updates the
///   engine, then runs onFrame;
/// - a stage press hands the page's own pointer position to the engine, then to onPress.
class AnimatedStoryPage : public ZND_BookPage {
public:
    std::unique_ptr<OneCallAnimtaions> ANIMATIONS;

    void Reset() override;
    void Start() override;
    void Stop() final;
    void Destroy() override;

protected:
    explicit AnimatedStoryPage(std::string className);
    ~AnimatedStoryPage() override;

    void handleFrame(pb::Event& event) final;
    /// After the engine's update, under the same condition (page 2 rings its chimes here).
    virtual void onFrame() {}
    /// After the engine's tap, with the same point.
    virtual void onPress(int, int) {}

    /// The scene child of that name; a missing one is logged (the scene lacks a part it must have).
    std::shared_ptr<pb::DisplayObject> part(const std::string& name) const;
    /// Registers `file` of `folder` as the named sound on the sound-effects bus.
    void addSound(const char* name, const std::string& folder, const char* file);
    /// Hands a tap target and the spot where its hint sparkles (both scene children) to the
    /// page's sparkle controller, which logs a missing target.
    void addHint(const std::string& target, const std::string& spot);
    /// The page's pointer position (the last one the stage saw), in page coordinates.
    pb::Point pointer() const;

private:
    void mouseDown(pb::MouseEvent& event);
};
