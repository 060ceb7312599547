// A queue of named loads (pictures, XML, text, bytes, sounds) from the app folder, app storage or the web, completing once.
#pragma once
#include <pugixml.hpp>

#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/AssetLocation.h"
#include "platform/BitmapData.h"
#include "platform/LifeToken.h"

namespace pb {

class Sound;
class UrlLoader;

/// Frame-thread only. Nothing is called back inside start(): local files are read and decoded on
/// the shared WorkerPool (sounds for the audio device, which start() opens) and each result is
/// handed back through FrameQueue; local items complete from FrameQueue::drain() in the
/// order they were added, each exactly once, a few milliseconds of completions per drain at most.
/// Web items are downloaded as WebClient::poll() runs and decoded on the workers as well; they
/// complete on the frame thread in the order their downloads ended (or failed). The queue completes exactly once per start(), after
/// every item has loaded or failed; an empty queue completes at the next drain. Items are fixed
/// once started: add() after start() is refused. Callbacks may dispose or destroy the queue.
class LoaderQueue {
public:
    enum class Kind { Image, Xml, Text, Binary, Sound };
    /// Where a path is looked up: relative to the application folder, to app storage, or an
    /// http/https address (the roots of AssetLocation).
    using Source = AssetLocation::Root;
    enum class State { Waiting, Loaded, Failed };

    struct Item {
        std::string name, path;
        Source source = Source::App;
        Kind kind = Kind::Binary;
        State state = State::Waiting;
        std::string error;  ///< why it failed
        uint64_t bytesLoaded = 0, bytesTotal = 0;
        // The result, by kind; empty for a failed item.
        BitmapDataPtr bitmap;
        std::shared_ptr<pugi::xml_document> xml;
        std::string text;
        std::vector<uint8_t> bytes;
        std::shared_ptr<pb::Sound> sound;
        /// Called when this item has loaded / has failed.
        std::function<void(const Item&)> onComplete, onFail;
    };

    struct Progress {
        int itemsDone = 0, itemsTotal = 0;
        /// Bytes of the items so far; a size counts once it is known (files when read, web items as announced).
        uint64_t bytesLoaded = 0, bytesTotal = 0;
    };

    /// The app-wide XML reading: comments, processing instructions and whitespace-only text are dropped.
    static constexpr unsigned xmlParseOptions =
        pugi::parse_default & ~pugi::parse_comments & ~pugi::parse_pi & ~pugi::parse_ws_pcdata;

    LoaderQueue();
    /// Stops what is still loading; no callback is called afterwards. Loaded data held elsewhere stays valid.
    ~LoaderQueue();
    LoaderQueue(const LoaderQueue&) = delete;
    LoaderQueue& operator=(const LoaderQueue&) = delete;

    /// Adds an item; null (with a log line) once the queue has started. A later item of the same name
    /// hides an earlier one in the lookups.
    Item* add(const std::string& name, Source source, const std::string& path, Kind kind);
    Item* add(const std::string& name, const AssetLocation& location, Kind kind) {
        return add(name, location.root, location.path, kind);
    }
    /// Starts every item; a second call is ignored with a log line.
    void start();

    /// Called after each item finishes and as web items receive data.
    std::function<void(const Progress&)> onProgress;
    /// Called once when every item has loaded or failed.
    std::function<void()> onComplete;
    /// When set, a failed item is not traced: the owner reports it in its own words.
    bool quietFailures = false;

    Progress progress() const;
    bool started() const { return started_; }
    bool complete() const { return completed_; }
    /// The last item added under `name`, or null.
    const Item* item(const std::string& name) const;
    size_t size() const { return slots_.size(); }

    // Results by item name; null for an item that failed, is still loading or was never added.
    BitmapDataPtr getBitmap(const std::string& name) const;
    std::shared_ptr<pugi::xml_document> getXml(const std::string& name) const;
    const std::string* getText(const std::string& name) const;
    const std::vector<uint8_t>* getBytes(const std::string& name) const;
    std::shared_ptr<pb::Sound> getSound(const std::string& name) const;

    /// Lets go of the picture loaded under `name` without disposing it: whoever still holds it
    /// keeps valid pixels, which are freed when the last holder lets go; the lookups then find none.
    void releasePicture(const std::string& name);

    /// Stops loading, disposes the pixels of every loaded picture and empties the queue (no
    /// callbacks follow). The queue can then be filled and started again.
    void dispose();

private:
    struct Slot;
    struct Result;
    void step();
    void postStep();
    void finish(size_t index, bool ok);
    void finishWeb(size_t index, const std::vector<uint8_t>& bytes);
    // Any thread: the bytes made into the kind's result (a sound only while the device is open).
    static void decode(Kind kind, std::vector<uint8_t>&& bytes, Result& out);
    // Frame thread: completes the downloaded items whose results are in, in the order their downloads ended.
    void completeWeb();
    // Frame thread: the result moved into the item (a sound left undecoded decoded now); false when it failed.
    static bool take(Item& item, Result& result);
    const Item* loaded(const std::string& name) const;

    std::vector<std::unique_ptr<Slot>> slots_;
    size_t nextLocal_ = 0;  // next slot to complete among the local ones
    std::deque<size_t> webArrived_;  // web slots whose downloads ended, oldest first, not yet completed
    int done_ = 0;
    bool started_ = false, completed_ = false;
    // Renewed by dispose(); posted work and web callbacks of an older run find theirs expired.
    pb::LifeToken alive_;
};

}  // namespace pb
