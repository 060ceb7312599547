// Static helpers shared by every part of the app.
#include "kit/Utils.h"

#include <cairo.h>
#include <glib.h>

#include <cmath>
#include <list>

#include "core/App.h"
#include "kit/clsSupport.h"
#include "platform/BackgroundWriter.h"
#include "platform/BitmapData.h"
#include "platform/Files.h"
#include "platform/Sound.h"
#include "platform/SoundChannel.h"

using pb::Files;

// Gathers stateless helpers for listeners, storage files, text, numbers, bitmaps and sounds; the
// one thing kept between calls is the list of sounds still loading. The save functions check the
// path through saveProblem and log a failure by file name, and text and screenshots saved at once
// both end in saveBinaryFile. Queued text goes to the background writer instead. The angle helpers
// share fixAngle, and the case helpers share mapCase.
const std::array<std::string, 12> Utils::filterChars = {
    "\"", "'", ",", ".", "!", "?", "-", "\r", "\n", "\xC2\xA1" /* ¡ */, "\xC2\xBF" /* ¿ */, ":"};

// --- Event listeners ---------------------------------------------------------------------------

void Utils::addHandler(pb::EventDispatcher* target, const std::string& type, const void* key,
                       pb::EventDispatcher::Listener fn, int priority, std::weak_ptr<void> owner) {
    // A null target is ignored, so callers can pass an object that may not exist. The key has to
    // be kept, since removeHandler finds the listener by type and key.
    if (!target) return;
    target->addEventListener(type, std::move(fn), key, false, priority, std::move(owner));
}

void Utils::removeHandler(pb::EventDispatcher* target, const std::string& type, const void* key) {
    if (!target || !target->hasEventListener(type)) return;
    target->removeEventListener(type, key, false);
}

// --- Files -------------------------------------------------------------------------------------

namespace {
// Why a storage path cannot be used, or empty when it can.
std::string pathProblem(const std::string& fileName) {
    // Every save and load by name passes this test first, so a name that does not resolve inside
    // storage never reaches the read or write call.
    if (!Files::resolve(Files::Root::Storage, fileName)) return "The path is not inside app storage.";
    return {};
}
// The same for a file to be saved: a folder of that name cannot be replaced.
std::string saveProblem(const std::string& fileName) {
    std::string problem = pathProblem(fileName);
    // The folder test runs only for a path that resolved, which keeps the first problem found as
    // the one reported.
    if (problem.empty() && Files::isFolder(Files::Root::Storage, fileName)) problem = "A folder has that name.";
    return problem;
}
constexpr const char* kNotWritten = "The file could not be written; the previous file is kept.";
void logSaveFailure(const std::string& fileName, const std::string& problem) {
    App::Log("Failed to save file '" + fileName + "'. " + problem);
}
}  // namespace

bool Utils::saveStringFile(const std::string& data, const std::string& fileName) {
    // The bytes go out unchanged: no encoding step, no added line end, and zero bytes inside the
    // string are kept.
    return saveBinaryFile(std::vector<uint8_t>(data.begin(), data.end()), fileName);
}

// True means the text was queued, not that it is on disk. A write that fails later is only logged,
// so a caller that must know the outcome uses saveStringFile.
bool Utils::queueStringFile(const std::string& data, const std::string& fileName) {
    if (std::string problem = saveProblem(fileName); !problem.empty()) {
        logSaveFailure(fileName, problem);
        return false;
    }
    // The path is fixed now: the file goes to the storage folder of the moment it was saved.
    const std::string path = *Files::resolve(Files::Root::Storage, fileName);
    // The job holds its own copies of path and text, so the caller may change or drop its strings
    // at once. The path is also the key given to the writer.
    pb::BackgroundWriter::shared().queue(
        path, [path, data] { return Files::writeFileAtomic(path, reinterpret_cast<const uint8_t*>(data.data()), data.size()); },
        [fileName] { logSaveFailure(fileName, kNotWritten); });
    return true;
}

bool Utils::saveBinaryFile(const std::vector<uint8_t>& data, const std::string& fileName) {
    std::string problem = saveProblem(fileName);
    if (problem.empty() && Files::writeBytes(fileName, data)) return true;
    // Reached with an empty problem only when the path was fine but the write itself failed.
    if (problem.empty()) problem = kNotWritten;
    logSaveFailure(fileName, problem);
    return false;
}

// A failed load and an empty file both return an empty string; only the log tells them apart, so a
// caller that cares asks fileExists first.
std::string Utils::loadStringFile(const std::string& fileName) {
    std::string problem = pathProblem(fileName);
    if (problem.empty()) {
        if (auto text = Files::readText(Files::Root::Storage, fileName)) return *text;
        // The existence test comes after the failed read and serves only to choose the logged
        // reason.
        problem = Files::exists(Files::Root::Storage, fileName) ? "The file could not be read."
                                                                : "The file does not exist.";
    }
    App::Log("Failed to load file '" + fileName + "'. " + problem);
    return {};
}

// Reports nothing: a name outside storage, a folder and a missing file all leave storage as it
// was, without a log line.
void Utils::deleteFile(const std::string& fileName) {
    // Files::remove would take a folder with its contents; a file delete leaves folders alone.
    if (!Files::resolve(Files::Root::Storage, fileName) || Files::isFolder(Files::Root::Storage, fileName)) return;
    if (Files::exists(Files::Root::Storage, fileName)) Files::remove(fileName);
}

bool Utils::fileExists(const std::string& path) { return Files::exists(Files::Root::Storage, path); }

// --- Text --------------------------------------------------------------------------------------

std::string Utils::filterString(const std::string& text) {
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size();) {
        size_t skip = 0;
        // The first entry that matches at this byte is skipped whole, so a two-byte mark such as ¿
        // leaves no half character behind. compare() stops at the end of the text, so a cut-off
        // mark there simply does not match. "Hi, Bob!" becomes "Hi Bob"; spaces stay.
        for (const auto& f : filterChars)
            if (text.compare(i, f.size(), f) == 0) {
                skip = f.size();
                break;
            }
        if (skip) {
            i += skip;
        } else {
            out += text[i++];
        }
    }
    return out;
}

namespace {
template <class Map>
std::string mapCase(const std::string& text, Map map) {
    // GLib's case functions expect valid UTF-8, so bad bytes are replaced first. Both returned
    // strings belong to this function and are freed once the result is copied.
    gchar* valid = g_utf8_make_valid(text.data(), gssize(text.size()));
    gchar* mapped = map(valid, -1);
    std::string out = mapped ? mapped : "";
    g_free(mapped);
    g_free(valid);
    return out;
}
}  // namespace

// The result can be longer than the input: "straße" becomes "STRASSE". Do not carry byte positions
// over from one to the other.
std::string Utils::upperCase(const std::string& utf8) { return mapCase(utf8, g_utf8_strup); }

std::string Utils::lowerCase(const std::string& utf8) { return mapCase(utf8, g_utf8_strdown); }

std::string Utils::zeroPad(int value, int width) {
    std::string s = std::to_string(value);
    // 7 at width 2 gives "07", and 123 at width 2 stays "123". The width > 0 test must come first,
    // because a negative width cast to size_t would turn into a huge count.
    if (width > 0 && s.size() < size_t(width)) s.insert(0, size_t(width) - s.size(), '0');
    return s;
}

// --- Numbers and angles ------------------------------------------------------------------------

double Utils::Clamp(double value, double min, double max) {
    // With min above max the second test has the last word, so the result is max. NaN fails both
    // tests and is returned as it is.
    if (value < min) value = min;
    if (value > max) value = max;
    return value;
}

int Utils::getRandomInt(int min, int max) {
    // Computed in double because the span can exceed an int. Both ends count: for 1 to 6 the span
    // is 6, and a draw of 0.99 gives 5.94, cut to 5, plus 1, which is 6.
    double span = double(max) - double(min) + 1;
    double v = std::trunc(clsSupport::random() * span) + double(min);
    // 32-bit integers wrap, as the rest of the app's integer arithmetic does.
    return static_cast<int32_t>(static_cast<uint32_t>(static_cast<int64_t>(v)));
}

// Maps a draw linearly onto the range: 0.25 between 10 and 20 gives 12.5.
double Utils::getRandomNumber(double min, double max) { return clsSupport::random() * (max - min) + min; }

double Utils::getDistance(const pb::Point& a, const pb::Point& b) { return std::hypot(b.x - a.x, b.y - a.y); }

double Utils::pointAngle(const pb::Point& a, const pb::Point& b) {
    // atan2 answers from -180 to 180 degrees, and fixAngle lifts the negative half: from (0,0) to
    // (0,-5) is -90, returned as 270. Two equal points give 0.
    return fixAngle(std::atan2(b.y - a.y, b.x - a.x) * 180.0 / M_PI);
}

double Utils::toRadians(double degrees) { return fixAngle(degrees) * M_PI / 180.0; }

// Shifts by one turn at most, so inputs from -360 to 720 land in 0 to 360: -90 gives 270 and 450
// gives 90. Exactly 360 stays 360 and is not turned into 0.
double Utils::fixAngle(double degrees) {
    if (degrees > 360) degrees -= 360;
    if (degrees < 0) degrees += 360;
    return degrees;
}

// --- Display tree and bitmaps ------------------------------------------------------------------

std::shared_ptr<pb::Bitmap> Utils::createCroppedBitmap(const pb::DisplayObjectPtr& object, const pb::Rect& rect,
                                                       double scale) {
    if (!object) return nullptr;
    // The crop is set on the object itself while it is measured and drawn, and the object has no
    // scroll rect when the method returns.
    object->setScrollRect(rect);
    const int w = int(std::trunc(object->width() * scale));
    const int h = int(std::trunc(object->height() * scale));
    auto data = pb::BitmapData::create(std::max(w, 0), std::max(h, 0), true, 0);
    data->draw(*object, pb::Matrix{scale, 0, 0, scale, 0, 0}, nullptr, nullptr, false);
    object->setScrollRect(std::nullopt);
    return pb::Bitmap::create(data, false);
}

std::shared_ptr<pb::Bitmap> Utils::replaceDisplayObjectWithBitmap(const pb::DisplayObjectPtr& object, double scale,
                                                                  bool smoothing,
                                                                  std::vector<std::shared_ptr<pb::Filter>> filters) {
    if (!object) return nullptr;
    // Bounds in the object's own coordinates; x and y are not 0 when its content does not begin at
    // its origin, which the draw matrix and the bitmap's position both account for.
    const pb::Rect b = object->getBounds(object.get());
    if (b.width <= 0 || b.height <= 0) {
        App::Log("Utils.replaceDisplayObjectWithBitmap(): '" + object->name() +
                 "' has no size; it is left in place.");
        return nullptr;
    }
    // Set before drawing so that the picture includes the filters; the object keeps them
    // afterwards.
    object->setFilters(filters);
    // Room for what the filters add, grown filter by filter as the list applies them.
    double fw = b.width, fh = b.height;
    for (const auto& f : filters) {
        if (!f) continue;
        pb::Rect r = f->coverRect({0, 0, fw, fh});
        fw = r.width;
        fh = r.height;
    }
    auto data = pb::BitmapData::create(int(std::trunc(fw * scale)), int(std::trunc(fh * scale)), true, 0);
    // The shift brings the content's top left corner to pixel 0,0: with b.x -20 and scale 2
    // everything moves 40 to the right.
    data->draw(*object, pb::Matrix{scale, 0, 0, scale, -b.x * scale, -b.y * scale}, nullptr, nullptr, smoothing);

    auto bitmap = pb::Bitmap::create(data, smoothing);
    // The object's position is scaled along with its content: x 100, b.x -20 and scale 2 put the
    // bitmap at 160.
    bitmap->setX(object->x() * scale + b.x * scale);
    bitmap->setY(object->y() * scale + b.y * scale);
    bitmap->setName(object->name());
    bitmap->setAlpha(object->alpha());
    if (auto* parent = object->parent()) {
        // The index is read before the removal, so the bitmap takes the same place in the drawing
        // order. An object without a parent is only drawn, and the caller places the bitmap.
        int index = parent->getChildIndex(object.get());
        parent->removeChild(object.get());
        parent->addChildAt(bitmap, index);
    }
    return bitmap;
}

// Takes the first child until none is left; the rest move down after each removal, so a walk with
// a rising index would skip some.
void Utils::ClearContainer(pb::DisplayObjectContainer* container) {
    if (!container) return;
    while (container->numChildren() > 0) container->removeChildAt(0);
}

// Pauses the tween instead of calling its kill(), and empties the complete callback so that
// nothing is called should it be resumed and finish.
void Utils::killTween(const std::shared_ptr<pb::Tween>& tween) {
    if (!tween) return;
    tween->pause();
    tween->setOnComplete({});
}

// --- Sounds ------------------------------------------------------------------------------------

namespace {
// Loads of one-shot sounds still under way; each goes once its sound has started.
std::list<std::unique_ptr<pb::LoaderQueue>>& pendingSounds() {
    // A list, because each load's callback keeps an iterator to its own entry, which must stay
    // valid while other sounds come and go.
    static std::list<std::unique_ptr<pb::LoaderQueue>> loads;
    return loads;
}
}  // namespace

void Utils::playSound(const std::string& path, double volume) {
    auto& loads = pendingSounds();
    loads.push_back(std::make_unique<pb::LoaderQueue>());
    auto it = std::prev(loads.end());
    pb::LoaderQueue* queue = it->get();
    const pb::AssetLocation where = pb::AssetLocation::parse(path);
    queue->add("sound", where, pb::LoaderQueue::Kind::Sound);
    // Set before start() so that completion finds it in place. If there is no sound to play, the
    // entry still goes. The erase comes last because it destroys the queue, and with it this
    // callback.
    queue->onComplete = [it, queue, volume] {
        if (auto sound = queue->getSound("sound")) sound->play(0, 0, volume);  // plays on when dropped
        pendingSounds().erase(it);
    };
    queue->start();
}

// --- Screenshot --------------------------------------------------------------------------------

namespace {
std::vector<uint8_t> encodePng(const pb::BitmapData& picture) {
    std::vector<uint8_t> bytes;
    if (!picture.surface()) return bytes;
    // Cairo hands over the PNG in pieces through a plain C callback. The lambda can therefore
    // capture nothing and reaches the vector through the closure pointer, appending each piece.
    cairo_surface_write_to_png_stream(
        picture.surface(),
        [](void* closure, const unsigned char* data, unsigned int length) {
            auto* out = static_cast<std::vector<uint8_t>*>(closure);
            out->insert(out->end(), data, data + length);
            return CAIRO_STATUS_SUCCESS;
        },
        &bytes);
    return bytes;
}
}  // namespace

void Utils::TakeScreenShot(const pb::DisplayObjectPtr& object, const pb::Rect& rect, const std::string& className) {
    if (!object) return;
    // Fractions are cut off, so a rect less than one pixel wide or high ends the method on the
    // next line.
    const int w = int(rect.width), h = int(rect.height);
    if (w <= 0 || h <= 0) return;
    // Opaque white, so transparent areas of the object come out white in the picture.
    auto full = pb::BitmapData::create(w, h, true, 0xFFFFFFFF);
    // Kept so that the object gets back whatever crop it had before the shot.
    auto crop = object->scrollRect();
    object->setScrollRect(rect);
    full->draw(*object, {}, nullptr, nullptr, false);
    object->setScrollRect(crop);
    saveBinaryFile(encodePng(*full), className + "_JAB.png");

    // A centred strip 1.3 times as wide as high, scaled to 93 pixels high.
    const double s = 93.0 / rect.height;
    // For 800 x 600 the strip is 780 wide and starts at 10; s is 0.155, which makes it 120.9
    // pixels wide, hence the 121 below.
    const double stripWidth = rect.height * 1.3;
    const double stripLeft = (rect.width - stripWidth) / 2;
    auto thumb = pb::BitmapData::create(121, 93, false, 0xFF000000);
    const pb::Rect clip{0, 0, stripWidth * s, 93};
    // When the picture is narrower than the strip, stripLeft is negative, the picture is shifted
    // right and black shows at both sides: 600 x 600 gives -90, a shift of 13.95 pixels.
    thumb->draw(*full, pb::Matrix{s, 0, 0, s, -stripLeft * s, 0}, nullptr, &clip, true);
    saveBinaryFile(encodePng(*thumb), className + ".png");
    App::Log("Screenshot taken!");
}
