// An XML rectangle sheet: a picture strip whose rectangles, listed in an XML file, are cut out on demand.
#pragma once
#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "kit/ExternalImage.h"
#include "platform/BitmapData.h"
#include "platform/DisplayObjectContainer.h"
#include "platform/LifeToken.h"
#include "platform/LoaderQueue.h"
#include "platform/Sprite.h"

/// The XML (`folder + path + name + ".xml"`) loads at once through the sheet's own queue; the
/// picture (`path + name + ".png"`) is appended to the page's picture list and loads with the
/// page. Rectangles are the document's elements carrying `x`, `y`, `width` and `height`, in
/// document order (at most 9000); values are truncated toward zero. A document with an element
/// that has only some of the four, or a value that is no number or is negative, is logged and
/// gives no rectangles.
///
/// The two loads may finish in either order: the placing step puts picture 0 into the container
/// as soon as both are in, and a cut-out asked for before then (or for an index the sheet does
/// not hold, or a rectangle reaching outside the picture) is logged and comes back as an empty
/// sprite.
class SheetTemplate {
public:
    using Rectangle = std::array<int, 4>;  ///< x, y, width, height

    SheetTemplate(std::vector<ExternalImage>& assets, std::string folder, std::string path, std::string name,
                  std::shared_ptr<pb::DisplayObjectContainer> container = nullptr, bool centered = false,
                  std::vector<std::function<void()>>* callbacks = nullptr);
    ~SheetTemplate();
    SheetTemplate(const SheetTemplate&) = delete;
    SheetTemplate& operator=(const SheetTemplate&) = delete;

    std::string File_Directory;
    std::string File_Path;
    std::string File_Name;
    bool Return_Centered = false;
    std::shared_ptr<pb::LoaderQueue> queue;  ///< loads the XML
    std::shared_ptr<pb::Sprite> The_Sheet;   ///< the holder the page loads the picture into
    pb::BitmapDataPtr The_SheetData;         ///< the whole picture, made by the first cut-out
    std::optional<std::vector<Rectangle>> Sheet_Positions;  ///< none until the XML has been read
    std::shared_ptr<pb::DisplayObjectContainer> TempContainer;

    /// A new sprite holding its own copy of rectangle i (centred on the sprite's origin when the
    /// sheet is centred).
    std::shared_ptr<pb::Sprite> Get_Sprite(int i);
    int Frame_Count() const { return Sheet_Positions ? int(Sheet_Positions->size()) : 0; }
    /// Like Get_Sprite, but always the 320 x 320 square at the picture's top-left corner
    /// (transparent where the picture is smaller).
    std::shared_ptr<pb::Sprite> Loader_Pass_Sprite(int i);
    /// Releases the whole-picture copy, the rectangles, the holder and the container.
    void Destroy();

    /// Reads the rectangles of an XML text; empty (with `problem` set) when it is unusable.
    static std::vector<Rectangle> readRectangles(const std::string& xmlText, std::string& problem);
    /// The XML has arrived (the queue calls it; tests may too).
    void xmlLoaded(const std::string& xmlText);

private:
    void place();
    bool pictureIn() const;
    bool makeSheetData();
    // `mayReachOut`: the part of the rectangle outside the picture stays transparent.
    std::shared_ptr<pb::Sprite> cut(const pb::Rect& r, const std::string& what, bool mayReachOut = false);

    bool placePending_ = false;
    pb::LifeToken alive_;
};

using SheetTemplatePtr = std::shared_ptr<SheetTemplate>;
