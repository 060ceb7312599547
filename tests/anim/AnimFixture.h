// A started entry object on a headless 1024 x 768 screen (stage and screen coordinates agree),
// with a scene sprite on the stage for the objects under test and helpers for frames and input.
#pragma once
#include <memory>

#include "kit/clsSupport.h"
#include "platform/HeadlessHost.h"
#include "platform/Sprite.h"
#include "shell/ShellFixture.h"
#include "shell/clsMain.h"

class AnimFixture : public ShellFixture {
protected:
    void SetUp() override {
        ShellFixture::SetUp();
        host = std::make_unique<pb::HeadlessHost>(1024, 768);
        main = clsMain::create(host->stage());
        for (int i = 0; i < 100 && !main->gc; ++i) host->step();
        ASSERT_TRUE(main->gc) << "the app did not start";
        host->stage().setFrameRate(30);  // the start-up runs at 4 for its first two seconds
        scene = pb::Sprite::create();
        host->stage().addChild(scene);
        trace.clear();
    }
    void TearDown() override {
        clsSupport::setRandomSource({});
        scene.reset();
        main.reset();
        host.reset();
        ShellFixture::TearDown();
    }

    /// Runs whole frames (1/30 s each).
    void frames(int n) { host->step(n); }
    /// A filled rectangle sprite in the scene.
    std::shared_ptr<pb::Sprite> box(double x, double y, double w, double h, uint32_t color = 0x3366CC) {
        auto s = pb::Sprite::create();
        s->graphics().beginFill(color);
        s->graphics().drawRect(0, 0, w, h);
        s->graphics().endFill();
        s->setX(x);
        s->setY(y);
        scene->addChild(s);
        return s;
    }
    /// A plain picture of one colour.
    static pb::BitmapDataPtr picture(int w = 8, int h = 8) { return pb::BitmapData::create(w, h, true, 0xFFFFCC00); }

    std::unique_ptr<pb::HeadlessHost> host;
    std::shared_ptr<clsMain> main;
    std::shared_ptr<pb::Sprite> scene;
};
