// The book's main menu: the menu base with its five characters, the title and the editor buttons
// that start reading ("read_to_me_btn") and open the upsell page ("download_btn").
#pragma once
#include <memory>
#include <vector>

#include "menus/ZND_MainMenu.h"

class clsMainMenu : public ZND_MainMenu {
public:
    /// Builds the whole menu; an error while building is logged ("Error in clsMainMenu(): ...")
    /// and the menu lacks what had not been made.
    clsMainMenu();
    ~clsMainMenu() override;

    /// The page base's one-time set-up never runs for the menu.
    void Init() override {}
    void Start() override;
    void Reset() override;
    void Destroy() override;

    /// Stage presses: "download_btn" opens the upsell page (found in the current page order by
    /// its class), "read_to_me_btn" fades "MenuGlow" in. Only while the menu's choices are open.
    void P12onDown(pb::MouseEvent& event);

    std::vector<std::shared_ptr<pb::DisplayObject>> hitAreas;  ///< the title's, kept without behaviour

private:
    void removePressHandler();
};
