// One curl multi handle, performed without blocking from the frame loop.
#include "platform/WebClient.h"

#include <curl/curl.h>

#include <utility>

namespace pb {

struct WebClient::Transfer {
    Id id = 0;
    CURL* easy = nullptr;
    CURLcode refused = CURLE_OK;  // set when the request never reached the multi handle
    Request req;
    std::vector<uint8_t> body;
    size_t reported = 0;          // bytes already announced through onProgress
    char errbuf[CURL_ERROR_SIZE] = {};
};

namespace {
size_t onWrite(char* data, size_t size, size_t count, void* user) {
    auto& body = *static_cast<std::vector<uint8_t>*>(user);
    body.insert(body.end(), data, data + size * count);
    return size * count;
}
CURLM* multiOf(void* p) { return static_cast<CURLM*>(p); }
}  // namespace

WebClient::WebClient() {
    curl_global_init(CURL_GLOBAL_DEFAULT);
    multi_ = curl_multi_init();
}

WebClient& WebClient::instance() {
    // Leaked on purpose: loaders destroyed during static teardown may still cancel through it.
    static WebClient* client = new WebClient();
    return *client;
}

void WebClient::poll() { instance().pollOnce(); }

WebClient::Id WebClient::start(Request request) {
    auto t = std::make_shared<Transfer>();
    t->id = nextId_++;
    t->req = std::move(request);
    t->easy = curl_easy_init();
    CURLcode rc = t->easy ? CURLE_OK : CURLE_FAILED_INIT;
    auto set = [&](CURLoption opt, auto value) {
        if (rc == CURLE_OK) rc = curl_easy_setopt(t->easy, opt, value);
    };
    set(CURLOPT_URL, t->req.url.c_str());
    // Only the web: a data-made address must not reach files or other protocols, even by redirect.
    set(CURLOPT_PROTOCOLS_STR, "http,https");
    set(CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    set(CURLOPT_FOLLOWLOCATION, 1L);
    set(CURLOPT_MAXREDIRS, 5L);
    set(CURLOPT_NOSIGNAL, 1L);
    set(CURLOPT_WRITEFUNCTION, onWrite);
    set(CURLOPT_WRITEDATA, static_cast<void*>(&t->body));
    set(CURLOPT_PRIVATE, static_cast<void*>(t.get()));
    set(CURLOPT_ERRORBUFFER, t->errbuf);
    if (t->req.timeoutMs > 0) set(CURLOPT_TIMEOUT_MS, t->req.timeoutMs);
    if (t->req.stallSeconds > 0) {
        set(CURLOPT_LOW_SPEED_LIMIT, 1L);
        set(CURLOPT_LOW_SPEED_TIME, t->req.stallSeconds);
    }
    if (rc == CURLE_OK && curl_multi_add_handle(multiOf(multi_), t->easy) != CURLM_OK) rc = CURLE_FAILED_INIT;
    if (rc != CURLE_OK) {
        if (t->easy) curl_easy_cleanup(t->easy);
        t->easy = nullptr;
        t->refused = rc;
    }
    transfers_[t->id] = t;
    return t->id;
}

void WebClient::release(Transfer& t) {
    if (!t.easy) return;
    curl_multi_remove_handle(multiOf(multi_), t.easy);
    curl_easy_cleanup(t.easy);
    t.easy = nullptr;
}

void WebClient::cancel(Id id) {
    auto it = transfers_.find(id);
    if (it == transfers_.end()) return;
    auto t = it->second;  // keeps the record alive if this runs inside one of its own callbacks
    transfers_.erase(it);
    release(*t);
}

void WebClient::finish(const std::shared_ptr<Transfer>& t, int curlCode) {
    Result r;
    if (t->easy) curl_easy_getinfo(t->easy, CURLINFO_RESPONSE_CODE, &r.status);
    auto code = static_cast<CURLcode>(curlCode);
    if (code != CURLE_OK) {
        r.error = curl_easy_strerror(code);
        if (t->errbuf[0]) r.error += std::string(": ") + t->errbuf;
    } else if (r.status < 200 || r.status >= 300) {
        // curl reports a finished HTTP error as success; the status decides.
        r.error = "HTTP " + std::to_string(r.status);
    } else {
        r.ok = true;
    }
    r.body = std::move(t->body);
    transfers_.erase(t->id);
    release(*t);
    if (t->req.onDone) t->req.onDone(r);
}

void WebClient::pollOnce() {
    if (polling_ || transfers_.empty()) return;  // a callback polling again would re-enter curl
    polling_ = true;
    struct Guard {
        bool& flag;
        ~Guard() { flag = false; }
    } guard{polling_};

    int running = 0;
    curl_multi_perform(multiOf(multi_), &running);

    // Gather first, then call out: callbacks may start or cancel transfers.
    std::vector<std::shared_ptr<Transfer>> progressed;
    std::vector<std::pair<std::shared_ptr<Transfer>, int>> done;
    for (auto& [id, t] : transfers_) {
        if (!t->easy) done.emplace_back(t, t->refused);
        else if (t->body.size() != t->reported) progressed.push_back(t);
    }
    int left = 0;
    while (CURLMsg* m = curl_multi_info_read(multiOf(multi_), &left)) {
        if (m->msg != CURLMSG_DONE) continue;
        void* priv = nullptr;
        curl_easy_getinfo(m->easy_handle, CURLINFO_PRIVATE, &priv);
        // Every handle in the multi belongs to a transfer still listed.
        auto it = transfers_.find(static_cast<Transfer*>(priv)->id);
        if (it != transfers_.end()) done.emplace_back(it->second, m->data.result);
    }

    for (auto& t : progressed) {
        if (!transfers_.count(t->id)) continue;  // cancelled by an earlier callback
        t->reported = t->body.size();
        curl_off_t total = -1;
        curl_easy_getinfo(t->easy, CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &total);
        if (t->req.onProgress) t->req.onProgress(t->reported, total > 0 ? uint64_t(total) : 0);
    }
    for (auto& [t, code] : done)
        if (transfers_.count(t->id)) finish(t, code);
}

}  // namespace pb
