// The colouring book: numbered line drawings painted region by region with four stamping tools and
// a fill bucket, stickers, undo, zoom, and each page's work kept in app storage.
#pragma once
#include <deque>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "anim/SheetTemplate.h"
#include "book/ZND_BookPage.h"
#include "colouring/SavedWork.h"
#include "platform/Bitmap.h"
#include "platform/BitmapData.h"
#include "platform/CameraRoll.h"
#include "platform/ClipLibrary.h"
#include "platform/LifeToken.h"
#include "platform/Sprite.h"
#include "platform/Stage.h"
#include "sound/SoundEx.h"

/// Scene "scenes/pages/Coloring_Book.xml" (symbol Coloring_Book; its scene_mc holds the canvas
/// layer `Pages` and the HUD parts by name), pictures and rectangle sheets under
/// "_data/images/pages/Coloring/", line art "Coloring_Pages/Page_<n>.png" there, and for page n the
/// clip `Z_Page_<n>` of the same library whose shapes "P1", "P2", ... are the page's regions.
///
/// Spaces: movie space is the page's own (the pointer, the HUD, a dragged sticker); canvas space is
/// the 1366 x 768 art area of the layer `Pages`, at (-171, 0) and scale 1 unzoomed, scale 2 zoomed.
///
/// A press in the painting phase that no HUD part takes finds the region under it (the lowest
/// number wins) and starts a stroke: every frame the tool's tip is stamped at most 10 canvas px
/// apart along the pointer's path, masked by that region, so paint never leaves it; the bucket
/// fills the whole region once. White is the eraser. The line art lies above the paint.
///
/// Saved work (see SavedWork) is written when the app is deactivated, when a modal screen opens
/// over the book (so the exit prompt finds it saved), before a page change, at the exit button and
/// whenever the shell stops or destroys the page; a save is skipped while the canvas does not hold
/// the current page's loaded work (page change, saved picture still decoding) and when nothing
/// changed since the work was loaded or saved, so a bad file is not replaced until the child paints.
/// Presses while a modal screen is open paint nothing. The stage's touch-point mode is switched on
/// at Start and put back as it was when the page stops.
class Coloring_Book : public ZND_BookPage {
public:
    static constexpr const char* IMAGE_FOLDER = "_data/images/pages/Coloring/";
    static constexpr const char* LINES_FOLDER = "images/pages/Coloring/Coloring_Pages/";  ///< in the app folder
    static constexpr const char* SCENE = "scenes/pages/Coloring_Book.xml";
    static constexpr int CANVAS_WIDTH = 1366, CANVAS_HEIGHT = 768;
    static constexpr int UNDO_LIMIT = 5;
    /// The 25 paint colours; colour k sits at strip position k + 4.
    static constexpr uint32_t Drawing_Colors[25] = {
        0xEF3A43, 0xEC5C46, 0xFFB955, 0xFDE073, 0xFFAD95, 0xE19AA4, 0xFEBAE3, 0xE96AA4, 0xE444BD,
        0xD893E8, 0xBF99D4, 0x7876B6, 0x5E7BBD, 0x809CD1, 0xA8DEF2, 0x33C1E5, 0xADFEDD, 0x23806D,
        0x60BEA8, 0x98D967, 0x70DF70, 0xFFFFFF, 0xB3B1A3, 0x000215, 0xAD6C29};

    // Phases of the frame machine.
    static constexpr int PHASE_WAIT = -1, PHASE_READY = 0, PHASE_PAINT = 1, PHASE_CHOSEN = 99, PHASE_CHANGE = 100,
                         PHASE_EXIT = 9090, PHASE_LEAVING = 9091, PHASE_LEFT = 9092;

    /// One strip of the HUD: an item is named by its position, the first one 4.
    struct StripItem {
        std::shared_ptr<pb::Sprite> picture;
        double baseX = 0;
    };
    struct Strip {
        pb::Point origin;
        double lastStep = 2;
        double offset = 0;
        double width = 0;
        std::vector<StripItem> items;
        StripItem* at(int position) {
            const int i = position - 4;
            return i >= 0 && i < int(items.size()) ? &items[size_t(i)] : nullptr;
        }
    };
    /// A placed or dragged sticker: its object (the picture centred on it), whether it is being
    /// dragged, its picture position (4 + frame of Sticker_Draw) and its base scale.
    struct StickerRecord {
        std::shared_ptr<pb::Sprite> object;
        bool active = false;
        int position = 4;
        double scale = 1;
    };
    /// An undo step: a copy of the canvas, or the stickers as they were.
    struct UndoEntry {
        bool canvas = true;
        pb::BitmapDataPtr copy;
        std::vector<SavedWork::Sticker> stickers;
    };

    Coloring_Book();
    ~Coloring_Book() override;

    // --- Life cycle -----------------------------------------------------------------------------
    void Init() override;
    /// Takes the two stage hooks out, then the base Reset.
    void Reset() override;
    /// Base Start; the HUD built (once); the hooks and touch listeners in; touch points on; page 1 set up.
    void Start() override;
    /// Saves, puts the touch mode back, then the base Stop.
    void Stop() override;
    /// Saves, then the base Pause.
    void Pause() override;
    /// Saves, the base Destroy, then the undo copies, stickers, touch state, listeners and hooks go.
    void Destroy() override;

    // --- Painting -------------------------------------------------------------------------------
    int Curent_Page = 0;
    int Page_Phase = PHASE_WAIT;
    std::shared_ptr<pb::MovieClip> Page;  ///< region clip of the current page ("Shapes_Page"), null when missing
    std::string Selected_Peice;
    pb::BitmapDataPtr Draw_Mask;          ///< the stroke's region, anti-aliased alpha
    pb::Point Draw_Mask_At;               ///< that region's top-left in canvas space
    std::string Selected_Brush = "Brush_0";
    int Selected_Color_Scroll = 12;
    uint32_t Color_Transform = 0xE444BD;  ///< the chosen colour (white for the eraser)
    pb::BitmapDataPtr Brush;              ///< the tool's tip in the chosen colour
    std::shared_ptr<pb::Bitmap> DB;       ///< the tip shown at the stamp scale
    pb::BitmapDataPtr MB;                 ///< the stamp at its scaled size, whole pixels
    bool we_Painting = false;
    pb::Point Mouse_Old_Pos, Mouse_New_Pos;
    std::shared_ptr<pb::Bitmap> Color_Canvas, Color_Lines;
    std::shared_ptr<pb::DisplayObjectContainer> Pages;  ///< the canvas layer

    void Setup_Page();
    void Reset_Canvas();
    bool Select_Draw_Peice();
    void Select_Brush(const std::string& id);
    void Set_Brush();
    void SetMaskBitmap();
    void Process_Draw();
    /// The stamp scale: size factor x 1.2 for the paintbrush and the spray, the factor otherwise.
    double stampScale() const;
    /// The brush size factor (0.5 to 2.0), held as the size bubble's scale.
    double sizeFactor() const;

    // --- HUD ------------------------------------------------------------------------------------
    std::string Tools_Mode = "Tool_Selection";
    int Selected_Scroll_Brush = 0;
    std::vector<Strip> Selectable_Brushes;
    std::shared_ptr<pb::Sprite> Tools_Menu, Tools_ScrollBar, Tools_Scaler, Scroller_Bar, Scroller_Display;
    std::shared_ptr<pb::Bitmap> Mask;
    std::shared_ptr<pb::Sprite> Pencil_Sprite_1, Tools_Fill_Glow;
    std::shared_ptr<pb::Sprite> Scaller_Bar, More_Tab, Tools_Undo, More_BTN, Recycle_BTN, Save_BTN;
    std::vector<std::shared_ptr<pb::Sprite>> Previews;
    /// The page number each thumbnail of the page strip opens (pages whose region clip exists).
    std::vector<int> Page_Numbers;
    pb::Point Tools_Last_Mouse, Page_Original_Mouse, Zoom_Last_Move;
    bool More_Extended = false, YesNo_Open = false, Hud_Visible = true, Zoomed = false;
    int Touch_1_ID = -1, Touch_2_ID = -1;
    pb::Point Touch_1_Pos, Touch_2_Pos;
    double Scroll_Sticker_Speed_Treshold = 3, Select_Sticker_Speed_Treshold = 9;

    void MouseOnDown(pb::MouseEvent& event);
    void MouseOnUp(pb::MouseEvent& event);
    void Build_Tool_Selection();
    void Scroll_Template(Strip& record, double step, bool paged = false);
    void Show_Templates(Strip& record, bool paged = false);
    void Hide_Templates();
    void Update_Tools();
    bool Click_Tools();
    void unClick_Tools();
    void Prep_Next_Page(int position);
    void To_Next_Page_Load(int position);
    void Extend_More();
    void ShowHide_Hud();
    void Show_YesNo();
    void Click_YesNo();
    void Hide_YesNo();
    void Zoom_Pic();
    bool Move_Zoom();
    void onTouchBegin(pb::MouseEvent& event);
    void onTouchMove(pb::MouseEvent& event);
    void onTouchEnd(pb::MouseEvent& event);

    // --- Stickers, undo and saved work ---------------------------------------------------------
    std::vector<StickerRecord> Stickers;
    int Sticker_Image_Selected = 0;
    std::deque<UndoEntry> Undos;
    bool camSave = false;
    /// The interface sounds on the sound-effects bus: HUD buttons, picks, the photo.
    std::unique_ptr<SoundEx> sndHUD, sndPick, sndCamera;

    void Create_Sticker();
    bool Click_Stickers_Active();
    void Move_Sticker();
    void MouseUp_Sticker();
    void Create_Premade_Sticker(int position, pb::Point point, double scale);
    void Destroy_Stickers();
    std::vector<SavedWork::Sticker> Duplicate_Sticker_Array() const;
    void Add_Undo(bool canvasEntry);
    void Draw_Undo();
    void Clear_Undos();
    /// Writes the page's two files when the canvas holds its loaded work and something changed.
    void Save_Canvas();
    void Load_Stickers();
    /// The camera-roll picture: the layer unzoomed, cropped to the visible width; its sound only
    /// on success, a message box when it could not be saved.
    void Save_To_Cam();

    /// The sheets, by name: Tools, Brushes, Buckets, Chalks, Crayons, Sprays, Pages, Stickers,
    /// Sticker_Draw, Reusables, Draw_Brush, Preview_Brush.
    SheetTemplatePtr sheet(const std::string& name) const;
    /// True once the canvas holds the current page's loaded work (no decode pending).
    bool canvasHoldsPage() const { return canvasHolds_; }
    /// Something changed since the page's work was loaded or last written.
    bool workChanged() const { return workChanged_; }
    /// The pointer in movie space.
    pb::Point pointer() const;
    /// A movie-space point in canvas space (through the layer's current transform).
    pb::Point toCanvas(pb::Point movie) const;
    /// The last camera-roll file written (tests).
    const pb::CameraRoll& cameraRoll() const { return camRoll_; }

protected:
    void handleFrame(pb::Event& event) override;
    void AssetsLoaded() override;

private:
    struct NamedSheet {
        std::string name;
        SheetTemplatePtr sheet;
    };
    std::shared_ptr<pb::DisplayObject> child(const std::string& name) const;
    std::shared_ptr<pb::DisplayObjectContainer> holder(const std::string& name) const;
    bool on(const std::string& name, pb::Point movie) const;
    bool on(const pb::DisplayObject* object, pb::Point movie) const;
    bool insideWindow(pb::Point movie) const;
    void playHud();
    void playPick();
    void Load_Lines();
    void Load_Canvas();
    void decodeLater(std::vector<uint8_t> bytes, std::function<void(pb::BitmapDataPtr)> done);
    void Assemble_Templates();
    Strip Assemble_A_Template(const std::string& sheetName, double step, double gap, double scale,
                              const std::vector<int>* frames = nullptr);
    bool Click_Tool_Selection(Strip& record);
    bool Click_Colors(Strip& record);
    bool Click_Page(Strip& record);
    void unClick_Page(Strip& record);
    bool Click_Sticker(Strip& record);
    void toToolChooser();
    void sizeSliderStep();
    void placeBubble();
    void Zoom_Page();
    void Zoom_Reset();
    void Initialize_Touch();
    void Destroy_Touch();
    void addHooks();
    void removeHooks();
    void restoreTouchMode();
    std::shared_ptr<pb::Sprite> stickerObject(int position) const;
    pb::Point stickerCanvasPoint(const StickerRecord& s) const;
    void markChanged() { workChanged_ = true; }
    void waitForSheets();

    std::shared_ptr<pb::ClipLibrary> library_;
    std::vector<NamedSheet> sheets_;
    pb::CameraRoll camRoll_;
    bool hudBuilt_ = false, hooked_ = false, touchListening_ = false, saving_ = false;
    bool canvasHolds_ = false, workChanged_ = false, wasPaused_ = false;
    uint64_t generation_ = 0;  // bumped by every page set-up and by Destroy: older decodes are dropped
    std::vector<std::thread> decoders_;
    pb::Stage* touchStage_ = nullptr;
    std::optional<pb::Stage::MultitouchMode> touchModeBefore_;
    pb::LifeToken life_;
};
