// App-wide static helpers: weak event listeners, batch life-cycle calls, app-storage files, text
// filtering, random numbers and angles, bitmap capture, one-shot sounds and page screenshots.
#pragma once
#include <array>
#include <memory>
#include <string>
#include <vector>

#include "platform/Bitmap.h"
#include "platform/DisplayObject.h"
#include "platform/DisplayObjectContainer.h"
#include "platform/EventDispatcher.h"
#include "platform/Filter.h"
#include "platform/Geometry.h"
#include "platform/LoaderQueue.h"
#include "platform/Tween.h"

class Utils {
public:
    Utils() = delete;

    /// The characters filterString removes (UTF-8): " ' , . ! ? - CR LF ¡ ¿ :
    static const std::array<std::string, 12> filterChars;

    // --- Event listeners -------------------------------------------------------------------

    /// Registers `fn` on `target` for `type` in the target and bubbling phases under the identity
    /// `key` (see pb::listenerKey). Higher priorities run first, equal ones in registration order;
    /// a second registration with the same key and type is ignored. The listener is held weakly
    /// through `owner`: once the owner is gone it is skipped and dropped, so the registration
    /// never keeps its owner alive. Without an owner the caller removes it before it goes away.
    /// A null target does nothing.
    static void addHandler(pb::EventDispatcher* target, const std::string& type, const void* key,
                           pb::EventDispatcher::Listener fn, int priority = 0, std::weak_ptr<void> owner = {});
    /// Removes the non-capture listener `key` for `type`; nothing for a null target or a listener
    /// that was never added.
    static void removeHandler(pb::EventDispatcher* target, const std::string& type, const void* key);

    // --- Batch life-cycle calls --------------------------------------------------------------
    // Over a vector of pointer-like entries with Start/Stop/Pause/Resume/Reset/Destroy (a page's
    // `controls`). Each walks from the last entry to the first; the length is read once, so an
    // entry appended during the walk is not visited. Null vectors and null entries are skipped.

    template <class Vec> static void startControls(Vec* controls) { each(controls, [](auto& c) { c->Start(); }); }
    template <class Vec> static void stopControls(Vec* controls) { each(controls, [](auto& c) { c->Stop(); }); }
    template <class Vec> static void pauseControls(Vec* controls) { each(controls, [](auto& c) { c->Pause(); }); }
    template <class Vec> static void resumeControls(Vec* controls) { each(controls, [](auto& c) { c->Resume(); }); }
    template <class Vec> static void resetControls(Vec* controls) { each(controls, [](auto& c) { c->Reset(); }); }
    /// Destroy on each entry (last first), setting its slot to null; the vector is then emptied.
    template <class Vec>
    static void destroyControls(Vec* controls) {
        if (!controls) return;
        for (size_t i = controls->size(); i-- > 0;) {
            if (i >= controls->size() || !(*controls)[i]) continue;
            auto held = (*controls)[i];  // Destroy may change the vector
            held->Destroy();
            if (i < controls->size()) (*controls)[i] = nullptr;
        }
        controls->clear();
    }

    // --- Files in app storage ("/"-separated paths relative to app storage) ------------------

    /// Writes `data` as UTF-8 (no byte-order mark), creating missing folders. The text goes to a
    /// temporary file that is flushed and renamed over the old one, so a failed save keeps the
    /// old file whole. A failure is logged as "Failed to save file '<fileName>'. " + reason.
    static bool saveStringFile(const std::string& data, const std::string& fileName);
    /// saveStringFile without waiting for the disk: the path is checked now (false, logged as
    /// above, when it cannot be used) and the text written on pb::BackgroundWriter::shared()'s
    /// thread, after the saves queued before it; a save of the same file still waiting is
    /// dropped for this one. True means queued: a failed write is logged with the same line on
    /// the frame thread and makes the writer's next flush() false.
    static bool queueStringFile(const std::string& data, const std::string& fileName);
    /// The same for bytes, written unchanged.
    static bool saveBinaryFile(const std::vector<uint8_t>& data, const std::string& fileName);
    /// The whole file as text; "" when it cannot be read (a missing file included), logged as
    /// "Failed to load file '<fileName>'. " + reason.
    static std::string loadStringFile(const std::string& fileName);
    /// Deletes a file; every failure (no such file, a folder, a path outside app storage) is
    /// ignored silently.
    static void deleteFile(const std::string& fileName);
    /// Whether a file or folder exists at the path in app storage.
    static bool fileExists(const std::string& path);

    // --- Text ------------------------------------------------------------------------------

    /// `text` without any of the twelve filterChars; everything else stays in order and case.
    static std::string filterString(const std::string& text);
    /// Upper and lower case of UTF-8 text, letter by letter whatever the script ("¿qué?" gives
    /// "¿QUÉ?", "straße" gives "STRASSE"); invalid bytes become U+FFFD first. Word-sound names
    /// and their file names are compared in these forms.
    static std::string upperCase(const std::string& utf8);
    static std::string lowerCase(const std::string& utf8);
    /// The decimal text of `value` with "0" put in front until it is `width` characters long.
    static std::string zeroPad(int value, int width);

    // --- Numbers and angles ------------------------------------------------------------------

    /// Below `min` becomes `min`, then above `max` becomes `max` (so min > max gives max).
    static double Clamp(double value, double min, double max);
    /// min + trunc(r * (max - min + 1)) for r uniform in [0, 1); every integer of [min, max]
    /// equally likely when max >= min.
    static int getRandomInt(int min, int max);
    /// r * (max - min) + min, uniform in [min, max).
    static double getRandomNumber(double min, double max);
    /// Euclidean distance.
    static double getDistance(const pb::Point& a, const pb::Point& b);
    /// Direction from a to b in degrees from the positive x axis towards positive y (clockwise
    /// on screen), in [0, 360).
    static double pointAngle(const pb::Point& a, const pb::Point& b);
    /// fixAngle(degrees) in radians.
    static double toRadians(double degrees);
    /// One correction each way: above 360 loses 360, then below 0 gains 360 (725 gives 365).
    static double fixAngle(double degrees);

    // --- Display tree and bitmaps --------------------------------------------------------------

    /// The part `rect` (in the object's own coordinates) of the object's content scaled by
    /// `scale`, as a new unsmoothed bitmap whose top-left is the rectangle's corner. The object
    /// is left without a crop rectangle.
    static std::shared_ptr<pb::Bitmap> createCroppedBitmap(const pb::DisplayObjectPtr& object, const pb::Rect& rect,
                                                           double scale = 1);
    /// Bakes the object's picture with `filters` (which become its filter list) into a bitmap
    /// that takes the object's place, index, name and alpha in its parent; the object itself is
    /// not destroyed. Null (logged) for an object of zero width or height, which stays in place.
    static std::shared_ptr<pb::Bitmap> replaceDisplayObjectWithBitmap(
        const pb::DisplayObjectPtr& object, double scale = 1, bool smoothing = false,
        std::vector<std::shared_ptr<pb::Filter>> filters = {});
    /// Removes every child of the container (first child first) without destroying them.
    static void ClearContainer(pb::DisplayObjectContainer* container);
    /// Pauses the tween and clears its completion so it never reports; null is ignored.
    static void killTween(const std::shared_ptr<pb::Tween>& tween);

    // --- Sounds ------------------------------------------------------------------------------

    /// Loads the MP3 at `path` (see locate) and plays it once at `volume`, fixed at the call (no
    /// volume bus follows it); there is no handle to stop it. A file that fails to load plays
    /// nothing.
    static void playSound(const std::string& path, double volume);

    // --- Screenshot --------------------------------------------------------------------------

    /// Writes `<className>_JAB.png` (the object's `rect` over opaque white, rect-sized) and the
    /// 121 x 93 thumbnail `<className>.png` (a centred strip 1.3 times as wide as high, scaled,
    /// on black) into app storage, and logs "Screenshot taken!".
    static void TakeScreenShot(const pb::DisplayObjectPtr& object, const pb::Rect& rect, const std::string& className);

private:
    template <class Vec, class Fn>
    static void each(Vec* controls, Fn fn) {
        if (!controls) return;
        const size_t n = controls->size();
        for (size_t i = n; i-- > 0;) {
            if (i >= controls->size()) continue;  // the vector shrank during the walk
            auto entry = (*controls)[i];  // a copy: the call may change the vector
            if (entry) fn(entry);
        }
    }
};
