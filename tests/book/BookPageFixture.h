// The app started headless on the shipped sample data, with the page base wired to the shell as
// the page registry wires it, and the sound either off (plays run on app time) or recorded
// through SDL's disk driver.
#pragma once
#include <gtest/gtest.h>
#include <stdlib.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "asData/GlobalData.h"
#include "book/BookPage.h"
#include "book/ReaderBox.h"
#include "book/ZND_BookPage.h"
#include "kit/Images.h"
#include "platform/AudioDevice.h"
#include "platform/FrameQueue.h"
#include "platform/HeadlessHost.h"
#include "shell/ShellFixture.h"
#include "shell/clsMain.h"
#include "support/ScopedEnv.h"

class BookPageFixture : public ShellFixture {
protected:
    struct Report {
        std::string kind;  // "next", "prev", "fade"
        int index = 0;
        bool flip = false;
    };

    void SetUp() override {
        ShellFixture::SetUp();
        pb::AudioDevice::shutdown();
        pb::FrameQueue::main().drain();
        if (!diskAudio()) env_.push_back(std::make_unique<ScopedEnv>("SDL_AUDIODRIVER", "nonexistent"));
        host = std::make_unique<pb::HeadlessHost>(1024, 768);
        clsMain::Services services;
        services.loadResources = GlobalData::Init;
        services.currentPage = [this]() -> std::shared_ptr<IControllable> { return shownPage; };
        main = clsMain::create(host->stage(), std::move(services));
        for (int i = 0; i < 300 && !main->gc; ++i) host->step();
        ASSERT_TRUE(main->gc) << "the app did not finish its start-up";
        // The start-up runs at 4 frames a second for its first 2 s; pages run at 30.
        for (int i = 0; i < 300 && host->stage().frameRate() != 30; ++i) host->step();
        ASSERT_EQ(host->stage().frameRate(), 30);
        ASSERT_TRUE(GlobalData::narration) << "narration.mp3 did not load";

        // What the page registry and the shell's resource load set up before any page exists.
        ZND_BookPage::cMain = main.get();
        ZND_BookPage::gc = main->gc;
        ZND_BookPage::defaultVoiceover = GlobalData::narration;
        BookPage::xmlData = GlobalData::pagesXML;
        clsMain* m = main.get();
        ReaderBox::addEnterFrame = [m](const void* key, clsMain::FrameCallback cb) { m->addEnterFrame(key, std::move(cb)); };
        ReaderBox::removeEnterFrame = [m](const void* key) { m->removeEnterFrame(key); };
        ReaderBox::addMouseDown = [m](const void* key, clsMain::MouseCallback cb) { m->addStageMouseDown(key, std::move(cb)); };
        ReaderBox::removeMouseDown = [m](const void* key) { m->removeStageMouseDown(key); };
        ZND_BookPage::NextPageLoaded = [this](int i, bool f) { reports.push_back({"next", i, f}); };
        ZND_BookPage::PrevPageLoaded = [this](int i, bool f) { reports.push_back({"prev", i, f}); };
        ZND_BookPage::PageLoaded = [this] { reports.push_back({"fade", 0, true}); };
    }

    void TearDown() override {
        if (shownPage) {
            shownPage->Destroy();
            if (auto parent = shownPage->parent()) parent->removeChild(shownPage.get());
            shownPage.reset();
        }
        ZND_BookPage::cMain = nullptr;
        ZND_BookPage::gc.reset();
        ZND_BookPage::defaultVoiceover.reset();
        ZND_BookPage::NextPageLoaded = nullptr;
        ZND_BookPage::PrevPageLoaded = nullptr;
        ZND_BookPage::PageLoaded = nullptr;
        BookPage::xmlData = pugi::xml_node();
        ReaderBox::addEnterFrame = nullptr;
        ReaderBox::removeEnterFrame = nullptr;
        ReaderBox::addMouseDown = nullptr;
        ReaderBox::removeMouseDown = nullptr;
        Images::page = nullptr;
        if (main) {
            if (auto parent = main->parent()) parent->removeChild(main.get());
            main.reset();
        }
        host.reset();
        GlobalData::Reset();
        pb::AudioDevice::shutdown();
        pb::FrameQueue::main().drain();
        env_.clear();
        ShellFixture::TearDown();
    }

    /// Tests that record what was played override this (and set the disk driver up first).
    virtual bool diskAudio() const { return false; }

    /// Adds a page to the page layer as the shell shows it: at the bottom, then PageShown.
    void show(const std::shared_ptr<ZND_BookPage>& page, int from = ZND_BookPage::FROM_OTHER_PAGE) {
        main->PageObjects->addChildAt(page, 0);
        page->PageShown(from);
        shownPage = page;
    }
    /// Steps frames until `done` or `limit` frames; false on the limit.
    template <class Fn>
    bool stepUntil(Fn done, int limit = 3000) {
        for (int i = 0; i < limit; ++i) {
            if (done()) return true;
            host->step();
        }
        return done();
    }
    static std::vector<int> cuesOf(const std::string& pageName, int paragraph) {
        int t = 0;
        for (pugi::xml_node page = GlobalData::pagesXML.child("Page"); page; page = page.next_sibling("Page")) {
            if (pageName != page.attribute("pageName").value()) continue;
            for (pugi::xml_node c = page.child("CuePoints"); c; c = c.next_sibling("CuePoints"), ++t) {
                if (t != paragraph) continue;
                std::vector<int> cues;
                std::string text = c.text().get();
                size_t start = 0;
                while (start < text.size()) {
                    size_t comma = text.find(',', start);
                    cues.push_back(std::stoi(text.substr(start, comma - start)));
                    if (comma == std::string::npos) break;
                    start = comma + 1;
                }
                return cues;
            }
        }
        return {};
    }

    std::unique_ptr<pb::HeadlessHost> host;
    std::shared_ptr<clsMain> main;
    std::shared_ptr<ZND_BookPage> shownPage;
    std::vector<Report> reports;
    std::vector<std::unique_ptr<ScopedEnv>> env_;
};
