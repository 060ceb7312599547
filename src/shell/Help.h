// The help screen's clip: the buttons the shell finds by name over two help pictures (the
// pictures come from the language folder and go into page_1 and page_2).
#pragma once
#include <memory>
#include <string>

#include "platform/Sprite.h"

class Help : public pb::Sprite {
public:
    /// Builds the button strip: credits_btn, rate_btn, menu_btn, feedback_btn, facebook_btn,
    /// twitter_btn and toggle_btn, each a named child that takes clicks.
    Help();
    static std::shared_ptr<Help> create() { return std::make_shared<Help>(); }

    /// A labelled button of the help and credits screens, named `name`, at (x, y) of its parent.
    static std::shared_ptr<pb::Sprite> button(const std::string& name, const std::string& label, double x, double y,
                                              double width, double height);

    /// The two picture holders the shell puts beneath the buttons (null until it does).
    std::shared_ptr<pb::Sprite> page_1, page_2;
};
