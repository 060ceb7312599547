// A thumbnail menu of the navigation bar: a scrolling menu on its panel that slides open and shut
// behind the bar, with thumbnail buttons made in code or filled into the art's slots.
#pragma once
#include <map>
#include <memory>
#include <string>

#include "kit/clsGradientDynamicText.h"
#include "menus/ScrollingMenu.h"

class EntryObject;

class ZND_ScrollingMenu : public ScrollingMenu {
public:
    static constexpr double BUTTON_X = 75;   ///< x of button 0 in menu_mc; button k at + CELL_WIDTH * k
    static constexpr double BUTTON_Y = 68;   ///< y of every button made in code
    static constexpr double CELL_WIDTH = 150;
    static constexpr double THUMB_X = -60, THUMB_Y = -54;  ///< thumbnail's corner from its button
    static constexpr double TEXT_X = 0, TEXT_Y = 55;        ///< caption's centre from its button

    /// Takes the children of `symbol` of the bar's art, puts the "Navbar_SliderBackground" picture
    /// at the bottom (where the art's bg_mc stands) and starts hidden and shut.
    ZND_ScrollingMenu(int menuType, ClickCallback callback, EntryObject* cMain, const std::string& symbol);

    EntryObject* cMain;
    bool Closed = true, Closing = false, Opened = false;
    double OpenY = 0, CloseY = 0;
    double OpenTime = 0.75;  ///< seconds of a full slide

    /// The menu's own buttons or slots, then the scrolling menu's collection (the bar calls it
    /// once after Init).
    void InitializeButtons() override;
    /// A thumbnail button "button_<number>" at (x, BUTTON_Y) on top of menu_mc: the picture of
    /// `icon`, the caption below it, and the grey cover, shown only when `greyed`.
    void addButton(const std::string& icon, const std::string& caption, int number, double x, bool greyed = false);
    /// The caption linked to button `number` gets `text`; false when there is none.
    bool updateText(int number, const std::string& text);
    /// Re-reads every caption from the current language's data (after a language change).
    virtual void updateButtonText() {}
    /// Hides the mark (the games and video menus before they open).
    virtual void Update() { setCurrent(-1); }

    /// Slides up to OpenY (0.75 s from shut, less from part way); takes input once open.
    void Open();
    /// Slides down to CloseY; hidden and stopped once shut.
    void Close();

    /// The caption linked to a button or slot (null when none).
    std::shared_ptr<clsGradientDynamicText> caption(int number) const;

protected:
    /// Fills the buttons (a subclass's part of InitializeButtons).
    virtual void makeButtons() {}
    /// Links `text` to button `number` as its caption.
    void linkCaption(int number, std::shared_ptr<clsGradientDynamicText> text);
    /// The art's slot "button_<number>" in menu_mc, or null.
    std::shared_ptr<pb::DisplayObjectContainer> slot(int number) const;
    /// Fills slot `number`: the picture into its icon_mc, a caption named `captionName` at the
    /// caption's place, and shows it. False (logged) when the art has no such slot.
    bool fillSlot(int number, const std::string& picture, const std::string& text, const char* captionName,
                  const std::string& what);

private:
    void slide(double to, double seconds, bool opening);
    std::map<int, std::shared_ptr<clsGradientDynamicText>> captions_;
};

using ZND_ScrollingMenuPtr = std::shared_ptr<ZND_ScrollingMenu>;
