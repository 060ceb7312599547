// The look of one kind of message box: text styles, sizes and margins, picture, content order,
// pop-in, backdrop and the images, label styles and places of its buttons.
#pragma once
#include <cstdint>
#include <limits>
#include <memory>
#include <vector>

#include "kit/clsSize.h"
#include "kit/clsStandardButtonSettings.h"
#include "kit/clsTextData.h"
#include "platform/BitmapData.h"
#include "platform/Geometry.h"

class clsMsgboxDefaults {
public:
    /// A look with the defaults: fresh nested records of its own, sizes 0 x 0, points (0, 0), no
    /// images, content order [1, 2, 3, 4], and `contentY` and `backgroundAlpha` not set (NaN).
    clsMsgboxDefaults();

    /// A new look that copies every number, point, size and text-style value of this one into
    /// records of its own, and shares the gradients, fonts, images and the content-order array.
    /// The four hit rectangles are not copied. This look is not changed.
    std::shared_ptr<clsMsgboxDefaults> CloneMessageBoxDefaults() const;

    /// Whether a number is still unset (NaN).
    static bool isUnset(double v) { return v != v; }

    /// Number of 33 ms steps of the pop-in; 0 means none.
    int32_t ScaleOnAppear_Steps = 0;
    /// Control value of the pop-in's scale curve (ends at 1).
    double ScaleOnAppear_Max = 0;
    /// Pixels added to the top of the vertically centred content block; must be set before use.
    double contentY = std::numeric_limits<double>::quiet_NaN();
    /// Picture shown as content item 1 (shared, never disposed by a user of the look).
    pb::BitmapDataPtr image_data;
    /// Alpha of the black backdrop behind the box; must be set before use.
    double backgroundAlpha = std::numeric_limits<double>::quiet_NaN();

    // Static (_s) and highlighted (_h) images of each button (shared).
    pb::BitmapDataPtr ok_bitmapData_s, ok_bitmapData_h;
    pb::BitmapDataPtr continue_bitmapData_s, continue_bitmapData_h;
    pb::BitmapDataPtr yes_bitmapData_s, yes_bitmapData_h;
    pb::BitmapDataPtr no_bitmapData_s, no_bitmapData_h;
    pb::BitmapDataPtr cancel_bitmapData_s, cancel_bitmapData_h;

    /// Pixels added to the height of the content block.
    int32_t extraBottomPadding = 0;
    /// Width: minimum content width of boxes whose button set is not "YesNo".
    clsSize minimumSize_1Button;
    /// Width: minimum content width of "YesNo" boxes.
    clsSize minimumSize_2Buttons;
    /// Offset of the box centre from the centre of the art area.
    pb::Point location;
    /// Width added on both sides of the content, height above and below it.
    clsSize margins;
    /// Largest box; its width limits the prompt's fit width.
    clsSize bounds;

    clsTextDataPtr title;
    clsTextDataPtr prompt;
    clsSize prompt_padding;
    clsTextDataPtr caption1;
    clsSize caption1_padding;
    clsTextDataPtr caption2;
    clsSize caption2_padding;
    pb::Point image_offset;
    clsSize image_padding;
    /// Content items from the top: 1 picture, 2 caption, 3 second caption, 4 prompt; an item not
    /// listed is not placed. Shared by clones: replace the array rather than change it in place.
    std::shared_ptr<std::vector<int>> displayOrder;

    clsStandardButtonSettingsPtr ok_Settings;
    /// Button centre from the box's bottom centre (negative y is upwards).
    pb::Point ok_location;
    clsStandardButtonSettingsPtr continue_Settings;
    pb::Point continue_location;
    clsStandardButtonSettingsPtr yes_Settings;
    pb::Point yes_location;
    clsStandardButtonSettingsPtr no_Settings;
    pb::Point no_location;
    /// The close button has no label; only its hit rectangle matters.
    clsStandardButtonSettingsPtr cancel_Settings;
    /// x is added to (right edge of the box - button width), y measured down from the top edge.
    pb::Point cancel_location;

    // Declared for completeness; nothing reads them and clones leave them empty.
    pb::Rect continue_HitRect, yes_HitRect, no_HitRect, cancel_HitRect;
};

using clsMsgboxDefaultsPtr = std::shared_ptr<clsMsgboxDefaults>;
