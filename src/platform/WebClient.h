// The app's one HTTP client: a curl multi handle driven once per frame, with completions run on the frame thread.
#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

namespace pb {

/// Frame-thread only. The frame loop calls `WebClient::poll()` once per frame; nothing blocks and
/// no thread is started: every progress and done callback runs inside poll().
class WebClient {
public:
    using Id = uint64_t;

    /// What a finished transfer gives its done callback.
    struct Result {
        bool ok = false;         ///< true only for a transfer that ended with a 2xx status
        long status = 0;         ///< HTTP status, 0 when no response arrived
        std::string error;       ///< why it failed ("HTTP 404", or curl's message); empty when ok
        std::vector<uint8_t> body;
    };

    struct Request {
        std::string url;
        long timeoutMs = 0;  ///< whole-transfer time limit; 0 means none
        /// Fails a transfer that receives nothing for this many seconds (a server that stops
        /// answering part-way); 0 means no such limit.
        long stallSeconds = 0;
        /// Bytes received so far and the announced size (0 when the server did not say).
        std::function<void(uint64_t loaded, uint64_t total)> onProgress;
        std::function<void(Result&)> onDone;
    };

    /// The process-wide client (made on first use, never destroyed so late cancels stay safe).
    static WebClient& instance();
    /// Drives every transfer without blocking and runs due callbacks; the frame loop calls this once per frame.
    static void poll();

    /// Starts a transfer and returns its id (never 0). Only http and https are fetched; any other
    /// scheme, or a request curl refuses, fails through onDone at a later poll, never inside start().
    Id start(Request request);
    /// Stops a transfer; its callbacks are never called afterwards. Unknown ids are ignored.
    void cancel(Id id);
    /// Number of transfers started and not yet done or cancelled.
    size_t active() const { return transfers_.size(); }

private:
    struct Transfer;
    WebClient();
    ~WebClient() = delete;
    void pollOnce();
    void finish(const std::shared_ptr<Transfer>& t, int curlCode);
    void release(Transfer& t);

    void* multi_ = nullptr;  // CURLM*, kept opaque so users need no curl header
    Id nextId_ = 1;
    bool polling_ = false;
    std::unordered_map<Id, std::shared_ptr<Transfer>> transfers_;
};

}  // namespace pb
