// Layout and style values of the book's main menu: button places, the read-to-me glow and the labels.
#pragma once
#include <memory>

#include <pugixml.hpp>

#include "kit/clsStandardButtonSettings.h"
#include "kit/clsTextData.h"
#include "platform/Geometry.h"

class clsGlobalConstants;

class clsMainMenuConstants {
public:
    /// Gives every field its value; the label colours are the palette objects of `gc` itself.
    explicit clsMainMenuConstants(const clsGlobalConstants& gc);

    /// Destroys the help and read-to-me button settings and drops them. The points are plain
    /// values and stay readable.
    void destroy();

    /// Replaces the help label's letter spacing with local.xml's MainMenu/HelpSpacing (`localXML`
    /// is the document or its root element). A missing or non-numeric value is logged and the
    /// spacing is left as it was. Returns whether the spacing was taken from the file.
    bool applyHelpSpacing(const pugi::xml_node& localXML);

    /// Where language button `k` (from 0, in the order of the language list) stands: leftwards
    /// from the right end of `Language_Buttons`, one button width plus a 2-pixel gap apart.
    pb::Point languageButtonPosition(int k) const;

    /// Where the more-apps button of width `width` stands: on the help button's line, its own width
    /// plus 125 further left.
    pb::Point moreAppsButtonPosition(double width) const;

    /// Position of the read-to-me (start reading) button.
    pb::Point ReadToMe_Loc;
    clsStandardButtonSettingsPtr ReadToMe_Button;
    /// Whether the read-to-me pictures, opened picture and glow are drawn mirrored.
    bool ReadToMe_Mirrored = false;
    /// Where the read-to-me glow is put when the reader chooses the button.
    pb::Point ReadToMe_Glow;
    /// The glow is centred on `ReadToMe_Glow` (rather than hung from its top-left corner).
    bool ReadToMe_Centered = true;
    /// Picture offset given to the read-to-me button together with its opened picture.
    pb::Point ReadToMe_OpenOffset;
    /// Position of the help button.
    pb::Point Help_Loc;
    /// Help button style; the menu rewrites its letter spacing from local.xml.
    clsStandardButtonSettingsPtr Help_Button;
    /// Caption of the more-apps button (offset added to its place inside the button).
    clsTextDataPtr Shop_Text;
    /// x: right end of the first language button, y: their line, width: one button's width.
    pb::Rect Language_Buttons;
};
