// The help screen's clip, drawn in code: a strip of labelled buttons along the bottom of the
// help picture's panel.
#include "shell/Help.h"

#include "platform/TextField.h"

std::shared_ptr<pb::Sprite> Help::button(const std::string& name, const std::string& label, double x, double y,
                                         double width, double height) {
    auto b = pb::Sprite::create();
    b->setName(name);
    b->graphics().lineStyle(3, 0xE0B77A);
    b->graphics().beginFill(0xFFC93C);
    b->graphics().drawRoundRect(0, 0, width, height, 20, 20);
    b->graphics().endFill();
    auto text = pb::TextField::create();
    pb::TextFormat f;
    f.font = "fontKLWComic";
    f.size = 24;
    f.color = 0x3B2A1A;
    f.bold = true;
    f.align = pb::TextAlign::Center;
    text->setDefaultTextFormat(f);
    text->setSelectable(false);
    text->setWidth(width);
    text->setText(label);
    text->setHeight(text->textHeight() + 4);
    text->setY((height - text->height()) / 2);
    text->setMouseEnabled(false);
    b->addChild(text);
    b->setX(x);
    b->setY(y);
    return b;
}

Help::Help() {
    setName("Help");
    // The picture's panel spans design x 20 to 1004 and ends at y 728.
    auto strip = pb::Sprite::create();
    strip->graphics().beginFill(0xFFFFFF, 0.85);
    strip->graphics().drawRoundRect(30, 644, 964, 72, 24, 24);
    strip->graphics().endFill();
    strip->setMouseEnabled(false);
    addChild(strip);
    struct Spec {
        const char* name;
        const char* label;
    };
    const Spec specs[] = {{"menu_btn", "Back"},         {"credits_btn", "Credits"}, {"rate_btn", "Rate us"},
                          {"toggle_btn", "Turn page"},  {"feedback_btn", "Write to us"},
                          {"facebook_btn", "Facebook"}, {"twitter_btn", "Twitter"}};
    const double width = 128, gap = 8, left = 512 - (7 * width + 6 * gap) / 2;
    for (int i = 0; i < 7; ++i) addChild(button(specs[i].name, specs[i].label, left + i * (width + gap), 654, width, 52));
}
