// A page's factory of sprite-sheet tap objects: finds each prop's actor and button in the scene,
// queues its sheet with the page's assets and hands the objects to the page's controls.
#pragma once
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "anim/TapSpritesheet.h"

class ZND_BookPage;

class SpriteSheetLoader {
public:
    explicit SpriteSheetLoader(ZND_BookPage* page) : page_(page) {}

    /// One tap object for the scene child `name` (a leading "Reusable/" names the shared folder
    /// and is cut for the scene name), its button `name` + "_BTN"; null, logged, without an actor.
    std::shared_ptr<TapSpritesheet> Add(const std::string& name, int frameRate = 30,
                                        std::shared_ptr<SoundCollection> sounds = nullptr,
                                        std::optional<std::vector<int>> soundRange = {}, bool reversing = false,
                                        bool reverse = false,
                                        std::optional<std::vector<SpriteSheetSequence>> sequences = {},
                                        std::vector<int> endFrames = {},
                                        std::shared_ptr<pb::DisplayObjectContainer> actor = nullptr,
                                        pb::DisplayObjectPtr button = nullptr, bool centered = false);
    /// Appends every object made so far to the page's controls (the page's one-time set-up).
    void Init();
    /// Forgets the objects and the page.
    void Destroy();

    std::vector<std::shared_ptr<TapSpritesheet>> anims;

private:
    ZND_BookPage* page_;
};
