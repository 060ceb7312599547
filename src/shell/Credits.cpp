// The credits screen's clip, drawn in code: a close button in the panel's upper right corner.
#include "shell/Credits.h"

#include "platform/Sprite.h"
#include "platform/TextField.h"

Credits::Credits() {
    setName("Credits");
    auto close = pb::Sprite::create();
    close->setName("close_btn");
    close->graphics().lineStyle(3, 0xE0B77A);
    close->graphics().beginFill(0xFFC93C);
    close->graphics().drawRoundRect(0, 0, 128, 52, 20, 20);
    close->graphics().endFill();
    auto text = pb::TextField::create();
    pb::TextFormat f;
    f.font = "fontKLWComic";
    f.size = 24;
    f.color = 0x3B2A1A;
    f.bold = true;
    f.align = pb::TextAlign::Center;
    text->setDefaultTextFormat(f);
    text->setSelectable(false);
    text->setWidth(128);
    text->setText("Close");
    text->setHeight(text->textHeight() + 4);
    text->setY((52 - text->height()) / 2);
    text->setMouseEnabled(false);
    close->addChild(text);
    close->setX(860);  // the panel spans design x 20 to 1004 from y 40
    close->setY(56);
    addChild(close);
}
