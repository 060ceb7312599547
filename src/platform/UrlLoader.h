// Loads text or bytes from an http or https address through the WebClient, with progress, completion and failure.
#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/LifeToken.h"
#include "platform/WebClient.h"

namespace pb {

/// Frame-thread only. Callbacks run from WebClient::poll() or FrameQueue::drain(), never inside
/// load(). A callback may close or destroy its own loader.
class UrlLoader {
public:
    UrlLoader();
    /// Stops a transfer still running; no callback is called afterwards.
    ~UrlLoader();
    UrlLoader(const UrlLoader&) = delete;
    UrlLoader& operator=(const UrlLoader&) = delete;

    /// Bytes received so far and the announced size (0 when unknown).
    std::function<void(uint64_t bytesLoaded, uint64_t bytesTotal)> onProgress;
    /// The whole body of a 2xx response; the reference is bytes(), valid while the loader lives.
    std::function<void(const std::vector<uint8_t>& bytes)> onComplete;
    /// Why the load failed: "HTTP <status>", curl's message, or a refused address.
    std::function<void(const std::string& message)> onFailure;

    /// Starts loading `url` (http or https), stopping any earlier load of this loader. A time-out of
    /// 0 means none; with `stallSeconds` the load also fails once nothing arrived for that long.
    /// An address of another scheme fails through onFailure at the next drain.
    void load(const std::string& url, long timeoutMs = 0, long stallSeconds = 0);
    /// Cancels a running load; its callbacks are not called.
    void close();

    bool loading() const { return id_ != 0 || failPending_; }
    const std::string& url() const { return url_; }
    /// The loaded body (empty until complete).
    const std::vector<uint8_t>& bytes() const { return data_; }
    /// The loaded body as text.
    std::string text() const { return std::string(data_.begin(), data_.end()); }
    uint64_t bytesLoaded() const { return loaded_; }
    uint64_t bytesTotal() const { return total_; }

    /// True for an address starting with http:// or https:// (any letter case).
    static bool isWebUrl(const std::string& url);

private:
    WebClient::Id id_ = 0;
    bool failPending_ = false;
    std::string url_;
    std::vector<uint8_t> data_;
    uint64_t loaded_ = 0, total_ = 0;
    // Each load gets a new token; a posted failure for a closed or replaced load finds it gone.
    pb::LifeToken alive_;
};

}  // namespace pb
