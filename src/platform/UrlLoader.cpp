// Web loads for text and bytes on top of the frame-polled WebClient.
#include "platform/UrlLoader.h"

#include <cctype>

#include "platform/FrameQueue.h"

namespace pb {

UrlLoader::UrlLoader() = default;

UrlLoader::~UrlLoader() { close(); }

bool UrlLoader::isWebUrl(const std::string& url) {
    auto startsWith = [&](const char* prefix) {
        size_t i = 0;
        for (; prefix[i]; ++i)
            if (i >= url.size() || std::tolower(static_cast<unsigned char>(url[i])) != prefix[i]) return false;
        return url.size() > i;
    };
    return startsWith("http://") || startsWith("https://");
}

void UrlLoader::close() {
    if (id_) WebClient::instance().cancel(id_);
    id_ = 0;
    failPending_ = false;
    alive_.end();
}

void UrlLoader::load(const std::string& url, long timeoutMs, long stallSeconds) {
    close();
    url_ = url;
    data_.clear();
    loaded_ = total_ = 0;
    alive_.renew();

    if (!isWebUrl(url)) {
        // Reported like any other failure: later, from the frame loop.
        failPending_ = true;
        auto alive = alive_.watch();
        FrameQueue::main().post([this, alive] {
            if (alive.expired()) return;
            failPending_ = false;
            auto cb = onFailure;
            if (cb) cb("Refused address (only http and https are loaded): '" + url_ + "'");
        });
        return;
    }

    WebClient::Request req;
    req.url = url;
    req.timeoutMs = timeoutMs;
    req.stallSeconds = stallSeconds;
    // These lambdas run only while the transfer is listed, and close() unlists it, so `this` is valid.
    req.onProgress = [this](uint64_t loaded, uint64_t total) {
        loaded_ = loaded;
        total_ = total;
        auto cb = onProgress;  // a copy: the callback may destroy this loader
        if (cb) cb(loaded, total);
    };
    req.onDone = [this](WebClient::Result& r) {
        id_ = 0;
        alive_.end();
        if (r.ok) {
            data_ = std::move(r.body);
            loaded_ = data_.size();
            if (total_ == 0) total_ = loaded_;
            auto cb = onComplete;
            if (cb) cb(data_);
        } else {
            auto cb = onFailure;
            if (cb) cb(r.error);
        }
    };
    id_ = WebClient::instance().start(std::move(req));
}

}  // namespace pb
