// The game title banner.
#include "kit/clsTitleBar.h"

#include "asData/GlobalData.h"

clsTitleBar::clsTitleBar(EntryObject* main, const std::string& text, clsTextDataPtr style) {
    Background = pb::Bitmap::create(GlobalData::getSheetBitmap("Games_TitleBackground"), true);
    Background->setX(-Background->width() / 2);
    Background->setY(-Background->height() / 2);
    txtText = clsGradientDynamicText::create(main, text, style);
    if (style) {
        txtText->setX(style->offset.x);
        txtText->setY(style->offset.y);
    }
    addChild(Background);
    addChild(txtText);
}

void clsTitleBar::destroy() {
    removeChildren();
    // The sheet lookup hands out a fresh copy, so the banner owns it: left alone it would leak.
    if (Background && Background->bitmapData()) Background->bitmapData()->dispose();
    Background.reset();
    if (txtText) txtText->destroy();
    txtText.reset();
}
