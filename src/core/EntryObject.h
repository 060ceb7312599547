// What the app folders below the shell may use of the entry object: the design and art areas, its
// frame, stage-press and options-changed lists, the modal stack and the pause, the page layer, and
// the constants and strings it loads. The shell's clsMain is the one implementation.
#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "core/CallbackList.h"
#include "core/Hooks.h"
#include "platform/DisplayObject.h"
#include "platform/Sprite.h"

class clsGlobalConstants;

class EntryObject : public pb::Sprite {
public:
    static constexpr int32_t MOVIE_WIDTH = 1024;
    static constexpr int32_t MOVIE_HEIGHT = 768;
    static constexpr int32_t APP_WIDTH = 1366;
    static constexpr int32_t APP_HEIGHT = 768;
    static constexpr int32_t APP_X = -171;
    static constexpr int32_t APP_Y = 0;

    /// The screen's size in pixels and the visible part of the design space, set by the fit.
    static int32_t screenWidth, screenHeight;
    static double screenRatio, movieRatio, diffRatio;
    /// Visible width in design units, 1024 (4:3 or taller) to 1366; the height is always 768.
    static int32_t localWidth, localHeight;
    /// How far the visible area reaches beyond the design area on each side (0 to 171; y 0).
    static double offsetX, offsetY;
    /// Old device: no page-turn shadows, no costly game effects. Copied from DeviceInfo.
    static bool isSlow;

    /// The one instance (null before it is made and after it is gone).
    static EntryObject* Main;

    EntryObject();
    ~EntryObject() override;

    std::shared_ptr<clsGlobalConstants> gc;  ///< made by the entry object's Init
    /// The language's strings file as nested dictionaries, e.g. gStrings["Messages"]["Msgbox_App_Close"];
    /// made by Init (empty when the file did not load).
    nlohmann::json gStrings = nlohmann::json::object();
    std::shared_ptr<pb::Sprite> PageObjects;  ///< the page layer, child 0
    int32_t playMode = 0;  ///< reading mode pages copy when they are made (read to me)
    /// The app is paused: a modal screen is open or the app is inactive. A plain flag.
    bool Paused = false;
    /// From a stage press to the next stage release; a dragged object that ends its drag clears it too.
    bool IsMouseDown = false;
    /// Open modal screens, newest last.
    std::vector<std::shared_ptr<pb::DisplayObject>> Modal;

    /// A modal screen opening: Paused, then the screen pushed on Modal.
    void pushModal(const std::shared_ptr<pb::DisplayObject>& screen);
    /// A modal screen closing: its first entry leaves Modal, then Paused = Modal is not empty.
    void popModal(const pb::DisplayObject* screen);

    // The four callback lists. Keys identify callbacks (owner address plus a tag): adding a key
    // already listed does nothing, removing takes out every copy; all may be called from inside
    // a dispatch. Every entry listed when a dispatch begins and not removed before its turn is
    // called once; one added during the dispatch is called in the same pass unless its key was
    // already called in it.
    using FrameCallback = ::FrameCallback;
    using MouseCallback = ::MouseCallback;
    using OptionsCallback = ::OptionsCallback;
    using AddFrameHook = ::AddFrameHook;
    using AddMouseHook = ::AddMouseHook;
    using RemoveHook = ::RemoveHook;
    /// Called every stage frame (guarded only while developer mode is off).
    void addEnterFrame(const void* key, FrameCallback callback);
    void removeEnterFrame(const void* key);
    /// Called on every stage press / release that reaches the stage (not guarded).
    void addStageMouseDown(const void* key, MouseCallback callback);
    void removeStageMouseDown(const void* key);
    void addStageMouseUp(const void* key, MouseCallback callback);
    void removeStageMouseUp(const void* key);
    /// Called by Options_Changed (always guarded).
    void addOptionsChanged(const void* key, OptionsCallback callback);
    void removeOptionsChanged(const void* key);
    /// How many callbacks each list holds (leak checks: a stopped object has left them).
    size_t enterFrameCount() const { return EnterFrameCallbacks.size(); }
    size_t stageMouseDownCount() const { return StageMouseDownCallbacks.size(); }
    size_t stageMouseUpCount() const { return StageMouseUpCallbacks.size(); }
    /// Calls every options-changed callback; an error is logged and the rest still run.
    void Options_Changed();

    // --- Navigation: what the main menu, the navigation bar and the pages ask of the shell -------
    int32_t CurrentPage = -1;  ///< -1 main menu, 0..n-1 a book page, -2 an off-book page
    int32_t ReturnPage = -1;   ///< the CurrentPage the off-book page shown was entered from

    /// Forward to a book page (negative: the next one); outside the page order: the main menu.
    virtual void NextPage(int32_t index = -1) = 0;
    /// Backward to a book page or, with -1, to the main menu (below -1: the previous page).
    virtual void PrevPage(int32_t index = -2) = 0;
    /// Cross-fade to an off-book page made by the page registry under `pageName`; `from` is the
    /// arrival kind the page gets.
    virtual void FadeToPage(const std::string& pageName, int32_t from) = 0;
    /// A page turn, a page load or a cross-fade is under way.
    virtual bool navigationBusy() const = 0;
    /// The page order of the current mode (interactive class names or static labels), and both.
    virtual const std::vector<std::string>& pageOrder() const = 0;
    virtual const std::vector<std::string>& interactivePageOrder() const = 0;
    virtual const std::vector<std::string>& staticPageOrder() const = 0;
    /// Whether the page registry can make a page of this name.
    virtual bool hasPageClass(const std::string& name) const = 0;
    /// The class a page-order name is made as ("Freemium" for the upsell page; empty when unknown).
    virtual std::string pageClassName(const std::string& name) const = 0;
    /// The page-order name of the page object shown (empty on the main menu).
    virtual std::string shownPageName() const = 0;
    /// The picture book back to interactive pages: the registry's order and the bar's page menu.
    virtual void useInteractivePages() = 0;
    /// Fade the page-turn arrows in (those that apply to the page shown) or out.
    virtual void showArrows() = 0;
    virtual void hideArrows(bool now = false) = 0;
    /// The navigation bar back from its slide-off for the colouring book (nothing without a bar).
    virtual void Show_NavBar() = 0;
    /// The screens the menus open: options dialog, help, more-apps screen, a video, a language.
    virtual void showOptions() = 0;
    virtual void ShowHelp() = 0;
    virtual void showMoreApps() = 0;
    /// Closes the more-apps screen while one is open (its close button, a failed age gate).
    virtual void hideMoreApps() = 0;
    /// Opens the store page of an app by its store id for the build's market (empty: this app).
    virtual void openStorePage(const std::string& id) = 0;
    virtual void playVideo(int32_t index) = 0;
    virtual void setLanguage(const std::string& code) = 0;

    /// Shows the statistics overlay when hidden, hides it when shown.
    virtual void toggleStats() = 0;
    /// Destroys the held options dialog, removes it and drops it.
    virtual void destroyOptions() = 0;

protected:
    CallbackList<pb::Event&> EnterFrameCallbacks;
    CallbackList<pb::MouseEvent&> StageMouseDownCallbacks;
    CallbackList<pb::MouseEvent&> StageMouseUpCallbacks;
    CallbackList<> OptionsChangedCallbacks;
};
