// The age gate's entry clip: a white rounded frame and the input field centred in it.
#include "kit/GateInput.h"

GateInput::GateInput() {
    setName("GateInput");
    auto& g = graphics();
    g.lineStyle(3, 0x0F6DA3);
    g.beginFill(0xFFFFFF);
    g.drawRoundRect(-kWidth / 2, -kHeight / 2, kWidth, kHeight, 16, 16);
    g.endFill();

    txtInput = pb::TextField::create();
    txtInput->setName("txtInput");
    pb::TextFormat format;
    format.font = "fontKLWComic";
    format.size = 36;
    format.color = 0x0F3D63;
    format.align = pb::TextAlign::Center;
    txtInput->setDefaultTextFormat(format);
    txtInput->setEmbedFonts(true);
    txtInput->setType(pb::TextField::Type::Input);
    txtInput->setWidth(kWidth - 16);
    txtInput->setHeight(kHeight - 8);
    txtInput->setX(-(kWidth - 16) / 2);
    txtInput->setY(-(kHeight - 8) / 2);
    addChild(txtInput);
}
