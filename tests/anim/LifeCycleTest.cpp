// Every interactive object follows the life cycle: paused, it stands still; stopped or destroyed
// in the middle of its activity, it has left the shell's frame, press and release lists.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "AnimFixture.h"
#include "anim/DragTracker.h"
#include "anim/Particle.h"
#include "anim/SparklersController.h"
#include "anim/TapAnimation.h"
#include "anim/TapSpritesheet.h"
#include "anim/Wobbler.h"
#include "anim/ZazevAzez.h"

namespace {

// A clip of `frames` frames with a child "actor" throughout.
std::shared_ptr<pb::MovieClip> clipOf(int frames) {
    // The timeline has a single span that ends on the last frame, so the child stays for the whole
    // clip. The factory ignores the span it is given and makes an empty sprite, as the tests only
    // read the frame number.
    auto timeline = std::make_shared<pb::MovieClip::Timeline>();
    timeline->totalFrames = frames;
    pb::MovieClip::Span actor;
    actor.name = "actor";
    actor.lastFrame = frames;
    actor.content = 0;
    timeline->spans.push_back(actor);
    return pb::MovieClip::create(timeline, [](const pb::MovieClip::Span&) {
        return std::static_pointer_cast<pb::DisplayObject>(pb::Sprite::create());
    });
}

// Makes a loaded sheet without files: n frames of 2 x 2 in one row, named "0" to n - 1, with frame
// i at x = 2 * i.
std::shared_ptr<SpriteSheet> sheetOf(int n) {
    auto sheet = SpriteSheet::create("L.png", "L.json");
    std::string json = "{\"frames\": {";
    for (int i = 0; i < n; ++i)
        json += (i ? ", " : "") + std::string("\"") + std::to_string(i) + "\": {\"frame\": {\"x\": " +
                std::to_string(2 * i) + ", \"y\": 0, \"w\": 2, \"h\": 2}, \"sourceSize\": {\"w\": 2, \"h\": 2}}";
    // The width fits the row exactly: for 30 frames the last one starts at 58 and ends at 60. A
    // narrower picture would leave frames outside it, and an atlas with such a frame is refused.
    sheet->imageLoaded(pb::BitmapData::create(2 * n, 2, true, 0xFF0000FF));
    sheet->jsonLoaded(json + "}}");
    return sheet;
}

// Holds one recipe for each kind of interactive object, so that a single test can put them all
// through the same steps. A new kind is covered by adding an entry to the table.
class LifeCycleTest : public AnimFixture {
protected:
    // The functions hold shared pointers to what they use, so the objects live as long as the
    // subject does. Objects that move by themselves leave the poke empty.
    struct Subject {
        std::shared_ptr<IControllable> object;
        std::function<void()> engage;    // into the middle of its activity (pointer held down, playing)
        std::function<double()> state;   // a number that changes while it is active
        std::function<void()> poke = [] {};  // what keeps it changing (a moving finger)
    };
    // Only the sizes are kept, so a difference shows that an entry was left behind or removed too
    // often, but not whose it was.
    struct Lists {
        size_t frames, downs, ups;
        bool operator==(const Lists&) const = default;
    };
    Lists lists() const { return {main->enterFrameCount(), main->stageMouseDownCount(), main->stageMouseUpCount()}; }

    // Gives factories, not finished objects: some objects enter the shell's lists as soon as they
    // are made, and the test must read the lists before that. It also gives each ending a fresh
    // object.
    std::vector<std::pair<std::string, std::function<Subject()>>> subjects() {
        return {
            {"Particle",
             [this] {
                 auto p = Particle::create(picture(), scene);
                 p->endX = 500;
                 p->setPositionDuration(10);
                 return Subject{p, [p] { p->Start(); }, [p] { return p->x(); }};
             }},
            {"Sparkler",
             [this] {
                 // Thirty frames, one second, give the particles time to get going. The state adds
                 // up all of them, so it changes even if some of them rest.
                 auto s = std::make_shared<Sparkler>(box(100, 100, 80, 80), 6);
                 return Subject{s, [this] { frames(30); }, [s] {
                                    double sum = 0;
                                    for (auto& p : s->particles()) sum += p->y() + p->alpha();
                                    return sum;
                                }};
             }},
            {"SparklersController",
             [this] {
                 auto c = std::make_shared<SparklersController>();
                 c->Add(box(100, 100, 80, 80));
                 // Waits 70 frames, about 2.3 seconds, before anything is measured. Item 0 is the
                 // one sprite added above, as the controller is new.
                 return Subject{c, [this] { frames(70); }, [c] {
                                    double sum = 0;
                                    for (auto& p : c->items()[0].sparkler->particles()) sum += p->y() + p->alpha();
                                    return sum;
                                }};
             }},
            {"DragTracker",
             [this] {
                 // Boxes of earlier subjects stay in the scene until the test ends. A new box is
                 // added on top of them, so the press reaches this one.
                 auto obj = box(100, 100, 60, 60);
                 auto t = std::make_shared<DragTracker>(obj, nullptr, false);
                 // Shared, because the function that uses it may be copied: each poke has to go on
                 // from the last position, 207, then 214. A finger that returned to the same place
                 // would not move the object.
                 auto finger = std::make_shared<double>(200);
                 return Subject{t, [this] {
                                    host->press(130, 130);
                                    host->move(200, 130);
                                    frames(2);
                                }, [obj] { return obj->x() + obj->y(); },
                                [this, finger] { host->move(*finger += 7, 140); }};
             }},
            {"TapSpritesheet",
             [this] {
                 auto button = box(0, 0, 40, 40);
                 auto actor = pb::Sprite::create();
                 scene->addChild(actor);
                 // Thirty frames are far more than the five that pass between the tap and the
                 // pause, so the animation is still playing when it is measured.
                 auto t = std::make_shared<TapSpritesheet>(button, actor, sheetOf(30), 30);
                 return Subject{t, [t] { t->doTap(); }, [t] { return double(t->currentFrame()); }};
             }},
            {"Wobbler",
             [this] {
                 auto obj = box(400, 300, 60, 60);
                 auto w = std::make_shared<Wobbler>(obj);
                 // The tap starts the wobble, and the second press is still held when the object
                 // is stopped, so it has both a movement and an awaited release to give up.
                 return Subject{w, [this] {
                                    host->press(430, 330);
                                    host->release(430, 330);
                                    frames(8);
                                    host->press(430, 330);  // held down during the wobble
                                }, [obj] { return obj->x() + obj->y(); }};
             }},
            {"ZazevAzez",
             [this] {
                 auto obj = box(300, 300, 40, 40);
                 // The bounds belong to the class, not to this object, and are set before it is
                 // made; the box at 300, 300 lies well inside them.
                 ZazevAzez::bounds = pb::Rect{0, 0, 1000, 700};
                 auto z = std::make_shared<ZazevAzez>(obj);
                 z->Stop();
                 return Subject{z, [z] { z->startFlight(30); }, [obj] { return obj->x() + obj->y(); }};
             }},
            {"TapAnimation",
             [this] {
                 auto button = box(0, 0, 40, 40);
                 auto clip = clipOf(90);
                 scene->addChild(clip);
                 auto t = std::make_shared<TapAnimation>(button, clip, false);
                 return Subject{t, [t] { t->doTap(); }, [clip] { return double(clip->currentFrame()); }};
             }},
            {"TapMultiLite",
             [this] {
                 auto button = box(0, 0, 40, 40);
                 auto clip = clipOf(90);
                 scene->addChild(clip);
                 auto t = std::make_shared<TapMultiLite>(button, clip, std::vector<int>{80, 90}, std::vector<int>{40},
                                                         std::vector<std::shared_ptr<pb::Sprite>>{pb::Sprite::create(),
                                                                                                  pb::Sprite::create()},
                                                         false);
                 return Subject{t, [t] { t->doTap(); }, [clip] { return double(clip->currentFrame()); }};
             }},
        };
    }
};

TEST_F(LifeCycleTest, PausedObjectsStandStillAndStoppedOrDestroyedOnesLeaveTheShellsLists) {
    frames(150);  // the app's own start-up (splash, main menu) settles its list entries first
    for (auto& [name, make] : subjects()) {
        for (const char* end : {"Stop", "Destroy"}) {
            SCOPED_TRACE(name + " " + end);
            // Read before the object exists, so entries made by its constructor must be gone at
            // the end as well.
            Lists before = lists();
            Subject s = make();
            s.object->Reset();
            s.object->Start();
            EXPECT_TRUE(s.object->isRunning());
            s.engage();
            frames(2);
            // The value is taken before the poke, so either the object's own movement or its
            // answer to the finger makes the difference.
            double moving = s.state();
            s.poke();
            frames(3);
            EXPECT_NE(s.state(), moving) << "active";

            s.object->Pause();
            EXPECT_TRUE(s.object->isPaused());
            double held = s.state();
            // The finger moves during the pause too: a paused object must also ignore input, not
            // just stop its own movement.
            s.poke();
            frames(10);
            // Compared exactly, with no tolerance, since nothing may be written to the state at
            // all.
            EXPECT_EQ(s.state(), held) << "a paused object stands still";
            // Resumed first, so that the ending meets an object in full activity and not a paused
            // one.
            s.object->Resume();
            EXPECT_FALSE(s.object->isPaused());

            if (std::string(end) == "Stop") s.object->Stop();
            else s.object->Destroy();
            EXPECT_FALSE(s.object->isRunning());
            // Checked while the pointer may still be down: the entries must go at once, not when
            // the release comes.
            EXPECT_EQ(lists(), before);
            // Lets go of the pointer for the next subject, and shows that a late release brings no
            // entry back.
            host->release(0, 0);
            frames(2);
            EXPECT_EQ(lists(), before);
            // Destroying an object that is already stopped must work too.
            if (std::string(end) == "Stop") s.object->Destroy();
        }
    }
}

}  // namespace
