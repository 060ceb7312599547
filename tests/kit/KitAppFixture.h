// A started app for tests of the interface kit: a headless 1024 x 768 screen (stage and screen
// coordinates agree), the entry object built over the shipped data, and helpers to tap things.
#pragma once
#include <memory>

#include "asData/GlobalData.h"
#include "kit/Captcha.h"
#include "platform/DisplayObject.h"
#include "platform/HeadlessHost.h"
#include "shell/ShellFixture.h"
#include "shell/clsMain.h"

class KitAppFixture : public ShellFixture {
protected:
    void SetUp() override {
        ShellFixture::SetUp();
        GlobalData::Reset();
        Captcha::Reset();
        host = std::make_unique<pb::HeadlessHost>(1024, 768);
        clsMain::Services services;
        services.loadResources = GlobalData::Init;
        main = clsMain::create(host->stage(), services);
        for (int i = 0; i < 600 && !main->gc; ++i) host->step();
        ASSERT_TRUE(main->gc) << "the app did not start";
        trace.clear();
    }
    void TearDown() override {
        Captcha::Reset();
        main.reset();
        host.reset();
        GlobalData::Reset();
        ShellFixture::TearDown();
    }

    /// The stage point of an object's local point.
    static pb::Point at(const pb::DisplayObject& obj, pb::Point local = {}) { return obj.localToGlobal(local); }
    void press(pb::Point p) { host->press(p.x, p.y); }
    void release(pb::Point p) { host->release(p.x, p.y); }
    void tap(pb::Point p) {
        press(p);
        release(p);
    }
    void tap(const pb::DisplayObject& obj) { tap(at(obj)); }

    std::unique_ptr<pb::HeadlessHost> host;
    std::shared_ptr<clsMain> main;
};
