// Message-box looks: fresh defaults, and clones that copy values and share images and gradients.
#include "asData/clsMsgboxDefaults.h"

namespace {

// Style values go into the clone's own records; their gradients and fonts stay shared.
void copySettings(const clsStandardButtonSettings& from, clsStandardButtonSettings& to) {
    // Assigns the record, not the pointer, so later edits to one look's label style leave the
    // other's alone. If either side has no record, the target keeps what it had; the hit area is
    // copied regardless.
    if (from.textInfo && to.textInfo) *to.textInfo = *from.textInfo;
    to.hitAreaRect = from.hitAreaRect;
}

}  // namespace

// Every look gets records of its own here, which the clone function relies on when it writes
// through them.
clsMsgboxDefaults::clsMsgboxDefaults()
    : title(std::make_shared<clsTextData>()),
      prompt(std::make_shared<clsTextData>()),
      caption1(std::make_shared<clsTextData>()),
      caption2(std::make_shared<clsTextData>()),
      displayOrder(std::make_shared<std::vector<int>>(std::vector<int>{1, 2, 3, 4})),
      ok_Settings(std::make_shared<clsStandardButtonSettings>()),
      continue_Settings(std::make_shared<clsStandardButtonSettings>()),
      yes_Settings(std::make_shared<clsStandardButtonSettings>()),
      no_Settings(std::make_shared<clsStandardButtonSettings>()),
      cancel_Settings(std::make_shared<clsStandardButtonSettings>()) {}

// Starts from a fresh look and overwrites it field by field. A field added to the class must be
// added here too, or clones will silently carry its default.
std::shared_ptr<clsMsgboxDefaults> clsMsgboxDefaults::CloneMessageBoxDefaults() const {
    auto c = std::make_shared<clsMsgboxDefaults>();
    c->ScaleOnAppear_Steps = ScaleOnAppear_Steps;
    c->ScaleOnAppear_Max = ScaleOnAppear_Max;
    // An unset NaN is copied as NaN, so isUnset() gives the same answer for the clone.
    c->contentY = contentY;
    c->backgroundAlpha = backgroundAlpha;
    c->extraBottomPadding = extraBottomPadding;

    c->location = location;
    c->image_offset = image_offset;
    c->ok_location = ok_location;
    c->continue_location = continue_location;
    c->yes_location = yes_location;
    c->no_location = no_location;
    c->cancel_location = cancel_location;

    c->minimumSize_1Button = minimumSize_1Button;
    c->minimumSize_2Buttons = minimumSize_2Buttons;
    c->margins = margins;
    c->bounds = bounds;
    c->prompt_padding = prompt_padding;
    c->caption1_padding = caption1_padding;
    c->caption2_padding = caption2_padding;
    c->image_padding = image_padding;

    // A style a look was given null keeps the clone's fresh default.
    if (title) *c->title = *title;
    // Writing through both pointers keeps the records separate; assigning the pointer would tie
    // the clone's prompt style to this look's.
    if (prompt) *c->prompt = *prompt;
    if (caption1) *c->caption1 = *caption1;
    if (caption2) *c->caption2 = *caption2;
    if (ok_Settings) copySettings(*ok_Settings, *c->ok_Settings);
    if (continue_Settings) copySettings(*continue_Settings, *c->continue_Settings);
    if (yes_Settings) copySettings(*yes_Settings, *c->yes_Settings);
    if (no_Settings) copySettings(*no_Settings, *c->no_Settings);
    if (cancel_Settings) copySettings(*cancel_Settings, *c->cancel_Settings);

    // From here on pointers are copied, so both looks hold the same pictures, and an empty one
    // stays empty in the clone.
    c->image_data = image_data;
    c->ok_bitmapData_s = ok_bitmapData_s;
    c->ok_bitmapData_h = ok_bitmapData_h;
    c->continue_bitmapData_s = continue_bitmapData_s;
    c->continue_bitmapData_h = continue_bitmapData_h;
    c->yes_bitmapData_s = yes_bitmapData_s;
    c->yes_bitmapData_h = yes_bitmapData_h;
    c->no_bitmapData_s = no_bitmapData_s;
    c->no_bitmapData_h = no_bitmapData_h;
    c->cancel_bitmapData_s = cancel_bitmapData_s;
    c->cancel_bitmapData_h = cancel_bitmapData_h;

    // Replaces the array the constructor made. Unlike the styles above, a null order is carried
    // over as null.
    c->displayOrder = displayOrder;
    return c;
}
