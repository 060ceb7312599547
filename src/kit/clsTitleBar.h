// The banner a game shows its title on: the global sheet's title picture with a rendered text
// centred on it.
#pragma once
#include <memory>
#include <string>

#include "kit/clsGradientDynamicText.h"
#include "kit/clsTextData.h"
#include "platform/Bitmap.h"
#include "platform/Sprite.h"

class EntryObject;

class clsTitleBar : public pb::Sprite {
public:
    /// Builds the banner centred on its origin: the picture "Games_TitleBackground" of the
    /// global sheet, and `text` in `style` at the style's offset from the centre.
    clsTitleBar(EntryObject* main, const std::string& text, clsTextDataPtr style);
    static std::shared_ptr<clsTitleBar> create(EntryObject* main, const std::string& text, clsTextDataPtr style) {
        return std::make_shared<clsTitleBar>(main, text, std::move(style));
    }

    /// Removes the children, disposes the background's picture (a copy made for this banner)
    /// and destroys the text. The owner removes the banner from its parent.
    void destroy();

    std::shared_ptr<pb::Bitmap> Background;
    clsGradientDynamicTextPtr txtText;
};
