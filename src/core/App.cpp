// Log routing and the volume buses.
#include "core/App.h"

#include "platform/Log.h"

// Keeps the log route and the three shared volume buses as statics: empty until Setup fills them
// and again after Reset, while Log works in either state.
EntryObject* App::main = nullptr;
std::shared_ptr<clsSoundTransformEX> App::musicVolume;
std::shared_ptr<clsSoundTransformEX> App::soundVolume;
std::shared_ptr<clsSoundTransformEX> App::voiceVolume;
App::LogFunc App::logFunc;

void App::Setup(EntryObject* entry, const Settings& settings) {
    main = entry;
    logFunc = settings.logFunc;
    musicVolume = std::make_shared<clsSoundTransformEX>(settings.musicVolume.value_or(1));
    soundVolume = std::make_shared<clsSoundTransformEX>(settings.soundVolume.value_or(1));
    voiceVolume = std::make_shared<clsSoundTransformEX>(settings.voiceVolume.value_or(1));
}

void App::Log(const std::string& message, bool quiet) {
    if (logFunc) {
        // The route receives quiet messages too, with their flag; only the trace fallback below
        // drops them.
        logFunc(message, quiet);
        return;
    }
    if (!quiet) pb::trace(message);
}

std::string App::ErrorText(std::exception_ptr error) {
    try {
        // Rethrowing is how the object behind the pointer is reached, so `error` must not be null.
        std::rethrow_exception(error);
    } catch (const std::exception& e) {
        return e.what();
    } catch (...) {
        return "unknown error";
    }
}

void App::Reset() {
    main = nullptr;
    logFunc = nullptr;
    musicVolume.reset();
    soundVolume.reset();
    voiceVolume.reset();
}
