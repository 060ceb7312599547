// Named loads: local files read and decoded on worker threads and completed on the frame thread
// in queue order; web items downloaded through UrlLoader, decoded on the workers too.
#include "platform/LoaderQueue.h"

#include <chrono>

#include "platform/AudioDevice.h"
#include "platform/Files.h"
#include "platform/FrameQueue.h"
#include "platform/Log.h"
#include "platform/Sound.h"
#include "platform/UrlLoader.h"
#include "platform/WorkerPool.h"
#include "platform/XmlNesting.h"

namespace pb {
namespace {
// Completing local items (their callbacks, sound decoding) stops for the frame after this much
// time; at least one item completes per drain.
constexpr auto kSliceBudget = std::chrono::milliseconds(5);

const char* where(LoaderQueue::Source s) {
    switch (s) {
        case LoaderQueue::Source::App: return "app:";
        case LoaderQueue::Source::Storage: return "storage:";
        default: return "";
    }
}
}  // namespace

// What a worker makes of one file; shared with the worker, so a queue gone meanwhile costs nothing.
struct LoaderQueue::Result {
    bool read = false, ok = false, ready = false;  // ready: handed back to the frame thread
    std::string error;
    uint64_t size = 0;
    BitmapDataPtr bitmap;
    std::shared_ptr<pugi::xml_document> xml;
    std::string text;
    std::vector<uint8_t> bytes;
    std::shared_ptr<pb::Sound> sound;
};

struct LoaderQueue::Slot {
    Item item;
    std::string file;     // resolved absolute path of a local item; empty when refused
    std::unique_ptr<UrlLoader> web;
    std::shared_ptr<Result> result;  // a local item's once given to the workers; a web item's once downloaded
};

LoaderQueue::LoaderQueue() = default;

LoaderQueue::~LoaderQueue() = default;  // slots close their web loads; posted steps find the token gone

LoaderQueue::Item* LoaderQueue::add(const std::string& name, Source source, const std::string& path, Kind kind) {
    if (started_) {
        trace("LoaderQueue: '" + name + "' added after start, not loaded");
        return nullptr;
    }
    auto slot = std::make_unique<Slot>();
    slot->item.name = name;
    slot->item.path = path;
    slot->item.source = source;
    slot->item.kind = kind;
    slots_.push_back(std::move(slot));
    return &slots_.back()->item;
}

void LoaderQueue::start() {
    if (started_) {
        trace("LoaderQueue: started twice, second start ignored");
        return;
    }
    started_ = true;
    // Sounds are decoded for the device's format, so it opens here, on the frame thread.
    for (auto& s : slots_)
        if (s->item.kind == Kind::Sound && s->item.source != Source::Url) {
            AudioDevice::init();
            break;
        }
    for (size_t i = 0; i < slots_.size(); ++i) {
        Slot& s = *slots_[i];
        if (s.item.source != Source::Url) {
            // Paths come from data files: one that climbs out of its root fails instead of being read.
            if (auto p = AssetLocation{s.item.source, s.item.path}.file()) s.file = *p;
            if (s.file.empty()) continue;
            auto result = s.result = std::make_shared<Result>();
            FrameQueue::main().beginBackground();
            WorkerPool::shared().run([this, alive = alive_.watch(), result, file = s.file, kind = s.item.kind] {
                if (auto bytes = Files::readFile(file)) {
                    result->read = true;
                    result->size = bytes->size();
                    decode(kind, std::move(*bytes), *result);
                }
                FrameQueue::main().finishBackground([this, alive, result] {
                    result->ready = true;
                    if (!alive.expired()) step();
                });
            });
            continue;
        }
        s.web = std::make_unique<UrlLoader>();
        s.web->onProgress = [this, i](uint64_t loaded, uint64_t total) {
            Item& it = slots_[i]->item;
            it.bytesLoaded = loaded;
            it.bytesTotal = total;
            if (auto cb = onProgress) cb(progress());
        };
        s.web->onComplete = [this, i](const std::vector<uint8_t>& bytes) { finishWeb(i, bytes); };
        s.web->onFailure = [this, i](const std::string& message) {
            Slot& failed = *slots_[i];
            failed.web.reset();  // done with it; destroying a loader from its own callback is allowed
            failed.result = std::make_shared<Result>();
            failed.result->error = message;
            failed.result->ready = true;
            webArrived_.push_back(i);
            completeWeb();
        };
        s.web->load(s.item.path);
    }
    // Local items and the completion of a queue with nothing on the web start at the next drain.
    postStep();
}

void LoaderQueue::postStep() {
    auto alive = alive_.watch();
    FrameQueue::main().post([this, alive] {
        if (!alive.expired()) step();
    });
}

void LoaderQueue::step() {
    auto alive = alive_.watch();
    auto begin = std::chrono::steady_clock::now();
    bool ranOne = false;
    while (nextLocal_ < slots_.size()) {
        Slot& s = *slots_[nextLocal_];
        if (s.item.source == Source::Url) {
            ++nextLocal_;
            continue;
        }
        // Queue order: a later file that is ready waits for the earlier ones; the step that
        // hands the earlier one back completes it and those behind it.
        if (!s.file.empty() && !s.result->ready) return;
        if (ranOne && std::chrono::steady_clock::now() - begin >= kSliceBudget) {
            postStep();
            return;
        }
        size_t i = nextLocal_++;
        ranOne = true;
        if (s.file.empty()) {
            s.item.error = "path leaves its folder, refused";
            finish(i, false);
        } else if (s.result->read) {
            s.item.bytesLoaded = s.item.bytesTotal = s.result->size;
            std::shared_ptr<Result> result = std::move(s.result);
            finish(i, take(s.item, *result));
        } else {
            s.result.reset();
            s.item.error = "file not found";
            finish(i, false);
        }
        if (alive.expired()) return;  // a callback disposed or destroyed the queue
    }
    if (!completed_ && done_ == int(slots_.size())) {
        // Only an empty queue gets here with everything done; finish() completes the others.
        completed_ = true;
        if (auto cb = onComplete) cb();
    }
}

void LoaderQueue::finishWeb(size_t index, const std::vector<uint8_t>& bytes) {
    Slot& s = *slots_[index];
    std::vector<uint8_t> copy = bytes;
    s.web.reset();  // frees the loader's copy of the body; `bytes` is gone from here on
    s.item.bytesLoaded = copy.size();
    s.item.bytesTotal = copy.size();
    auto result = s.result = std::make_shared<Result>();
    result->read = true;
    webArrived_.push_back(index);
    const Kind kind = s.item.kind;
    if (kind == Kind::Binary || kind == Kind::Text) {  // nothing to decode
        decode(kind, std::move(copy), *result);
        result->ready = true;
        completeWeb();
        return;
    }
    if (kind == Kind::Sound) AudioDevice::init();  // decoded for the device, opened on this thread
    FrameQueue::main().beginBackground();
    WorkerPool::shared().run([this, alive = alive_.watch(), result, kind, body = std::move(copy)]() mutable {
        decode(kind, std::move(body), *result);
        FrameQueue::main().finishBackground([this, alive, result] {
            result->ready = true;
            if (!alive.expired()) completeWeb();
        });
    });
}

void LoaderQueue::completeWeb() {
    auto alive = alive_.watch();
    // In the order the downloads ended: one decoded sooner waits for those that ended before it.
    while (!webArrived_.empty()) {
        const size_t i = webArrived_.front();
        Slot& s = *slots_[i];
        if (!s.result->ready) return;
        webArrived_.pop_front();
        std::shared_ptr<Result> result = std::move(s.result);
        finish(i, take(s.item, *result));
        if (alive.expired()) return;  // a callback disposed or destroyed the queue
    }
}

void LoaderQueue::decode(Kind kind, std::vector<uint8_t>&& bytes, Result& out) {
    out.ok = false;
    switch (kind) {
        case Kind::Image: {
            std::string why;
            out.bitmap = BitmapData::decode(bytes, &why);
            if (!out.bitmap) out.error = "not a PNG or JPEG picture (" + why + ")";
            out.ok = out.bitmap != nullptr;
            return;
        }
        case Kind::Xml: {
            auto doc = std::make_shared<pugi::xml_document>();
            auto res = doc->load_buffer(bytes.data(), bytes.size(), xmlParseOptions);
            if (!res) {
                out.error = std::string("malformed XML: ") + res.description() + " at byte " +
                            std::to_string(res.offset);
                return;
            }
            if (!xmlNestingAllowed(*doc)) {
                out.error = "XML nested deeper than " + std::to_string(kMaxNestingDepth) + " levels";
                return;
            }
            out.xml = std::move(doc);
            out.ok = true;
            return;
        }
        case Kind::Text:
            out.text.assign(bytes.begin(), bytes.end());
            out.ok = true;
            return;
        case Kind::Sound: {
            std::string why;
            out.sound = Sound::decode(bytes, why, true);
            if (out.sound) {
                out.ok = true;
            } else if (!why.empty()) {
                out.error = "not a playable sound (" + why + ")";
            } else {  // the device is closed: take() decodes on the frame thread, opening it again
                out.bytes = std::move(bytes);
                out.ok = true;
            }
            return;
        }
        case Kind::Binary:
            out.bytes = std::move(bytes);
            out.ok = true;
            return;
    }
}

bool LoaderQueue::take(Item& item, Result& r) {
    if (!r.ok) {
        item.error = r.error;
        return false;
    }
    switch (item.kind) {
        case Kind::Image: item.bitmap = std::move(r.bitmap); return true;
        case Kind::Xml: item.xml = std::move(r.xml); return true;
        case Kind::Text: item.text = std::move(r.text); return true;
        case Kind::Binary: item.bytes = std::move(r.bytes); return true;
        case Kind::Sound:
            item.sound = r.sound ? std::move(r.sound) : Sound::fromBytes(r.bytes);
            if (!item.sound) item.error = "not a playable sound";
            return item.sound != nullptr;
    }
    return false;
}

void LoaderQueue::finish(size_t index, bool ok) {
    Item& item = slots_[index]->item;
    if (item.state != State::Waiting) return;
    item.state = ok ? State::Loaded : State::Failed;
    ++done_;
    if (!ok && !quietFailures) trace("LoaderQueue: could not load '" + item.name + "' from '" + where(item.source) + item.path +
                   "': " + item.error);

    auto alive = alive_.watch();
    // Copies: a callback may dispose or destroy the queue, and with it the stored functions.
    if (auto cb = ok ? item.onComplete : item.onFail) cb(item);
    if (alive.expired()) return;
    if (auto cb = onProgress) cb(progress());
    if (alive.expired()) return;
    if (!completed_ && done_ == int(slots_.size())) {
        completed_ = true;
        if (auto cb = onComplete) cb();
    }
}

LoaderQueue::Progress LoaderQueue::progress() const {
    Progress p;
    p.itemsDone = done_;
    p.itemsTotal = int(slots_.size());
    for (auto& s : slots_) {
        p.bytesLoaded += s->item.bytesLoaded;
        p.bytesTotal += std::max(s->item.bytesTotal, s->item.bytesLoaded);
    }
    return p;
}

const LoaderQueue::Item* LoaderQueue::item(const std::string& name) const {
    for (auto it = slots_.rbegin(); it != slots_.rend(); ++it)
        if ((*it)->item.name == name) return &(*it)->item;
    return nullptr;
}

const LoaderQueue::Item* LoaderQueue::loaded(const std::string& name) const {
    const Item* it = item(name);
    return it && it->state == State::Loaded ? it : nullptr;
}

void LoaderQueue::releasePicture(const std::string& name) {
    for (auto& slot : slots_)
        if (slot->item.name == name) slot->item.bitmap.reset();
}

BitmapDataPtr LoaderQueue::getBitmap(const std::string& name) const {
    auto it = loaded(name);
    return it ? it->bitmap : nullptr;
}

std::shared_ptr<pugi::xml_document> LoaderQueue::getXml(const std::string& name) const {
    auto it = loaded(name);
    return it ? it->xml : nullptr;
}

const std::string* LoaderQueue::getText(const std::string& name) const {
    auto it = loaded(name);
    return it && it->kind == Kind::Text ? &it->text : nullptr;
}

const std::vector<uint8_t>* LoaderQueue::getBytes(const std::string& name) const {
    auto it = loaded(name);
    return it && it->kind == Kind::Binary ? &it->bytes : nullptr;
}

std::shared_ptr<Sound> LoaderQueue::getSound(const std::string& name) const {
    auto it = loaded(name);
    return it ? it->sound : nullptr;
}

void LoaderQueue::dispose() {
    alive_.renew();
    for (auto& s : slots_)
        if (s->item.bitmap) s->item.bitmap->dispose();
    slots_.clear();  // closes web loads, even one whose callback is running now
    webArrived_.clear();
    nextLocal_ = 0;
    done_ = 0;
    started_ = completed_ = false;
}

}  // namespace pb
