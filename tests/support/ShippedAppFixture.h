// Surroundings for the app as it ships (started by BookApp::start, as its entry point does) on the
// sample data: app storage in the test's own folder through the variable the app reads, and the
// dummy sound driver unless the run names one; the app and every static service go at the end.
#pragma once
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "asData/GlobalData.h"
#include "platform/AudioDevice.h"
#include "platform/Files.h"
#include "platform/FrameQueue.h"
#include "shell/ShellFixture.h"
#include "shell/clsMain.h"
#include "support/ScopedEnv.h"

class ShippedAppFixture : public ShellFixture {
protected:
    void SetUp() override {
        ShellFixture::SetUp();
        // The app finds its storage itself, so nothing reaches the real user folder.
        pb::Files::setStorageFolder("");
        storageEnv.emplace("PB_STORAGE_DIR", storage.string());
        if (!std::getenv("SDL_AUDIODRIVER")) audioEnv.emplace("SDL_AUDIODRIVER", "dummy");
        pb::AudioDevice::shutdown();
        pb::FrameQueue::main().drain();
        GlobalData::Reset();
    }
    void TearDown() override {
        if (main) {
            if (auto parent = main->parent()) parent->removeChild(main.get());
            main.reset();
        }
        GlobalData::Reset();
        pb::AudioDevice::shutdown();
        pb::FrameQueue::main().drain();
        storageEnv.reset();
        audioEnv.reset();
        appEnv.reset();
        ShellFixture::TearDown();
    }

    /// Runs the app on another data folder of the checkout (such as "_data_extra") through the
    /// variable the app reads; call before starting it.
    void useDataFolder(const std::string& name) {
        pb::Files::setAppFolder("");
        appEnv.emplace("PB_APP_DIR", (std::filesystem::path(PB_SOURCE_DATA_DIR).parent_path() / name).string());
    }

    std::shared_ptr<clsMain> main;
    std::optional<ScopedEnv> storageEnv, audioEnv, appEnv;
};
