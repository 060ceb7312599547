// A page's factory of wobblers: finds each character and its "_BTN" hit object in the scene,
// places its picture, and hands the wobblers to the page's controls at the page's set-up.
#pragma once
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "anim/Wobbler.h"

class ZND_BookPage;

class WobblerLoader {
public:
    explicit WobblerLoader(ZND_BookPage* page) : page_(page) {}

    /// A "Sheet::" name is a frame of the page atlas, otherwise the picture file `name` + ".png".
    std::shared_ptr<Wobbler> Add(const std::string& name, std::shared_ptr<SoundCollection> sounds = nullptr,
                                 std::optional<std::vector<int>> soundRange = {}, const std::string& actorName = "",
                                 int align = 0, bool tapOnly = false, bool silent = false);
    void Init();
    void Destroy();

    std::vector<std::shared_ptr<Wobbler>> Wobblers;

private:
    ZND_BookPage* page_;
};
