// The maker's splash picture between the end of loading and the main menu: fades in once its
// picture is in, goes after a few seconds or at a tap, then hands over to the entry object.
#pragma once
#include <memory>
#include <string>
#include <vector>

#include "platform/LoaderQueue.h"
#include "platform/Sprite.h"

class clsMain;

class clsSplashScreens : public pb::Sprite {
public:
    /// Seconds from a picture's arrival to the start of its fade-out.
    static double Delay;
    /// Seconds of the fade-in and of the fade-out (linear).
    static double FadeTime;
    /// Seconds from a picture's arrival after which a tap starts the fade-out; set to 0 for the
    /// rest of the run when a splash is made while the developer switch is on.
    static double AllowTapAfter;

    /// Keeps the entry object, applies the developer rule to AllowTapAfter, lists the picture,
    /// starts transparent at the art area's left edge. Shows nothing until Start.
    explicit clsSplashScreens(clsMain* main);
    static std::shared_ptr<clsSplashScreens> create(clsMain* main) { return std::make_shared<clsSplashScreens>(main); }
    ~clsSplashScreens() override;

    /// Loads and shows the first listed picture.
    void Start();
    /// Stage release (through the entry object's list once taps are allowed): starts the fade-out.
    void MOUSE_UP();
    /// End of a fade-out: drops the picture, then shows the next one or hands over to the entry
    /// object (PreMainMenuInit, the menu music, showMainMenu), which removes and destroys this.
    void EndFade();
    /// Leaves the stage-release list, cancels the pending fade-out and tap permission, empties
    /// the sprite and forgets the entry object.
    void destroy();

    /// The entry object (null after destroy).
    clsMain* cMain = nullptr;
    /// Picture paths still to show, first first.
    std::vector<std::string> Splashs;
    /// The load of the picture on screen.
    std::shared_ptr<pb::LoaderQueue> loader;
    /// Holds the picture on screen.
    std::shared_ptr<pb::Sprite> Splash;

private:
    void showNext();
    void arrived();
    void allowTap();
    void fadeOut();
    std::weak_ptr<void> guard();
};
