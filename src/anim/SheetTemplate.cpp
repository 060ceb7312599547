// XML rectangle sheets: reading the rectangle list and cutting pictures out of the strip.
#include "anim/SheetTemplate.h"

#include <pugixml.hpp>

#include <cmath>
#include <cstdlib>

#include "core/App.h"
#include "kit/Align.h"
#include "platform/AssetLocation.h"
#include "platform/Bitmap.h"
#include "platform/Limits.h"
#include "platform/Log.h"
#include "platform/XmlNesting.h"

namespace {
// Cuts pictures out of one strip by rectangles read from an XML list. The constructor starts the
// list loading in its own queue and hands the strip to the page's picture list, so either may come
// in first: Sheet_Positions tells whether the list is in, the children of The_Sheet whether the
// strip is. When place finds one of them absent it sets placePending_, and xmlLoaded then tries
// again. Get_Sprite and Loader_Pass_Sprite both go through cut, which copies pixels from a
// snapshot of the strip made at first use.
constexpr size_t kMaxRectangles = 9000;

// A whole number of pixels, truncated toward zero; false for text that is no number.
bool readValue(const char* text, int& out) {
    char* end = nullptr;
    const double v = std::strtod(text, &end);
    while (end && *end == ' ') ++end;
    // Trailing text is refused, so "12px" fails while "12.9" gives 12. The 1e9 bound keeps the
    // conversion below within the range of int.
    if (end == text || !end || *end != '\0' || !std::isfinite(v) || std::fabs(v) > 1e9) return false;
    out = int(std::trunc(v));
    return true;
}
}  // namespace

SheetTemplate::SheetTemplate(std::vector<ExternalImage>& assets, std::string folder, std::string path,
                             std::string name, std::shared_ptr<pb::DisplayObjectContainer> container, bool centered,
                             std::vector<std::function<void()>>* callbacks)
    : File_Directory(std::move(folder)), File_Path(std::move(path)), File_Name(std::move(name)),
      Return_Centered(centered), The_Sheet(pb::Sprite::create()), TempContainer(std::move(container)) {
    queue = std::make_shared<pb::LoaderQueue>();
    const pb::AssetLocation where = pb::AssetLocation::parse(File_Directory + File_Path + File_Name + ".xml");
    if (auto* item = queue->add(File_Name, where, pb::LoaderQueue::Kind::Text)) {
        // The queue's callbacks capture a raw this, so each checks the life token before touching
        // the sheet, which may be gone by then.
        auto alive = alive_.watch();
        item->onComplete = [this, alive](const pb::LoaderQueue::Item& done) {
            if (alive.lock()) xmlLoaded(done.text);
        };
        item->onFail = [this, alive, path = where.path](const pb::LoaderQueue::Item&) {
            if (!alive.lock()) return;
            App::Log("SheetTemplate '" + File_Name + "': its rectangle list '" + path + "' could not be loaded.");
            // An empty list, unlike no list, means that loading is over: Get_Sprite then logs "0
            // read" instead of "list not read yet".
            Sheet_Positions.emplace();
        };
    }
    queue->start();
    // The page loads the strip into The_Sheet, and pictureIn recognises its arrival by the holder
    // having a child.
    assets.emplace_back(File_Path + File_Name + ".png", The_Sheet, Align::UPPER_LEFT);
    if (callbacks) {
        pb::trace("Loaded");
        auto alive = alive_.watch();
        // This entry is what first runs place; xmlLoaded only repeats it when it had to wait for
        // the list.
        callbacks->push_back([this, alive] {
            if (alive.lock()) place();
        });
    }
}

SheetTemplate::~SheetTemplate() = default;

std::vector<SheetTemplate::Rectangle> SheetTemplate::readRectangles(const std::string& xmlText, std::string& problem) {
    std::vector<Rectangle> out;
    problem.clear();
    pugi::xml_document doc;
    const auto parsed = doc.load_string(xmlText.c_str(), pb::LoaderQueue::xmlParseOptions);
    if (!parsed) {
        problem = std::string("the rectangle list is not well-formed XML (") + parsed.description() + ")";
        return out;
    }
    if (pb::xmlNestingDepth(doc) > pb::kMaxNestingDepth) {
        problem = "the rectangle list nests deeper than " + std::to_string(pb::kMaxNestingDepth) + " levels";
        return out;
    }
    static const char* const kNames[4] = {"x", "y", "width", "height"};
    // Elements count at any depth and under any name; only the four attributes decide.
    for (const pugi::xpath_node& found : doc.select_nodes("//*")) {
        const pugi::xml_node node = found.node();
        Rectangle r{};
        int present = 0;
        bool numbers = true;
        for (int k = 0; k < 4; ++k) {
            pugi::xml_attribute a = node.attribute(kNames[k]);
            if (!a) continue;
            ++present;
            if (!readValue(a.value(), r[k])) numbers = false;
        }
        if (present == 0) continue;
        // Rectangles are numbered by those accepted so far, so the number in a message is the
        // index Get_Sprite would use.
        const std::string where = "rectangle " + std::to_string(out.size()) + " (<" + node.name() + ">)";
        if (present < 4) {
            problem = where + " lacks one of x, y, width and height";
            return {};
        }
        if (!numbers) {
            problem = where + " has a value that is no number";
            return {};
        }
        // The test sees truncated values, so "-0.5" has already become 0 and passes, while "-1"
        // rejects the whole list.
        if (r[0] < 0 || r[1] < 0 || r[2] < 0 || r[3] < 0) {
            problem = where + " has a negative value";
            return {};
        }
        // Here a problem comes with a usable list: the first 9000 rectangles are kept and
        // xmlLoaded stores them. Exactly 9000 give no message, as the test is reached only by a
        // further valid one.
        if (out.size() == kMaxRectangles) {
            problem = "more than 9000 rectangles; the rest are left out";
            break;
        }
        out.push_back(r);
    }
    return out;
}

void SheetTemplate::xmlLoaded(const std::string& xmlText) {
    std::string problem;
    Sheet_Positions = readRectangles(xmlText, problem);
    if (!problem.empty()) App::Log("SheetTemplate '" + File_Name + "': " + problem + ".");
    if (placePending_) place();
}

bool SheetTemplate::pictureIn() const { return The_Sheet && The_Sheet->numChildren() > 0; }

void SheetTemplate::place() {
    if (!TempContainer) return;
    if (!Sheet_Positions || !pictureIn()) {
        // The page's pictures came in before the rectangle list: place when it arrives.
        placePending_ = true;
        return;
    }
    placePending_ = false;
    pb::trace("Fired");
    auto first = Get_Sprite(0);
    // Get_Sprite returns a childless sprite when it could not cut, so a child proves there is a
    // picture to show.
    if (first->numChildren() > 0) TempContainer->addChild(first);  // a bad sheet places nothing
}

bool SheetTemplate::makeSheetData() {
    // The snapshot is made once; later changes to The_Sheet do not reach the cut-outs.
    if (The_SheetData) return true;
    if (!pictureIn()) return false;
    const pb::Rect bounds = The_Sheet->getBounds(The_Sheet.get());
    // Right and bottom edges, not width and height, keep rectangle coordinates counted from the
    // holder's origin: a picture 100 wide placed at x 10 needs a snapshot 110 wide.
    const int w = int(std::ceil(bounds.right())), h = int(std::ceil(bounds.bottom()));
    if (w < 1 || h < 1) return false;
    The_SheetData = pb::BitmapData::create(w, h, true, 0x00000000);
    The_SheetData->draw(*The_Sheet);
    return true;
}

std::shared_ptr<pb::Sprite> SheetTemplate::cut(const pb::Rect& r, const std::string& what, bool mayReachOut) {
    auto sprite = pb::Sprite::create();
    if (!makeSheetData()) {
        App::Log("SheetTemplate '" + File_Name + "': " + what + " asked for before its picture has loaded.");
        return sprite;
    }
    // A rectangle without area gives an empty sprite and no log entry.
    if (r.width < 1 || r.height < 1) return sprite;
    // Touching the edge is allowed: x 90 with width 10 fits a picture 100 wide, x 91 does not.
    if (!mayReachOut && (r.right() > The_SheetData->width() || r.bottom() > The_SheetData->height())) {
        App::Log("SheetTemplate '" + File_Name + "': " + what + " reaches outside its " +
                 std::to_string(The_SheetData->width()) + " x " + std::to_string(The_SheetData->height()) +
                 " picture; an empty sprite is returned.");
        return sprite;
    }
    auto pixels = pb::BitmapData::create(int(r.width), int(r.height), true, 0x00000000);
    // Copying gives the sprite pixels of its own, so it outlasts the snapshot that Destroy
    // disposes of.
    pixels->copyPixels(*The_SheetData, r, {0, 0});
    auto bitmap = pb::Bitmap::create(pixels);
    if (Return_Centered) {
        // Half the size to the left and up puts the centre on the origin: 50 x 30 goes to (-25,
        // -15).
        bitmap->setX(-r.width / 2.0);
        bitmap->setY(-r.height / 2.0);
    }
    sprite->addChild(bitmap);
    return sprite;
}

std::shared_ptr<pb::Sprite> SheetTemplate::Get_Sprite(int i) {
    if (i < 0 || i >= Frame_Count()) {
        App::Log("SheetTemplate '" + File_Name + "': no picture " + std::to_string(i) + " (" +
                 (Sheet_Positions ? std::to_string(Frame_Count()) + " read" : std::string("list not read yet")) +
                 "); an empty sprite is returned.");
        return pb::Sprite::create();
    }
    const Rectangle& q = (*Sheet_Positions)[size_t(i)];
    return cut({double(q[0]), double(q[1]), double(q[2]), double(q[3])}, "picture " + std::to_string(i));
}

std::shared_ptr<pb::Sprite> SheetTemplate::Loader_Pass_Sprite(int) {
    // The index is ignored and the list is not consulted, so this needs only the strip to be
    // loaded.
    return cut({0, 0, 320, 320}, "the 320 x 320 corner", true);
}

// Afterwards Frame_Count is 0 and no snapshot can be made, so later requests are logged and get
// empty sprites, and place returns at once for lack of a container.
void SheetTemplate::Destroy() {
    if (The_SheetData) The_SheetData->dispose();
    The_SheetData.reset();
    Sheet_Positions.reset();
    The_Sheet.reset();
    TempContainer.reset();
    placePending_ = false;
    if (queue) queue->dispose();
}
