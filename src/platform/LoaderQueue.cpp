// Named loads decoded on the frame thread in time slices, with web items through UrlLoader.
#include "platform/LoaderQueue.h"

#include <chrono>

#include "platform/Files.h"
#include "platform/FrameQueue.h"
#include "platform/Log.h"
#include "platform/Sound.h"
#include "platform/UrlLoader.h"
#include "platform/XmlNesting.h"

namespace pb {
namespace {
// Local reading and decoding stops for the frame after this much time (at least one item runs).
constexpr auto kSliceBudget = std::chrono::milliseconds(5);

const char* where(LoaderQueue::Source s) {
    switch (s) {
        case LoaderQueue::Source::App: return "app:";
        case LoaderQueue::Source::Storage: return "storage:";
        default: return "";
    }
}
}  // namespace

struct LoaderQueue::Slot {
    Item item;
    std::string file;     // resolved absolute path of a local item; empty when refused
    std::unique_ptr<UrlLoader> web;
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
    for (size_t i = 0; i < slots_.size(); ++i) {
        Slot& s = *slots_[i];
        if (s.item.source != Source::Url) {
            // Paths come from data files: one that climbs out of its root fails instead of being read.
            if (auto p = AssetLocation{s.item.source, s.item.path}.file()) s.file = *p;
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
            slots_[i]->item.error = message;
            slots_[i]->web.reset();  // done with it; destroying a loader from its own callback is allowed
            finish(i, false);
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
        if (ranOne && std::chrono::steady_clock::now() - begin >= kSliceBudget) {
            postStep();
            return;
        }
        size_t i = nextLocal_++;
        Slot& s = *slots_[i];
        if (s.item.source == Source::Url) continue;
        ranOne = true;
        if (s.file.empty()) {
            s.item.error = "path leaves its folder, refused";
            finish(i, false);
        } else if (auto bytes = Files::readFile(s.file)) {
            s.item.bytesLoaded = s.item.bytesTotal = bytes->size();
            finish(i, decode(s.item, std::move(*bytes)));
        } else {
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
    finish(index, decode(s.item, std::move(copy)));
}

bool LoaderQueue::decode(Item& item, std::vector<uint8_t>&& bytes) {
    switch (item.kind) {
        case Kind::Image:
            item.bitmap = BitmapData::decode(bytes);
            if (!item.bitmap) item.error = "not a PNG or JPEG picture";
            return item.bitmap != nullptr;
        case Kind::Xml: {
            auto doc = std::make_shared<pugi::xml_document>();
            auto res = doc->load_buffer(bytes.data(), bytes.size(), xmlParseOptions);
            if (!res) {
                item.error = std::string("malformed XML: ") + res.description() + " at byte " +
                             std::to_string(res.offset);
                return false;
            }
            if (!xmlNestingAllowed(*doc)) {
                item.error = "XML nested deeper than " + std::to_string(kMaxNestingDepth) + " levels";
                return false;
            }
            item.xml = std::move(doc);
            return true;
        }
        case Kind::Text:
            item.text.assign(bytes.begin(), bytes.end());
            return true;
        case Kind::Binary:
            item.bytes = std::move(bytes);
            return true;
        case Kind::Sound:
            item.sound = Sound::fromBytes(bytes);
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
    nextLocal_ = 0;
    done_ = 0;
    started_ = completed_ = false;
}

}  // namespace pb
