// The colouring book: canvas and painting, the HUD, stickers, undo and saved work.
#include "colouring/Coloring_Book.h"

#include <algorithm>
#include <cmath>

#include "colouring/Painting.h"
#include "core/EntryObject.h"
#include "kit/Align.h"
#include "kit/clsMsgBox.h"
#include "platform/DisplayTween.h"
#include "platform/Files.h"
#include "platform/FrameQueue.h"
#include "platform/Log.h"
#include "core/App.h"

namespace {

// Size of the window through which the tool strips show, centred on the origin of Tools_Menu. The
// strip mask and insideWindow both use it, so what is drawn and what can be pressed stay the same
// area. With the menu at (590, 670) the window spans x 220 to 960 and begins at y 429.
constexpr double kWindowW = 740, kWindowH = 482;

// The sheets in creation order: name, sub-folder.
const std::pair<const char*, const char*> kSheets[] = {
    {"Tools", ""},         {"Brushes", "Brushes/"}, {"Buckets", "Brushes/"},     {"Chalks", "Brushes/"},
    {"Crayons", "Brushes/"}, {"Sprays", "Brushes/"}, {"Pages", ""},              {"Stickers", ""},
    {"Sticker_Draw", ""},  {"Reusables", "Hud/"},   {"Draw_Brush", "Tips/"},     {"Preview_Brush", "Tips/"},
};

// Tool items of strip 0, in order: tool id, preview frame (-1: none), colour strip, slider shown, origin y.
struct ToolChoice {
    const char* id;
    int preview;
    int strip;
    bool slider;
    double originY;
};
// The row index is the item's place in strip 0, so rows must stay in the order of the "Tools"
// sheet's frames. The strip number indexes Selectable_Brushes: the second row, for instance,
// selects Brush_3, preview 3 and strip 4, the crayons. Brush_4 is the fill tool, which has no size
// and therefore no slider or preview.
const ToolChoice kTools[] = {
    {"Brush_0", 0, 1, true, 712}, {"Brush_3", 3, 4, true, 712}, {"Brush_1", 1, 3, true, 712},
    {"Brush_2", 2, 5, true, 712}, {"Brush_4", -1, 2, false, 660},
};

// Wraps a picture so that the wrapper's origin lies at the picture's centre, cut to whole pixels:
// a picture 75 wide goes to x -38. A null picture gives an empty wrapper, so the result can be
// used without a null test.
std::shared_ptr<pb::Sprite> centred(const std::shared_ptr<pb::Sprite>& picture, const std::string& name = "") {
    auto box = pb::Sprite::create();
    if (!name.empty()) box->setName(name);
    if (picture) {
        picture->setX(-std::floor(picture->width() / 2));
        picture->setY(-std::floor(picture->height() / 2));
        box->addChild(picture);
    }
    return box;
}

}  // namespace

// --- Construction and life cycle ---------------------------------------------------------------

Coloring_Book::Coloring_Book() : ZND_BookPage("Coloring_Book", SCENE) {
    // Asked once here; Save_To_Cam tests the answer before it builds a picture.
    camSave = pb::CameraRoll::supportsAddBitmapData();
    for (const char* n : {"Tools_Zoom_Out", "Tools_Zoom_In", "Tools_Sticker_Trash"})
        if (auto c = child(n)) c->setVisible(false);
    sndHUD = std::make_unique<SoundEx>("sndHUD", "_data/sounds/interface/Coloring_HUD.mp3", App::soundVolume);
    sndPick = std::make_unique<SoundEx>("sndPick", "_data/sounds/interface/Coloring_Pick.mp3", App::soundVolume);
    sndCamera = std::make_unique<SoundEx>("sndCamera", "_data/sounds/interface/Coloring_Camera.mp3", App::soundVolume);
    imageFolder = IMAGE_FOLDER;

    // These buttons are made in code and not taken from the scene. They must exist before the
    // picture table below, which names them as load targets; Build_Tool_Selection later places
    // them in the HUD.
    Scaller_Bar = pb::Sprite::create();
    More_Tab = pb::Sprite::create();
    Tools_Undo = pb::Sprite::create();
    More_BTN = pb::Sprite::create();
    Recycle_BTN = pb::Sprite::create();
    Save_BTN = pb::Sprite::create();
    Scaller_Bar->setName("Scaller_Bar");
    Tools_Undo->setName("Tools_Undo");
    More_BTN->setName("More_BTN");
    Recycle_BTN->setName("Recycle_BTN");
    Save_BTN->setName("Save_BTN");
    struct Picture {
        const char* file;
        std::shared_ptr<pb::DisplayObjectContainer> into;
        bool centre;
    };
    // The confirmation plate lies one level deeper than the other holders, inside the "YesNo" box,
    // so it needs its own lookup. It gives null when either level is absent, and the loop below
    // then skips the picture.
    auto yesNoPlate = [&]() -> std::shared_ptr<pb::DisplayObjectContainer> {
        auto box = holder("YesNo");
        return box ? std::dynamic_pointer_cast<pb::DisplayObjectContainer>(box->getChildByName("Plate")) : nullptr;
    };
    const Picture pictures[] = {
        {"Hud/Scaler_Bar.png", Scaller_Bar, false}, {"Yes_No.png", yesNoPlate(), false},
        {"Plate.png", holder("Tools_Plate"), false}, {"Flap.png", More_Tab, false},
        {"Page.png", holder("Tools_Page"), true},    {"Save.png", holder("Tools_Save"), true},
        {"Select.png", holder("Tools_Tools"), true}, {"Recycle.png", holder("Tools_Recycle"), true},
        {"Zoom_Out.png", holder("Tools_Zoom_Out"), false}, {"Zoom_In.png", holder("Tools_Zoom_In"), false},
        {"Sticker_Trash.png", holder("Tools_Sticker_Trash"), false}, {"Undo.png", Tools_Undo, false},
        {"More_BTN.png", More_BTN, false},           {"Full_Recycle.png", Recycle_BTN, false},
        {"Photo.png", Save_BTN, false},              {"Loading.png", holder("Loading_Logo"), true},
    };
    // Queues each picture into its holder. A holder that the scene lacks costs that one picture
    // and a log entry; the rest of the page still loads.
    for (const auto& p : pictures) {
        if (!p.into) {
            App::Log(std::string("Coloring_Book: the scene has no holder for '") + p.file + "'");
            continue;
        }
        assets.emplace_back(p.file, p.into, p.centre ? Align::CENTER : Align::UPPER_LEFT, true, true);
    }
    // Each sheet is handed the page's asset list and folder, so imageFolder has to be set before
    // this loop. The names stored here are the keys that sheet() looks up.
    for (const auto& [name, folder] : kSheets)
        sheets_.push_back({name, std::make_shared<SheetTemplate>(assets, imageFolder, folder, name)});

    // Strip positions count from 4, so 0 means that no sticker is chosen: stickerObject turns it
    // into frame -4 and returns null.
    Sticker_Image_Selected = 0;
    if (auto logo = child("Loading_Logo")) logo->setAlpha(0);
    // The same library that holds the scene also holds the region clips "Z_Page_1", "Z_Page_2" and
    // so on. Load_Canvas creates the current one from it, and Assemble_Templates asks it which
    // pages can be offered.
    library_ = pb::ClipLibrary::load(SCENE);
}

// Destroying a std::thread that is still joinable ends the program, so every decoder is joined
// first. This can wait for a decode in progress.
Coloring_Book::~Coloring_Book() {
    for (auto& t : decoders_)
        if (t.joinable()) t.join();
}

void Coloring_Book::Init() {
    // The base set-up is to run once, so a repeated call leaves before it and before Reset.
    if (isInitialized()) return;
    ZND_BookPage::Init();
    Reset();
}

void Coloring_Book::Reset() {
    // Start adds the stage hooks again, so a reset page answers no presses until it is started.
    removeHooks();
    ZND_BookPage::Reset();
}

void Coloring_Book::Start() {
    ZND_BookPage::Start();
    // The HUD is built at the first start and not in the constructor, because the strips need the
    // sheets' rectangle lists, which are in by the time the page reports its load. Later starts
    // reuse it.
    if (!hudBuilt_) Build_Tool_Selection();
    addHooks();
    if (pb::Stage* s = stage()) {
        // The earlier mode is stored only when none is held. A second Start without a Stop between
        // would otherwise store TouchPoint as the mode to go back to.
        if (!touchModeBefore_) touchModeBefore_ = s->multitouchInputMode();
        s->setMultitouchInputMode(pb::Stage::MultitouchMode::TouchPoint);
        // The touch listeners are added once and stay through Stop; Destroy removes them. The
        // stage is remembered because the page may already be off the stage when they have to be
        // removed.
        if (!touchListening_) {
            touchStage_ = s;
            s->addEventListener(pb::MouseEvent::TOUCH_BEGIN, [this](pb::Event& e) { onTouchBegin(static_cast<pb::MouseEvent&>(e)); }, this);
            s->addEventListener(pb::MouseEvent::TOUCH_MOVE, [this](pb::Event& e) { onTouchMove(static_cast<pb::MouseEvent&>(e)); }, this);
            s->addEventListener(pb::MouseEvent::TOUCH_END, [this](pb::Event& e) { onTouchEnd(static_cast<pb::MouseEvent&>(e)); }, this);
            touchListening_ = true;
        }
    }
    Initialize_Touch();
    wasPaused_ = cMain && cMain->Paused;
    // Every start sets the page up again from storage, with an empty undo list. That is why Stop
    // saves the work first.
    Setup_Page();
}

void Coloring_Book::Stop() {
    // Saving comes before the base stops the page, while canvas and stickers are still as the
    // child left them.
    Save_Canvas();
    restoreTouchMode();
    ZND_BookPage::Stop();
}

void Coloring_Book::Pause() {
    Save_Canvas();
    ZND_BookPage::Pause();
}

void Coloring_Book::Destroy() {
    // The save must come first, since the steps below take the stickers away and end the page's
    // working state.
    Save_Canvas();
    ZND_BookPage::Destroy();
    // Two guards against late callbacks: the new generation turns down decodes already under way,
    // and ending the life token stops queued calls before they touch the page.
    ++generation_;
    life_.end();
    Clear_Undos();
    Destroy_Stickers();
    Destroy_Touch();
    if (touchListening_ && touchStage_) {
        for (const char* t : {pb::MouseEvent::TOUCH_BEGIN, pb::MouseEvent::TOUCH_MOVE, pb::MouseEvent::TOUCH_END})
            touchStage_->removeEventListener(t, this);
    }
    touchListening_ = false;
    restoreTouchMode();
    touchStage_ = nullptr;
    removeHooks();
    for (auto& s : sheets_) s.sheet->Destroy();
}

void Coloring_Book::restoreTouchMode() {
    // Prefers the stage on which the mode was changed, as the page itself may have left the
    // display tree. Clearing the stored mode makes a second call harmless and lets the next Start
    // remember the mode afresh.
    pb::Stage* s = touchStage_ ? touchStage_ : stage();
    if (s && touchModeBefore_) s->setMultitouchInputMode(*touchModeBefore_);
    touchModeBefore_.reset();
}

void Coloring_Book::addHooks() {
    // The flag keeps the hooks paired: Start can run repeatedly without registering the page
    // twice, and removeHooks does nothing when none are in place.
    if (!cMain || hooked_) return;
    cMain->addStageMouseDown(this, [this](pb::MouseEvent& e) { MouseOnDown(e); });
    cMain->addStageMouseUp(this, [this](pb::MouseEvent& e) { MouseOnUp(e); });
    hooked_ = true;
}

void Coloring_Book::removeHooks() {
    if (!cMain || !hooked_) return;
    cMain->removeStageMouseDown(this);
    cMain->removeStageMouseUp(this);
    hooked_ = false;
}

void Coloring_Book::AssetsLoaded() {
    // The strips are built from the sheets' rectangle lists, which load apart from the page's
    // queue: the page reports its load only once every list is in.
    waitForSheets();
}

void Coloring_Book::waitForSheets() {
    // A sheet counts as loaded once its rectangle list has a value, even an empty one.
    const bool allIn = std::all_of(sheets_.begin(), sheets_.end(), [](const NamedSheet& s) {
        return s.sheet->Sheet_Positions.has_value();
    });
    if (allIn) {
        ZND_BookPage::AssetsLoaded();
        return;
    }
    // The check is repeated through the main frame queue instead of blocking. The watch is tested
    // before the page is touched, because the page may be destroyed between two checks.
    pb::LifeToken::Watch alive = life_.watch();
    pb::FrameQueue::main().post([this, alive] {
        if (!alive.expired()) waitForSheets();
    });
}

// Finds a sheet by its name in kSheets; an unknown name gives null, which callers have to test.
SheetTemplatePtr Coloring_Book::sheet(const std::string& name) const {
    for (const auto& s : sheets_)
        if (s.name == name) return s.sheet;
    return nullptr;
}

std::shared_ptr<pb::DisplayObject> Coloring_Book::child(const std::string& name) const {
    return scene_mc ? scene_mc->getChildByName(name) : nullptr;
}

std::shared_ptr<pb::DisplayObjectContainer> Coloring_Book::holder(const std::string& name) const {
    return std::dynamic_pointer_cast<pb::DisplayObjectContainer>(child(name));
}

// Pointer position in the page's own coordinates, read from the stage at the moment of the call
// and not from an event. Off the stage it is (0, 0).
pb::Point Coloring_Book::pointer() const {
    const pb::Stage* s = stage();
    if (!s) return {};
    return globalToLocal({s->mouseX(), s->mouseY()});
}

// Goes through global coordinates, so the zoom and pan of the canvas layer are undone. With the
// layer at x -683 and scale 2, a page x of 341 becomes canvas x (341 + 683) / 2 = 512. Without the
// layer only the art area's offset is taken off.
pb::Point Coloring_Book::toCanvas(pb::Point movie) const {
    if (!Pages) return {movie.x - EntryObject::APP_X, movie.y};
    return Pages->globalToLocal(localToGlobal(movie));
}

// Tests the bounding box, not the drawn shape, and does not look at visibility; callers for which
// a hidden object must not count test that themselves. A null object is never hit.
bool Coloring_Book::on(const pb::DisplayObject* object, pb::Point movie) const {
    return object && object->getBounds(this).contains(movie.x, movie.y);
}

bool Coloring_Book::on(const std::string& name, pb::Point movie) const { return on(child(name).get(), movie); }

bool Coloring_Book::insideWindow(pb::Point movie) const {
    // Left and top edges count as inside, right and bottom edges as outside. Before the HUD is
    // built there is no window, so nothing is inside.
    if (!Tools_Menu) return false;
    const double left = Tools_Menu->x() - kWindowW / 2, top = Tools_Menu->y() - kWindowH / 2;
    return movie.x >= left && movie.x < left + kWindowW && movie.y >= top && movie.y < top + kWindowH;
}

void Coloring_Book::playHud() { sndHUD->Start(); }
void Coloring_Book::playPick() { sndPick->Start(); }

// --- Frame machine -----------------------------------------------------------------------------

void Coloring_Book::handleFrame(pb::Event&) {
    // The base hook is not called here: the book reads the shell's pause itself, so that it can
    // save when a modal screen opens.
    if (!isRunning() || isPaused()) return;
    // A modal screen over the book: nothing is painted under it, and the work is saved at once,
    // so that the app's exit prompt finds nothing unsaved.
    const bool modal = cMain && cMain->Paused;
    // The test against the last frame's state makes this run once, on the frame where the pause
    // begins, and not on every frame of it.
    if (modal && !wasPaused_) Save_Canvas();
    wasPaused_ = modal;
    // The page's states. Setup_Page enters the waiting state, and the loaded canvas makes it
    // READY, then PAINT. Choosing a page goes through CHOSEN and CHANGE, leaving goes through
    // EXIT, LEAVING and LEFT. States without a case here wait for some other call to move them on.
    switch (Page_Phase) {
        case PHASE_READY:
            // The brush and tool strip are prepared before painting is allowed, because
            // MouseOnDown starts accepting presses as soon as the phase is PAINT.
            Set_Brush();
            toToolChooser();
            Page_Phase = PHASE_PAINT;
            break;
        case PHASE_PAINT:
            // A stroke in progress ends when a modal screen opens, so it does not carry on from
            // the old point when the screen closes.
            if (modal) {
                we_Painting = false;
                break;
            }
            // Two fingers pan the zoomed canvas, and a panning frame neither scrolls nor paints.
            // While a sticker is being moved the same two fingers set its size, so panning is left
            // out then.
            if (Tools_Mode != "Moving_Sticker" && Move_Zoom()) break;
            Update_Tools();
            if (we_Painting) Process_Draw();
            break;
        // The extra frame between choosing and changing lets the loading picture appear before the
        // set-up work begins.
        case PHASE_CHOSEN: Page_Phase = PHASE_CHANGE; break;
        case PHASE_CHANGE:
            Setup_Page();
            if (auto logo = child("Loading_Logo")) logo->setAlpha(0);
            break;
        case PHASE_EXIT: Page_Phase = PHASE_LEAVING; break;
        case PHASE_LEAVING:
            Save_Canvas();
            // The navigation bar slid off for the book; it comes back as the book is left.
            if (cMain) cMain->Show_NavBar();
            // The phase is set before the shell is asked to change page, so this step cannot run a
            // second time on a later frame.
            Page_Phase = PHASE_LEFT;
            if (cMain) cMain->PrevPage(-1);
            break;
        default: break;
    }
}

// --- Page set-up -------------------------------------------------------------------------------

void Coloring_Book::Setup_Page() {
    // The old stickers go first, since Load_Stickers adds the new page's to the same list. Saving
    // is the caller's business: whatever is unsaved at this point is lost.
    Destroy_Stickers();
    Page_Phase = PHASE_WAIT;
    // Number 0 means that no page has been chosen yet; the book then opens at page 1.
    if (Curent_Page == 0) Curent_Page = 1;
    we_Painting = false;
    Selected_Peice = "";
    Clear_Undos();
    // Any decode started for an earlier set-up carries the old number and will be dropped by
    // decodeLater.
    ++generation_;
    // Both flags are cleared before the loads below, because Load_Canvas can set canvasHolds_ at
    // once when nothing is saved for the page.
    canvasHolds_ = false;
    workChanged_ = false;
    if (!Pages) {
        Pages = holder("Pages");
        // Without the scene's canvas layer a replacement goes to the bottom of the scene, at the
        // art area's left edge, so the rest of the code can rely on Pages.
        if (!Pages) {
            App::Log("Coloring_Book: the scene has no canvas layer 'Pages'");
            Pages = pb::Sprite::create();
            Pages->setX(EntryObject::APP_X);
            if (scene_mc) scene_mc->addChildAt(Pages, 0);
        }
    }
    // The two bitmaps are made once and get new picture data for each page. The lines are inserted
    // at index 0 and then the canvas at index 0, which leaves the paint below the lines. Stickers
    // are added at the end and so lie above both.
    if (!Color_Canvas) {
        Color_Lines = pb::Bitmap::create(pb::BitmapData::create(CANVAS_WIDTH, CANVAS_HEIGHT, true, 0), true);
        Color_Lines->setName("Color_Lines");
        Pages->addChildAt(Color_Lines, 0);
        Color_Canvas = pb::Bitmap::create(pb::BitmapData::create(CANVAS_WIDTH, CANVAS_HEIGHT, false, 0xFFFFFFFF), true);
        Color_Canvas->setName("Color_Canvas");
        Pages->addChildAt(Color_Canvas, 0);
    }
    Load_Lines();
    Load_Canvas();
    Load_Stickers();
}

void Coloring_Book::decodeLater(std::vector<uint8_t> bytes, std::function<void(pb::BitmapDataPtr)> done) {
    // Joined threads are dropped so the list stays short.
    decoders_.erase(std::remove_if(decoders_.begin(), decoders_.end(), [](std::thread& t) { return !t.joinable(); }),
                    decoders_.end());
    // The watch and the generation are taken on the calling thread, when the decode is ordered, so
    // they describe the set-up that asked for it.
    pb::LifeToken::Watch alive = life_.watch();
    const uint64_t generation = generation_;
    auto finish = [this, alive, generation, done = std::move(done)](pb::BitmapDataPtr picture) {
        // A decode that belongs to an earlier set-up (or to a page that is gone) is dropped.
        if (alive.expired() || generation != generation_) return;
        done(std::move(picture));
    };
    // Only the decoding runs on the new thread. The result travels back through the main frame
    // queue, so the callback and all page state are touched on the main thread alone.
    decoders_.emplace_back([bytes = std::move(bytes), finish = std::move(finish)]() mutable {
        auto picture = pb::BitmapData::decode(bytes);
        pb::FrameQueue::main().post([finish = std::move(finish), picture]() mutable { finish(picture); });
    });
}

void Coloring_Book::Load_Lines() {
    // The lines are blanked first, so the previous page's drawing does not stay over the new one
    // while its own is decoded, or for good when the file is absent.
    Color_Lines->setBitmapData(pb::BitmapData::create(CANVAS_WIDTH, CANVAS_HEIGHT, true, 0));
    const std::string file = std::string(LINES_FOLDER) + "Page_" + std::to_string(Curent_Page) + ".png";
    if (!pb::Files::exists(pb::Files::Root::App, file)) return;
    auto bytes = pb::Files::readBytes(pb::Files::Root::App, file);
    if (!bytes) return;
    decodeLater(std::move(*bytes), [this, file](pb::BitmapDataPtr picture) {
        if (!picture) {
            App::Log("Coloring_Book: the line art '" + file + "' could not be decoded; the page has no lines");
            return;
        }
        // The decoded picture is redrawn into a transparent bitmap of its own size, which keeps
        // the paint below visible between the lines.
        auto lines = pb::BitmapData::create(picture->width(), picture->height(), true, 0);
        lines->draw(*picture);
        Color_Lines->setBitmapData(lines);
    });
}

void Coloring_Book::Load_Canvas() {
    // The previous page's region clip is taken out of the scene first, or its regions would pile
    // up there with each page change.
    if (Page) {
        if (auto parent = Page->parent()) parent->removeChild(Page.get());
        Page.reset();
    }
    const std::string clip = "Z_Page_" + std::to_string(Curent_Page);
    if (library_ && library_->has(clip)) Page = library_->create(clip);
    if (Page) {
        Page->setName("Shapes_Page");
        // The region clip is hidden because it serves hit tests and masks, not the eye.
        // Select_Draw_Peice lines it up with the canvas before each test.
        Page->setVisible(false);
        Page->setX(EntryObject::APP_X);
        Page->setY(0);
        if (scene_mc) scene_mc->addChild(Page);
    } else {
        App::Log("Coloring_Book: there is no region clip '" + clip + "'; nothing on page " +
                 std::to_string(Curent_Page) + " can be painted");
    }
    Color_Canvas->setBitmapData(pb::BitmapData::create(CANVAS_WIDTH, CANVAS_HEIGHT, false, 0xFFFFFFFF));
    const std::string file = SavedWork::canvasFile(Curent_Page);
    std::optional<std::vector<uint8_t>> bytes;
    if (pb::Files::exists(pb::Files::Root::Storage, file)) bytes = pb::Files::readBytes(pb::Files::Root::Storage, file);
    // Nothing saved, or a file that cannot be read: the page is ready at once with a white canvas.
    // The work is not marked as changed, so nothing is written until the child does something.
    if (!bytes) {
        Reset_Canvas();
        canvasHolds_ = true;
        Page_Phase = PHASE_READY;
        return;
    }
    decodeLater(std::move(*bytes), [this, file](pb::BitmapDataPtr picture) {
        if (!picture || picture->width() != CANVAS_WIDTH || picture->height() != CANVAS_HEIGHT) {
            // The file is kept as it is until the child paints something new.
            App::Log("Coloring_Book: the saved page '" + file + "' could not be read; the page starts white");
        } else {
            auto canvas = pb::BitmapData::create(picture->width(), picture->height(), false, 0xFFFFFFFF);
            canvas->draw(*picture);
            Color_Canvas->setBitmapData(canvas);
        }
        canvasHolds_ = true;
        // Moves on only from the waiting state. If the page has meanwhile begun to leave, for
        // example, a late canvas must not put it back into painting.
        if (Page_Phase == PHASE_WAIT) Page_Phase = PHASE_READY;
    });
}

void Coloring_Book::Reset_Canvas() {
    // The undo entries show the work that is being wiped, so they go too and the wipe cannot be
    // undone. This method does not mark the work as changed; Click_YesNo does that for a wipe the
    // child asked for.
    Clear_Undos();
    if (Color_Canvas)
        Color_Canvas->setBitmapData(pb::BitmapData::create(CANVAS_WIDTH, CANVAS_HEIGHT, false, 0xFFFFFFFF));
}

// --- Strokes -----------------------------------------------------------------------------------

bool Coloring_Book::Select_Draw_Peice() {
    if (!Page || !Pages) return false;
    // The hidden region clip takes over the canvas layer's zoom and position, so a press on the
    // zoomed picture meets the region seen at that point.
    Page->setScaleX(Pages->scaleX());
    Page->setScaleY(Pages->scaleY());
    Page->setX(Pages->x());
    Page->setY(Pages->y());
    const pb::Stage* s = stage();
    if (!s) return false;
    const double sx = s->mouseX(), sy = s->mouseY();
    // Regions are tried as "P1", "P2" and so on, and the first missing number ends the search, so
    // the names must run without gaps. The first region whose shape holds the pointer wins.
    for (int i = 1;; ++i) {
        auto region = Page->getChildByName("P" + std::to_string(i));
        if (!region) return false;
        if (!region->hitTestPoint(sx, sy, true)) continue;
        Selected_Peice = region->name();
        // The region becomes a mask that keeps the whole stroke inside it, wherever the finger
        // goes. Its place on the canvas is rounded to whole pixels to match the bitmap.
        Draw_Mask = colouring::rasteriseRegion(*region);
        Draw_Mask_At = {std::round(region->x()), std::round(region->y())};
        // The copy is taken before any paint lands, so undoing returns to the canvas as it was
        // before this stroke.
        Add_Undo(true);
        // The HUD fades out of the way for strokes. A fill is done in one frame, so it stays in
        // view for that.
        if (Selected_Brush != "Brush_4" && Hud_Visible) ShowHide_Hud();
        we_Painting = true;
        // The first segment starts at the press itself and not where the previous stroke ended.
        Mouse_Old_Pos = toCanvas(pointer());
        return true;
    }
}

void Coloring_Book::Process_Draw() {
    // Called once per painting frame: it joins the last pointer place to the present one, so a
    // fast finger still leaves a connected line.
    if (!Draw_Mask || !Color_Canvas) return;
    Mouse_New_Pos = toCanvas(pointer());
    {
        colouring::CanvasPainter painter(*Color_Canvas->bitmapData());
        if (Selected_Brush == "Brush_4") {
            painter.fill(*Draw_Mask, Draw_Mask_At, Color_Transform);
            // One fill completes the action, so painting ends here without waiting for the
            // release.
            we_Painting = false;
        } else if (MB) {
            for (auto [x, y] : colouring::strokePoints(Mouse_Old_Pos, Mouse_New_Pos))
                painter.stamp(*MB, *Draw_Mask, Draw_Mask_At, x, y);
        }
    }
    Mouse_Old_Pos = Mouse_New_Pos;
}

void Coloring_Book::Select_Brush(const std::string& id) {
    Selected_Brush = id;
    Set_Brush();
}

// The scale of the size bubble is the one place where the brush size is kept. The slider sets it
// between 0.5 and 2, and before the HUD exists it counts as 1.
double Coloring_Book::sizeFactor() const { return Scroller_Display ? Scroller_Display->scaleX() : 1.0; }

double Coloring_Book::stampScale() const {
    const double f = sizeFactor();
    // Two of the brushes stamp a fifth larger than the slider says: at a slider factor of 1.25
    // they use 1.5.
    return (Selected_Brush == "Brush_0" || Selected_Brush == "Brush_2") ? f * 1.2 : f;
}

void Coloring_Book::Set_Brush() {
    // Colours sit at strip positions 4 to 28, which map to entries 0 to 24 of Drawing_Colors:
    // position 6 takes entry 2. Position -1, set by the pencil picture, and anything outside the
    // range give white.
    Color_Transform = Selected_Color_Scroll == -1 ? 0xFFFFFF
                      : (Selected_Color_Scroll >= 4 && Selected_Color_Scroll < 29) ? Drawing_Colors[Selected_Color_Scroll - 4]
                                                                                   : 0xFFFFFF;
    // The fill tool needs the colour but no tip, so it stops after the colour is set.
    if (Selected_Brush == "Brush_4") return;
    // The last character of the tool id is the frame number in the tip sheet: "Brush_2" uses frame
    // 2.
    const int digit = Selected_Brush.back() - '0';
    auto tips = sheet("Draw_Brush");
    auto tip = tips && digit >= 0 && digit < tips->Frame_Count() ? tips->Get_Sprite(digit) : nullptr;
    if (!tip || tip->width() < 1 || tip->height() < 1) {
        App::Log("Coloring_Book: the tip of '" + Selected_Brush + "' is missing from the sheet 'Draw_Brush'");
        // Without a tip the old stamp is dropped as well, so Process_Draw paints nothing instead
        // of going on with the previous brush.
        Brush.reset();
        MB.reset();
        return;
    }
    // The tip is drawn into a bitmap of its own before it is recoloured, so the colour change
    // works on this copy.
    Brush = pb::BitmapData::create(int(tip->width()), int(tip->height()), true, 0);
    Brush->draw(*tip);
    colouring::recolour(*Brush, Color_Transform);
    DB = pb::Bitmap::create(Brush, true);
    SetMaskBitmap();
}

void Coloring_Book::SetMaskBitmap() {
    if (!Brush || !DB) return;
    DB->setScaleX(stampScale());
    DB->setScaleY(stampScale());
    // The stamp is scaled from the unscaled tip each time, so moving the slider back and forth
    // does not wear the picture down.
    MB = colouring::scaleStamp(*Brush, stampScale());
}

// --- Press routing -----------------------------------------------------------------------------

void Coloring_Book::MouseOnDown(pb::MouseEvent& event) {
    // Presses count only in the painting phase; during loading, a page change or leaving they are
    // ignored.
    if (Page_Phase != PHASE_PAINT || !isRunning() || isPaused()) return;
    if (cMain && cMain->Paused) return;  // a modal screen is open over the book
    const pb::Point m = globalToLocal({event.stageX, event.stageY});
    // While the confirmation is open it takes every press, including those beside its buttons.
    if (YesNo_Open) {
        Click_YesNo();
        return;
    }
    if (on(More_BTN.get(), m)) {
        playHud();
        Extend_More();
        return;
    }
    // A press outside the open panel closes it and is then still handled as usual, so one tap can
    // close the panel and start a stroke.
    if (More_Extended && !on("Tools_Extend", m)) Extend_More();
    if (on("Tools_Page", m)) {
        playHud();
        if (Tools_Fill_Glow) Tools_Fill_Glow->setVisible(false);
        Tools_Menu->setY(670);
        Tools_Scaler->setVisible(false);
        // The strip number is set before the strip is shown, because Show_Templates and
        // Scroll_Template read it to decide on the pencil and the row heights.
        Selected_Scroll_Brush = 6;
        Hide_Templates();
        Strip& pages = Selectable_Brushes[6];
        pages.offset = std::clamp((25.0 - Curent_Page) * 240 - 2850, -2850.0, 2882.0);
        Show_Templates(pages, true);
        Tools_Mode = "Page_Selection";
        return;
    }
    if (on("Tools_Save", m)) {
        playHud();
        // Leaving is only requested here; the frame handler does the saving and the page change
        // over the next frames.
        Page_Phase = PHASE_EXIT;
        return;
    }
    if (on(Recycle_BTN.get(), m)) {
        playHud();
        Show_YesNo();
        return;
    }
    if (on(Save_BTN.get(), m)) {
        playHud();
        Save_To_Cam();
        return;
    }
    if (on("Tools_Recycle", m)) {
        playHud();
        if (Tools_Fill_Glow) Tools_Fill_Glow->setVisible(false);
        Tools_Menu->setY(670);
        Tools_Scaler->setVisible(false);
        Selected_Scroll_Brush = 7;
        Hide_Templates();
        Show_Templates(Selectable_Brushes[7]);
        Tools_Mode = "Sticker_Selection";
        return;
    }
    // The two zoom buttons share one place and swap visibility. Since the test ignores visibility,
    // pressing either of them arrives here, and Zoom_Pic toggles.
    if (on("Tools_Zoom_In", m)) {
        playHud();
        Zoom_Pic();
        return;
    }
    if (on(Tools_Undo.get(), m)) {
        playHud();
        Draw_Undo();
        return;
    }
    // The tools come before the canvas, so a press that the tool window takes does not also paint
    // underneath.
    if (Click_Tools()) return;
    for (const char* area : {"Color_Hud_Colision_1", "Color_Hud_Colision_2"})
        if (auto a = child(area); a && a->hitTestPoint(event.stageX, event.stageY, true)) return;
    Select_Draw_Peice();
}

void Coloring_Book::MouseOnUp(pb::MouseEvent&) {
    // A release is not checked against the phase or a pause, so a drag or stroke begun earlier
    // still ends. Without a HUD there is nothing to release.
    if (!hudBuilt_) return;
    unClick_Tools();
    we_Painting = false;
    // Brings back the HUD that the start of a stroke faded out.
    if (!Hud_Visible) ShowHide_Hud();
}

bool Coloring_Book::Click_Tools() {
    const pb::Point m = pointer();
    // The tool chooser button works in every tool mode, so it is tested before the modes.
    if (on("Tools_Tools", m)) {
        playHud();
        toToolChooser();
        return true;
    }
    if (Tools_Mode == "Tool_Selection") {
        if (Click_Tool_Selection(Selectable_Brushes[0])) {
            playPick();
            return true;
        }
    } else if (Tools_Mode == "Color_Selection") {
        if (Tools_Scaler->visible() && on(Scroller_Bar.get(), m)) {
            Scroller_Display->setVisible(true);
            // The mode stands for the drag in progress: Update_Tools moves the slider each frame
            // while it lasts, and unClick_Tools sets the resting mode again.
            Tools_Mode = "Scrolling_Scale";
            return true;
        }
        if (Click_Colors(Selectable_Brushes[size_t(Selected_Scroll_Brush)])) {
            playPick();
            return true;
        }
    } else if (Tools_Mode == "Page_Selection") {
        if (Click_Page(Selectable_Brushes[6])) {
            playPick();
            return true;
        }
    } else if (Tools_Mode == "Sticker_Selection") {
        // Stickers already on the page are tried first, so one lying under the pointer is picked
        // up before a new one is chosen from the strip.
        if (Click_Stickers_Active() || Click_Sticker(Selectable_Brushes[7])) {
            playPick();
            return true;
        }
    }
    // A press inside the window that met no item is still taken, so gaps between the items do not
    // paint.
    return insideWindow(m);
}

void Coloring_Book::toToolChooser() {
    // Also called from the frame handler and by presses, and all that follows needs the HUD
    // objects, so it does nothing before they are built.
    if (!hudBuilt_) return;
    if (Tools_Fill_Glow) Tools_Fill_Glow->setVisible(false);
    Hide_Templates();
    Selected_Scroll_Brush = 0;
    Tools_Menu->setY(670);
    Show_Templates(Selectable_Brushes[0]);
    Scroll_Template(Selectable_Brushes[0], 0);
    Tools_Mode = "Tool_Selection";
    Tools_Scaler->setVisible(false);
}

void Coloring_Book::Update_Tools() {
    const pb::Point m = pointer();
    // Drags are handled per frame: each step is the pointer's movement since the last frame, after
    // which the stored place is moved up.
    if (Tools_Mode == "Scrolling_Scale") {
        sizeSliderStep();
    } else if (Tools_Mode == "Color_Scroll") {
        Scroll_Template(Selectable_Brushes[size_t(Selected_Scroll_Brush)], m.x - Tools_Last_Mouse.x);
        Tools_Last_Mouse = m;
    } else if (Tools_Mode == "Page_Scroll") {
        Scroll_Template(Selectable_Brushes[6], m.x - Tools_Last_Mouse.x, true);
        Tools_Last_Mouse = m;
    } else if (Tools_Mode == "Sticker_Scroll") {
        const double dx = m.x - Tools_Last_Mouse.x, dy = m.y - Tools_Last_Mouse.y;
        // Direction decides what a drag on the sticker strip means: fast sideways movement
        // scrolls, while fast movement up or down pulls the chosen sticker out. Create_Sticker
        // then changes the mode, so the next frame moves the sticker.
        if (std::fabs(dx) > Scroll_Sticker_Speed_Treshold) Scroll_Template(Selectable_Brushes[7], dx);
        Tools_Last_Mouse = m;
        Page_Original_Mouse = m;
        if (std::fabs(dy) > Select_Sticker_Speed_Treshold) Create_Sticker();
    } else if (Tools_Mode == "Moving_Sticker") {
        Move_Sticker();
    }
}

void Coloring_Book::unClick_Tools() {
    if (Tools_Mode == "Scrolling_Scale") {
        Scroller_Display->setVisible(false);
        Tools_Mode = "Color_Selection";
    } else if (Tools_Mode == "Color_Scroll") {
        Tools_Mode = "Color_Selection";
    } else if (Tools_Mode == "Page_Scroll") {
        Tools_Mode = "Page_Selection";
        // A page is chosen on release and not on the press, because a press may be the beginning
        // of a scroll.
        unClick_Page(Selectable_Brushes[6]);
    } else if (Tools_Mode == "Sticker_Scroll") {
        Tools_Mode = "Sticker_Selection";
    } else if (Tools_Mode == "Moving_Sticker") {
        MouseUp_Sticker();
    }
}

// --- Building the HUD --------------------------------------------------------------------------

void Coloring_Book::Build_Tool_Selection() {
    hudBuilt_ = true;
    Tools_Mode = "Tool_Selection";
    Tools_Menu = pb::Sprite::create();
    Tools_Menu->setName("Tools_Menu");
    Tools_Menu->setX(590);
    Tools_Menu->setY(670);
    Tools_ScrollBar = pb::Sprite::create();
    Tools_ScrollBar->setName("Tools_ScrollBar");
    // The mask bitmap has exactly the window's size and place, so strip items outside it are cut
    // off.
    Mask = pb::Bitmap::create(pb::BitmapData::create(int(kWindowW), int(kWindowH), false, 0xFF000000));
    Mask->setName("The_Mask");
    Mask->setX(-kWindowW / 2);
    Mask->setY(-kWindowH / 2);
    Tools_ScrollBar->setMask(Mask);

    auto reusables = sheet("Reusables");
    // A missing sheet or frame gives an empty sprite, so the HUD can be put together without null
    // tests, only with that picture absent.
    auto frame = [&](int i) { return reusables && i < reusables->Frame_Count() ? reusables->Get_Sprite(i) : pb::Sprite::create(); };
    Pencil_Sprite_1 = frame(5);
    Pencil_Sprite_1->setName("Pencil_1");
    Pencil_Sprite_1->setX(360);
    Pencil_Sprite_1->setY(-15);

    Tools_Scaler = pb::Sprite::create();
    Tools_Scaler->setName("Tools_Scaler");
    Tools_Scaler->setY(-54);
    Scaller_Bar->setScaleX(0.95);
    Scaller_Bar->setScaleY(0.95);
    Scaller_Bar->setX(-std::floor(Scaller_Bar->width() / 2));
    Scaller_Bar->setY(-std::floor(Scaller_Bar->height() / 2));
    Scroller_Bar = centred(frame(1), "Scroller");
    Scroller_Display = frame(2);
    Scroller_Display->setName("Display");
    Scroller_Display->setVisible(false);
    auto previews = sheet("Preview_Brush");
    // The bubble is measured before the previews become its children, so their size cannot shift
    // the centring.
    const double bw = Scroller_Display->width(), bh = Scroller_Display->height();
    for (int i = 0; i < 4; ++i) {
        auto p = previews && i < previews->Frame_Count() ? previews->Get_Sprite(i) : pb::Sprite::create();
        p->setX(std::floor(bw / 2 - p->width() / 2));
        p->setY(std::floor(bh / 2 - p->height() / 2 - 12));
        p->setVisible(i == 0);
        Scroller_Display->addChild(p);
        Previews.push_back(p);
    }
    Tools_Scaler->addChild(Scaller_Bar);
    Tools_Scaler->addChild(Scroller_Bar);
    Tools_Scaler->addChild(Scroller_Display);
    placeBubble();

    // The strips add their pictures to Tools_ScrollBar, which therefore has to exist by now.
    Assemble_Templates();
    for (auto& s : Selectable_Brushes) Scroll_Template(s, 0);
    Tools_Fill_Glow = centred(frame(4), "Tools_Fill_Glow");
    Tools_Fill_Glow->setVisible(false);
    // Index 0 puts the glow behind the strip pictures, so it frames the chosen bucket without
    // covering it.
    Tools_ScrollBar->addChildAt(Tools_Fill_Glow, 0);
    Tools_Menu->addChild(Tools_ScrollBar);
    Tools_Menu->addChild(Mask);
    Tools_Menu->addChild(Pencil_Sprite_1);
    Tools_Menu->addChild(Tools_Scaler);
    Tools_Scaler->setVisible(false);
    if (scene_mc) scene_mc->addChild(Tools_Menu);

    if (auto extend = holder("Tools_Extend")) {
        const std::pair<std::shared_ptr<pb::Sprite>, pb::Point> parts[] = {
            {More_BTN, {3, -2}}, {More_Tab, {5, -530}}, {Recycle_BTN, {28, -205}}, {Save_BTN, {28, -305}},
            {Tools_Undo, {28, -105}}};
        for (const auto& [part, at] : parts) {
            part->setX(at.x);
            part->setY(at.y);
            extend->addChild(part);
        }
    }
    // Read after the button has its picture, since the zoom and trash buttons are set in from the
    // right by this width: a button 90 wide puts the zoom buttons at 1024 - 90 - 16 = 918.
    const double undoWidth = Tools_Undo->width();
    for (const char* n : {"Tools_Zoom_In", "Tools_Zoom_Out"})
        if (auto z = child(n)) {
            z->setX(1024 - undoWidth - 16);
            z->setY(16);
        }
    if (auto z = child("Tools_Zoom_In")) z->setVisible(true);
    if (auto z = child("Tools_Zoom_Out")) z->setVisible(false);
    if (auto t = child("Tools_Sticker_Trash")) {
        t->setX(1024 - undoWidth - 20);
        t->setY(10);
        t->setVisible(false);
    }
}

void Coloring_Book::placeBubble() {
    const double s = Scroller_Display->scaleX();
    // Centres the bubble over the slider knob and keeps it 26 above the slider's origin. Its width
    // and height change with its scale, so it must be placed again after every change of size.
    Scroller_Display->setX(Scroller_Bar->x() + Scroller_Bar->width() / 2 - Scroller_Display->width() / 2 + 2 * s);
    Scroller_Display->setY(-(Scroller_Display->height() + 26));
}

Coloring_Book::Strip Coloring_Book::Assemble_A_Template(const std::string& sheetName, double step, double gap,
                                                        double scale, const std::vector<int>* frames) {
    Strip record;
    record.lastStep = 2;
    auto s = sheet(sheetName);
    std::vector<int> order;
    // A given frame list chooses and orders the pictures; without one, all frames of the sheet are
    // used in order. A missing sheet without a list gives an empty strip.
    if (frames) {
        order = *frames;
    } else {
        for (int i = 0; s && i < s->Frame_Count(); ++i) order.push_back(i);
    }
    int cursor = 0;
    for (size_t k = 0; k < order.size(); ++k) {
        auto picture = s ? s->Get_Sprite(order[k]) : pb::Sprite::create();
        picture->setScaleX(scale);
        picture->setScaleY(scale);
        picture->setX(cursor);
        picture->setY(0);
        // A negative step means that each picture takes its own width. Three pictures 100 wide
        // with a gap of 30 stand at 0, 130 and 260, and the strip is 360 wide, as no gap follows
        // the last.
        const double advance = (step < 0 ? picture->width() : step);
        const bool last = k + 1 == order.size();
        record.width += advance + (last ? 0 : gap);
        cursor = int(cursor + advance + gap);
        Tools_ScrollBar->addChild(picture);
        record.items.push_back({picture, double(picture->x())});
    }
    return record;
}

void Coloring_Book::Assemble_Templates() {
    // The page strip offers only pages whose region clip exists.
    std::vector<int> pageFrames;
    // Page_Numbers runs parallel to the strip's items, because skipped pages break the link
    // between place and number. If only pages 1 and 3 have clips, the strip's second item is page
    // 3.
    Page_Numbers.clear();
    if (auto thumbs = sheet("Pages"))
        for (int k = 0; k < thumbs->Frame_Count(); ++k) {
            if (library_ && library_->has("Z_Page_" + std::to_string(k + 1))) {
                pageFrames.push_back(k);
                Page_Numbers.push_back(k + 1);
            } else {
                App::Log("Coloring_Book: page " + std::to_string(k + 1) + " has no region clip; its thumbnail is left out");
            }
        }
    Selectable_Brushes.clear();
    // The order of these calls fixes the strip numbers used everywhere else: 0 tools, 1 to 5 the
    // colours, 6 pages, 7 stickers. A strip added in between would shift them.
    Selectable_Brushes.push_back(Assemble_A_Template("Tools", -1, 30, 1));
    Selectable_Brushes.push_back(Assemble_A_Template("Brushes", 37, 0, 1));
    Selectable_Brushes.push_back(Assemble_A_Template("Buckets", 93, 0, 1));
    Selectable_Brushes.push_back(Assemble_A_Template("Chalks", 37, 0, 1));
    Selectable_Brushes.push_back(Assemble_A_Template("Crayons", 46, 0, 1));
    Selectable_Brushes.push_back(Assemble_A_Template("Sprays", 54, 0, 1));
    Selectable_Brushes.push_back(Assemble_A_Template("Pages", 240, 0, 1, &pageFrames));
    Selectable_Brushes.push_back(Assemble_A_Template("Stickers", -1, 25, 0.7));
    Selectable_Brushes.push_back(Assemble_A_Template("Sticker_Draw", -1, 25, 1));
    Hide_Templates();
    Show_Templates(Selectable_Brushes[0]);
    // Tools stand on a common bottom edge at y 96, whatever their height; stickers are centred on
    // y 32 instead.
    for (auto& it : Selectable_Brushes[0].items) it.picture->setY(96 - it.picture->height());
    for (auto& it : Selectable_Brushes[6].items) it.picture->setY(-it.picture->height() / 2);
    for (auto& it : Selectable_Brushes[7].items) it.picture->setY(32 - it.picture->height() / 2);
}

// --- Strips ------------------------------------------------------------------------------------

void Coloring_Book::Scroll_Template(Strip& record, double step, bool paged) {
    record.origin = {-record.width / 2, 0};
    record.lastStep = step;
    record.offset += step;
    // A travel of more than one full width starts again from zero, which keeps the single wrap
    // below sufficient.
    if (record.offset > record.width || record.offset < -record.width) record.offset = 0;
    // The page strip does not run in a circle; it stops at these two ends.
    if (paged) record.offset = std::clamp(record.offset, -466.0, 470.0);
    const int shown = Selected_Scroll_Brush;
    // Positions count from 4, as in Selected_Color_Scroll and the click methods; all of them have
    // to agree.
    int position = 4;
    for (auto& it : record.items) {
        if (shown == 6) {
            it.picture->setY(-35);
        } else if (shown == 1 || shown == 3 || shown == 4 || shown == 5) {
            // The chosen colour stands 32 higher than its neighbours.
            it.picture->setY(position == Selected_Color_Scroll ? -32 : 0);
        } else if (shown == 2) {
            it.picture->setY(0);
        }
        // Items leaving on one side come in on the other. In a strip 400 wide, which starts at
        // -200, an item at base 350 with offset 100 would be at 250; that is beyond 200, so it
        // moves to -150.
        double x = int(record.origin.x + it.baseX + record.offset);
        if (!paged) {
            if (x < record.origin.x) x = int(x + record.width);
            else if (x > record.origin.x + record.width) x = int(x - record.width);
        }
        it.picture->setX(x);
        ++position;
    }
    // The glow belongs to the bucket strip, so scrolling any other strip leaves it alone. It is
    // placed after the items have moved, as it follows the chosen one.
    if (shown == 2 && Tools_Fill_Glow && &record == &Selectable_Brushes[2]) {
        if (Selected_Color_Scroll == -1) {
            Tools_Fill_Glow->setVisible(false);
        } else if (auto* it = record.at(Selected_Color_Scroll)) {
            Tools_Fill_Glow->setVisible(true);
            // The glow's box is centred on its origin.
            Tools_Fill_Glow->setX(int(it->picture->x() + it->picture->width() / 2 - 1));
            Tools_Fill_Glow->setY(int(it->picture->y() + it->picture->height() / 2 + 4));
        }
    }
}

void Coloring_Book::Show_Templates(Strip& record, bool paged) {
    const int shown = Selected_Scroll_Brush;
    // The white pencil goes with the colour strips alone, not with tools, pages or stickers.
    Pencil_Sprite_1->setVisible(shown >= 1 && shown <= 5);
    for (auto& it : record.items) it.picture->setVisible(true);
    Scroll_Template(record, 0, paged);
}

void Coloring_Book::Hide_Templates() {
    for (auto& s : Selectable_Brushes)
        for (auto& it : s.items) it.picture->setVisible(false);
}

bool Coloring_Book::Click_Tool_Selection(Strip& record) {
    const pb::Point m = pointer();
    // The bound of 5 is the length of kTools, so extra frames in the tool sheet cannot read past
    // its end.
    for (size_t i = 0; i < record.items.size() && i < 5; ++i) {
        if (!on(record.items[i].picture.get(), m)) continue;
        const ToolChoice& t = kTools[i];
        Hide_Templates();
        Tools_Fill_Glow->setVisible(false);
        for (auto& p : Previews) p->setVisible(false);
        if (t.preview >= 0 && t.preview < int(Previews.size())) Previews[size_t(t.preview)]->setVisible(true);
        // Strip number and brush are set before the strip is shown, since showing it lays out the
        // items by that number.
        Selected_Scroll_Brush = t.strip;
        Tools_Scaler->setVisible(t.slider);
        Tools_Menu->setY(t.originY);
        Select_Brush(t.id);
        Show_Templates(Selectable_Brushes[size_t(t.strip)]);
        Tools_Mode = "Color_Selection";
        return true;
    }
    return false;
}

bool Coloring_Book::Click_Colors(Strip& record) {
    const pb::Point m = pointer();
    // The pencil is tested before the window limit because it stands near the window's right edge,
    // at x 360 of a half width of 370, and may reach past it.
    if (Pencil_Sprite_1->visible() && on(Pencil_Sprite_1.get(), m)) {
        Selected_Color_Scroll = -1;
        // The pencil rises when chosen and drops to -15 again when a colour is picked, the same
        // sign of choice the colours use.
        Pencil_Sprite_1->setY(-30);
        Set_Brush();
        Scroll_Template(record, 0);
        return true;
    }
    if (!insideWindow(m)) return false;
    int position = 4;
    for (auto& it : record.items) {
        if (it.picture->visible() && on(it.picture.get(), m)) {
            Pencil_Sprite_1->setY(-15);
            Selected_Color_Scroll = position;
            Set_Brush();
            Tools_Last_Mouse = m;
            // The press both picks the colour and begins a scroll, so the strip can be dragged on
            // without lifting the finger.
            Tools_Mode = "Color_Scroll";
            Scroll_Template(record, 0);
            return true;
        }
        ++position;
    }
    return false;
}

bool Coloring_Book::Click_Page(Strip& record) {
    const pb::Point m = pointer();
    if (!insideWindow(m)) return false;
    for (auto& it : record.items) {
        if (!it.picture->visible() || !on(it.picture.get(), m)) continue;
        if (auto logo = child("Loading_Logo")) {
            // Puts the loading picture over the pressed thumbnail. The item's place is relative to
            // the menu, so the menu's own place is added.
            logo->setX(it.picture->x() + Tools_Menu->x() + it.picture->width() / 2);
            logo->setY(it.picture->y() + Tools_Menu->y() + it.picture->height() / 2);
        }
        Tools_Last_Mouse = m;
        Page_Original_Mouse = m;
        Tools_Mode = "Page_Scroll";
        return true;
    }
    return false;
}

void Coloring_Book::unClick_Page(Strip& record) {
    const pb::Point m = pointer();
    // A release chooses a page only if the finger ended less than 15 from where it pressed: 500 to
    // 510 chooses, 500 to 515 counts as a scroll.
    if (!insideWindow(m) || std::fabs(m.x - Page_Original_Mouse.x) >= 15) return;
    int position = 4;
    for (auto& it : record.items) {
        if (it.picture->visible() && on(it.picture.get(), m)) {
            Prep_Next_Page(position);
            return;
        }
        ++position;
    }
}

bool Coloring_Book::Click_Sticker(Strip& record) {
    const pb::Point m = pointer();
    if (!insideWindow(m)) return false;
    int position = 4;
    for (auto& it : record.items) {
        if (it.picture->visible() && on(it.picture.get(), m)) {
            // The sticker is only noted here. It is created once the finger pulls it out of the
            // strip.
            Sticker_Image_Selected = position;
            Tools_Last_Mouse = m;
            Page_Original_Mouse = m;
            Tools_Mode = "Sticker_Scroll";
            return true;
        }
        ++position;
    }
    return false;
}

void Coloring_Book::sizeSliderStep() {
    const double trackWidth = Scaller_Bar->width();
    // The knob's travel to either side of the centre: a track 400 wide gives 120. A track too
    // short for any travel is left alone, which also avoids dividing by zero below.
    const int half = int(trackWidth / 2 - 80);
    if (half <= 0) return;
    const int c = std::clamp(int(pointer().x - Tools_Menu->x()), -half, half);
    Scroller_Bar->setX(c);
    // With a travel of 120, a knob at 60 stands at 75 percent, and the factor is 0.5 + 75 x 1.5 /
    // 100 = 1.625. The ends give 0.5 and 2.
    const double percent = (c + half) * 100.0 / (2.0 * half);
    const double factor = 0.5 + percent * 1.5 / 100;
    Scroller_Display->setScaleX(factor);
    Scroller_Display->setScaleY(factor);
    placeBubble();
    SetMaskBitmap();
}

// --- Page change, panel, fade, confirmation, zoom ---------------------------------------------

void Coloring_Book::Prep_Next_Page(int position) {
    // The waiting phase blocks presses and painting while the loading picture fades in.
    Page_Phase = PHASE_WAIT;
    auto logo = child("Loading_Logo");
    if (!logo) {
        To_Next_Page_Load(position);
        return;
    }
    logo->setAlpha(0);
    logo->setVisible(true);
    scene_mc->setChildIndex(logo, scene_mc->numChildren() - 1);
    // The fade lasts a second, in which the page may be destroyed, so its end checks the life
    // token first.
    pb::LifeToken::Watch alive = life_.watch();
    pb::tweenTo(logo, 1, {{"alpha", 1}}, pb::TweenOptions(pb::Ease::QuadOut, 0, [this, alive, position] {
                    if (!alive.expired()) To_Next_Page_Load(position);
                }));
}

void Coloring_Book::To_Next_Page_Load(int position) {
    // The work is saved under the current number, so this must happen before the number changes.
    if (Curent_Page != 0) Save_Canvas();
    // A position below 4 wraps round to a huge unsigned value and fails the range test, in which
    // case the current page is kept and loaded again.
    const size_t k = size_t(position - 4);
    if (k < Page_Numbers.size()) Curent_Page = Page_Numbers[k];
    // Until the chosen page's work is in, nothing may be saved, and a decode still under way for
    // the page being left is dropped.
    canvasHolds_ = false;
    ++generation_;
    if (auto logo = child("Loading_Logo")) {
        logo->setAlpha(1);
        logo->setVisible(true);
        scene_mc->setChildIndex(logo, scene_mc->numChildren() - 1);
    }
    Page_Phase = PHASE_CHOSEN;
}

void Coloring_Book::Extend_More() {
    More_Extended = !More_Extended;
    if (auto extend = child("Tools_Extend")) pb::tweenTo(extend, 1, {{"y", More_Extended ? 320.0 : 0.0}});
}

void Coloring_Book::ShowHide_Hud() {
    // This toggles, so callers that want one particular state test Hud_Visible first. Calling it
    // twice cancels out.
    Hud_Visible = !Hud_Visible;
    const double to = Hud_Visible ? 1 : 0;
    if (Tools_Menu) pb::tweenTo(Tools_Menu, 1, {{"alpha", to}});
    for (const char* n : {"Tools_Plate", "Tools_Page", "Tools_Save", "Tools_Tools", "Tools_Recycle"})
        if (auto c = child(n)) pb::tweenTo(c, 1, {{"alpha", to}});
}

void Coloring_Book::Show_YesNo() {
    auto box = child("YesNo");
    if (!box) return;
    // Raised to the top on each opening, because stickers and other children may have been added
    // to the scene since.
    scene_mc->setChildIndex(box, scene_mc->numChildren() - 1);
    YesNo_Open = true;
    pb::tweenTo(box, 0.5, {{"y", 384}});
}

void Coloring_Book::Click_YesNo() {
    auto box = holder("YesNo");
    if (!box) return;
    const pb::Point m = pointer();
    if (on(box->getChildByName("Yes").get(), m)) {
        playHud();
        // Yes wipes paint, undo list and stickers, and marks the change so that the empty page is
        // what gets saved. A press on neither button leaves the box open.
        Reset_Canvas();
        Destroy_Stickers();
        markChanged();
        Hide_YesNo();
    } else if (on(box->getChildByName("No").get(), m)) {
        playHud();
        Hide_YesNo();
    }
}

void Coloring_Book::Hide_YesNo() {
    // The flag drops before the box has slid away, so presses reach the page again at once.
    YesNo_Open = false;
    if (auto box = child("YesNo")) pb::tweenTo(box, 0.5, {{"y", -500}});
}

void Coloring_Book::Zoom_Pic() {
    Zoomed = !Zoomed;
    if (Zoomed)
        Zoom_Page();
    else
        Zoom_Reset();
}

void Coloring_Book::Zoom_Page() {
    // The size is taken before the zoom starts and doubled in the limits below. A layer of 1366 x
    // 768 aims at (-854, -384), within -1537 to -171 and -768 to 0, so the enlarged picture leaves
    // no bare edge.
    const double W = Pages->width(), H = Pages->height();
    double x = int(512 - W), y = int(384 - H);
    x = std::min(x, -171.0);
    y = std::min(y, 0.0);
    x = std::max(x, -(2 * W - 1366 + 171));
    y = std::max(y, -(2 * H - 768));
    if (auto z = child("Tools_Zoom_Out")) z->setVisible(true);
    if (auto z = child("Tools_Zoom_In")) z->setVisible(false);
    pb::tweenTo(Pages, 1, {{"scaleX", 2}, {"scaleY", 2}, {"x", x}, {"y", y}}, pb::TweenOptions(pb::Ease::ElasticOut));
}

void Coloring_Book::Zoom_Reset() {
    if (auto z = child("Tools_Zoom_Out")) z->setVisible(false);
    if (auto z = child("Tools_Zoom_In")) z->setVisible(true);
    pb::tweenTo(Pages, 1, {{"scaleX", 1}, {"scaleY", 1}, {"x", -171}, {"y", 0}}, pb::TweenOptions(pb::Ease::ElasticOut));
}

bool Coloring_Book::Move_Zoom() {
    // Panning needs the zoomed state and two fingers down, since one finger paints. The movement
    // is taken from the first finger alone.
    if (!Zoomed || Touch_1_ID == -1 || Touch_2_ID == -1) return false;
    const double dx = std::floor(Touch_1_Pos.x - Zoom_Last_Move.x + 0.5);
    const double dy = std::floor(Touch_1_Pos.y - Zoom_Last_Move.y + 0.5);
    // Unlike in Zoom_Page, the layer is already enlarged here, so its measured size is used as it
    // is and not doubled.
    const double W = Pages->width(), H = Pages->height();
    double x = int(Pages->x()) + dx, y = int(Pages->y()) + dy;
    x = std::min(x, -171.0);
    y = std::min(y, 0.0);
    x = std::max(x, -(W - 1366 + 171));
    y = std::max(y, -(H - 768));
    // The zoom animation may still be moving the layer and would pull it back. Its scale part is
    // left running.
    pb::killTweensOf(Pages.get(), {"x", "y"});
    Pages->setX(x);
    Pages->setY(y);
    Zoom_Last_Move = Touch_1_Pos;
    return true;
}

void Coloring_Book::Initialize_Touch() {
    Touch_1_ID = Touch_2_ID = -1;
    Touch_1_Pos = Touch_2_Pos = {0, 0};
}

void Coloring_Book::Destroy_Touch() {
    Touch_1_ID = Touch_2_ID = -1;
    Touch_1_Pos = Touch_2_Pos = {};
}

void Coloring_Book::onTouchBegin(pb::MouseEvent& e) {
    const pb::Point p = globalToLocal({e.stageX, e.stageY});
    // A third finger is ignored while two are being followed.
    if (Touch_1_ID != -1 && Touch_2_ID != -1) return;
    if (Touch_1_ID != -1) {
        Touch_2_ID = e.touchPointId;
        Touch_2_Pos = p;
        if (Zoomed) {
            Zoom_Last_Move = Touch_1_Pos;
            if (we_Painting) {
                // A second finger on the zoomed canvas takes the stroke back and pans instead.
                we_Painting = false;
                // The stroke had faded the HUD out, and as painting ends here it is brought back
                // now. The top undo entry is the copy made when this stroke began, so one undo
                // removes just that stroke.
                if (!Hud_Visible) ShowHide_Hud();
                Draw_Undo();
            }
        }
        return;
    }
    Touch_1_ID = e.touchPointId;
    Touch_1_Pos = p;
}

void Coloring_Book::onTouchMove(pb::MouseEvent& e) {
    const pb::Point p = globalToLocal({e.stageX, e.stageY});
    if (e.touchPointId == Touch_1_ID) Touch_1_Pos = p;
    else if (e.touchPointId == Touch_2_ID) Touch_2_Pos = p;
}

void Coloring_Book::onTouchEnd(pb::MouseEvent& e) {
    if (e.touchPointId != Touch_1_ID && e.touchPointId != Touch_2_ID) return;
    // Lifting either finger forgets both, so the one still down neither pans nor resizes until it
    // touches anew. A sticker being moved is put down at the same time.
    Touch_1_ID = Touch_2_ID = -1;
    if (Tools_Mode == "Moving_Sticker") MouseUp_Sticker();
}

// --- Stickers ----------------------------------------------------------------------------------

std::shared_ptr<pb::Sprite> Coloring_Book::stickerObject(int position) const {
    auto draw = sheet("Sticker_Draw");
    // Strip position 4 is frame 0 of the drawing sheet. Positions outside the sheet give null,
    // which callers treat as no sticker.
    const int frame = position - 4;
    if (!draw || frame < 0 || frame >= draw->Frame_Count()) return nullptr;
    return centred(draw->Get_Sprite(frame), "Sticker");
}

static double zoomOf(const pb::DisplayObjectContainer* layer) { return layer ? layer->scaleX() : 1; }

void Coloring_Book::Create_Sticker() {
    auto object = stickerObject(Sticker_Image_Selected);
    if (!object) return;
    // Recorded before the sticker joins the list, so undoing removes it again.
    Add_Undo(false);
    const pb::Point m = pointer();
    object->setX(m.x);
    object->setY(m.y);
    // While dragged, a sticker belongs to the scene and not to the canvas layer. It takes the
    // layer's zoom into its own scale, so it looks the size it will have once placed.
    object->setScaleX(zoomOf(Pages.get()));
    object->setScaleY(zoomOf(Pages.get()));
    scene_mc->addChild(object);
    Stickers.push_back({object, true, Sticker_Image_Selected, 1});
    Tools_Mode = "Moving_Sticker";
    if (auto t = child("Tools_Sticker_Trash")) t->setVisible(true);
}

bool Coloring_Book::Click_Stickers_Active() {
    const pb::Stage* s = stage();
    if (!s) return false;
    for (auto& rec : Stickers) {
        // A sticker already in the hand is passed over; both its bounds and the pointer are taken
        // in stage coordinates, so zoom makes no difference.
        if (rec.active || !rec.object->getBounds(s).contains(s->mouseX(), s->mouseY())) continue;
        Add_Undo(false);
        rec.active = true;
        // Moves the sticker from the canvas layer to the scene, which changes its coordinates.
        // Position and scale are therefore set again from the pointer and the zoom.
        if (auto parent = rec.object->parent()) parent->removeChild(rec.object.get());
        const pb::Point m = pointer();
        rec.object->setX(m.x);
        rec.object->setY(m.y);
        rec.object->setScaleX(rec.scale * zoomOf(Pages.get()));
        rec.object->setScaleY(rec.scale * zoomOf(Pages.get()));
        scene_mc->addChild(rec.object);
        Tools_Mode = "Moving_Sticker";
        if (auto t = child("Tools_Sticker_Trash")) t->setVisible(true);
        return true;
    }
    return false;
}

void Coloring_Book::Move_Sticker() {
    for (auto& rec : Stickers) {
        if (!rec.active) continue;
        if (Touch_1_ID != -1 && Touch_2_ID != -1) {
            // The distance between two fingers sets the size, held between 64 and 200: 64 or less
            // gives 0.66, 100 gives 0.75, and 200 or more gives 1. The sticker does not move
            // meanwhile.
            const double d = std::clamp(std::hypot(Touch_1_Pos.x - Touch_2_Pos.x, Touch_1_Pos.y - Touch_2_Pos.y), 64.0, 200.0);
            rec.scale = d * 0.5 / 200 + 0.5;
            rec.object->setScaleX(rec.scale * zoomOf(Pages.get()));
            rec.object->setScaleY(rec.scale * zoomOf(Pages.get()));
        } else {
            const pb::Point m = pointer();
            rec.object->setX(m.x);
            rec.object->setY(m.y);
        }
    }
}

pb::Point Coloring_Book::stickerCanvasPoint(const StickerRecord& s) const {
    // A placed sticker already has canvas coordinates. One in the hand has page coordinates, which
    // need converting.
    if (!s.active) return {s.object->x(), s.object->y()};
    return toCanvas({s.object->x(), s.object->y()});
}

void Coloring_Book::MouseUp_Sticker() {
    auto trash = child("Tools_Sticker_Trash");
    const pb::Point m = pointer();
    for (size_t i = 0; i < Stickers.size(); ++i) {
        StickerRecord& rec = Stickers[i];
        if (!rec.active) continue;
        // The trash is tested with the pointer, but the HUD areas with the sticker itself: a
        // sticker that merely touches the HUD is removed too.
        bool drop = on(trash.get(), m);
        if (!drop)
            for (const char* area : {"Color_Hud_Colision_1", "Color_Hud_Colision_2"})
                if (auto a = child(area); a && rec.object->hitTestObject(*a)) drop = true;
        if (drop) {
            if (auto parent = rec.object->parent()) parent->removeChild(rec.object.get());
            Stickers.erase(Stickers.begin() + long(i));
        } else {
            // Must be read while the sticker still counts as active; once the flag is cleared,
            // stickerCanvasPoint would return the page coordinates unconverted.
            const pb::Point c = stickerCanvasPoint(rec);
            rec.active = false;
            if (auto parent = rec.object->parent()) parent->removeChild(rec.object.get());
            rec.object->setX(c.x);
            rec.object->setY(c.y);
            // The zoom is taken out of the scale again, since the canvas layer now supplies it.
            rec.object->setScaleX(rec.scale);
            rec.object->setScaleY(rec.scale);
            Pages->addChild(rec.object);
        }
        // At most one sticker is in the hand. Stopping here also matters after the erase, which
        // leaves the loop's reference without its record.
        break;
    }
    Tools_Mode = "Sticker_Selection";
    if (trash) trash->setVisible(false);
}

void Coloring_Book::Create_Premade_Sticker(int position, pb::Point point, double scale) {
    // Places a sticker from stored values, for loading and for undo. It adds no undo entry and
    // does not mark the work as changed, so merely opening a page causes no save.
    auto object = stickerObject(position);
    if (!object || !Pages) return;
    object->setX(point.x);
    object->setY(point.y);
    object->setScaleX(scale);
    object->setScaleY(scale);
    Pages->addChild(object);
    Stickers.push_back({object, false, position, scale});
}

void Coloring_Book::Destroy_Stickers() {
    for (auto& rec : Stickers)
        if (auto parent = rec.object->parent()) parent->removeChild(rec.object.get());
    Stickers.clear();
}

std::vector<SavedWork::Sticker> Coloring_Book::Duplicate_Sticker_Array() const {
    std::vector<SavedWork::Sticker> out;
    for (const auto& rec : Stickers) {
        const pb::Point c = stickerCanvasPoint(rec);
        // For a sticker in the hand the record's scale is used, because the object's own scale
        // includes the zoom at that time.
        out.push_back({rec.position, c.x, c.y, rec.active ? rec.scale : rec.object->scaleX()});
    }
    return out;
}

// --- Undo --------------------------------------------------------------------------------------

void Coloring_Book::Add_Undo(bool canvasEntry) {
    UndoEntry e;
    e.canvas = canvasEntry;
    if (canvasEntry) {
        // Without a canvas there is nothing to keep, and the work is not marked as changed either.
        if (!Color_Canvas || !Color_Canvas->bitmapData()) return;
        // The canvas goes on being painted in place, so the entry needs its own copy of the
        // pixels. Sticker entries keep just a list of values.
        e.copy = Color_Canvas->bitmapData()->clone();
    } else {
        e.stickers = Duplicate_Sticker_Array();
    }
    Undos.push_back(std::move(e));
    // Over the limit the oldest entry goes first, and its picture is freed at once, since each
    // canvas copy is a full-size bitmap.
    while (Undos.size() > size_t(UNDO_LIMIT)) {
        if (Undos.front().copy) Undos.front().copy->dispose();
        Undos.pop_front();
    }
    markChanged();
}

void Coloring_Book::Draw_Undo() {
    if (Undos.empty()) return;
    // The entry is taken off the list before it is applied. It restores either the canvas or the
    // stickers, and the other part of the page stays as it is.
    UndoEntry e = std::move(Undos.back());
    Undos.pop_back();
    if (e.canvas) {
        auto canvas = pb::BitmapData::create(e.copy->width(), e.copy->height(), false, 0xFFFFFFFF);
        canvas->draw(*e.copy);
        Color_Canvas->setBitmapData(canvas);
        e.copy->dispose();
    } else {
        Destroy_Stickers();
        for (const auto& s : e.stickers) Create_Premade_Sticker(s.position, {s.x, s.y}, s.scale);
    }
    // Taking something back is a change too: the page may have been saved with it, so it has to be
    // written again.
    markChanged();
}

void Coloring_Book::Clear_Undos() {
    for (auto& e : Undos)
        if (e.copy) e.copy->dispose();
    Undos.clear();
}

// --- Saved work --------------------------------------------------------------------------------

void Coloring_Book::Save_Canvas() {
    // The saving flag turns away a second save that begins while one is running.
    if (Curent_Page == 0 || !Color_Canvas || saving_) return;
    // Until the saved picture has been loaded, the canvas on view is blank, and writing it would
    // replace the child's earlier work.
    if (!canvasHolds_) {
        App::Log("Coloring_Book: page " + std::to_string(Curent_Page) +
                     " is not saved now: its saved work has not finished loading",
                 true);
        return;
    }
    if (!workChanged_) return;
    saving_ = true;
    // The mark is cleared only when the save succeeded, so after a failure the next Stop, Pause or
    // page change tries again.
    if (SavedWork::save(Curent_Page, *Color_Canvas->bitmapData(), Duplicate_Sticker_Array())) workChanged_ = false;
    saving_ = false;
}

void Coloring_Book::Load_Stickers() {
    const std::string file = SavedWork::stickerFile(Curent_Page);
    if (!pb::Files::exists(pb::Files::Root::Storage, file)) return;
    auto text = pb::Files::readText(pb::Files::Root::Storage, file);
    if (!text) {
        App::Log("Coloring_Book: the sticker file '" + file + "' could not be read; the page shows no stickers");
        return;
    }
    auto draw = sheet("Sticker_Draw");
    // Last valid sticker position for the drawing sheet: 30 frames give 33, counting from 4. The
    // parser receives both ends of the range.
    const int last = 4 + (draw ? draw->Frame_Count() : 0) - 1;
    auto stickers = SavedWork::parseStickers(*text, 4, last, file);
    if (!stickers) return;
    for (const auto& s : *stickers) Create_Premade_Sticker(s.position, {s.x, s.y}, s.scale);
}

void Coloring_Book::Save_To_Cam() {
    // Presses are turned away while the picture is made; the phase goes back to painting at the
    // end, whether or not the save worked.
    Page_Phase = PHASE_WAIT;
    bool saved = false;
    if (camSave && Pages) {
        auto whole = pb::BitmapData::create(CANVAS_WIDTH, CANVAS_HEIGHT, true, 0);
        whole->draw(*Pages);  // the layer in its own canvas space: unzoomed, at scale 1
        // The picture is cut to the width the screen shows, taken from the middle: a canvas of
        // 1366 on a screen of 1024 starts at x 171.
        const int w = std::clamp(EntryObject::localWidth, 1, CANVAS_WIDTH);
        auto picture = pb::BitmapData::create(w, whole->height(), true, 0);
        picture->copyPixels(*whole, {double((CANVAS_WIDTH - w) / 2), 0, double(w), double(whole->height())}, {0, 0});
        saved = camRoll_.addBitmapData(*picture, "Colouring");
    }
    if (saved) {
        sndCamera->Start();
    } else {
        App::Log("Coloring_Book: the picture could not be saved to the camera roll");
        if (cMain && cMain->gc) {
            // Built-in texts are the fallback; an entry in the shell's string table replaces them.
            nlohmann::json texts = {{"Title", "Sorry"}, {"Prompt", "The picture could not be saved."}};
            const auto& messages = cMain->gStrings;
            if (messages.contains("Messages") && messages["Messages"].contains("Msgbox_Coloring_PhotoFailed"))
                texts = messages["Messages"]["Msgbox_Coloring_PhotoFailed"];
            clsMsgBox::create(cMain, texts, cMain->gc->messages_Mainmenu_Info, "OkOnly", "Coloring_Photo_Failed");
        }
    }
    Page_Phase = PHASE_PAINT;
}
