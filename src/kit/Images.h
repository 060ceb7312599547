// Adds a named picture to the newest page, either as a frame of the page's own atlas or as a file.
#pragma once
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "kit/ExternalImage.h"
#include "platform/DisplayObjectContainer.h"
#include "platform/Sprite.h"

class Images {
public:
    Images() = delete;

    /// What Images needs of a page; the page base implements it.
    class Page {
    public:
        virtual ~Page() = default;
        /// The page's `assets`, queued when the page loads.
        virtual std::vector<ExternalImage>& assets() = 0;
        /// The child of the page's scene with that name, or null.
        virtual std::shared_ptr<pb::DisplayObjectContainer> sceneChild(const std::string& name) = 0;
        /// The atlas frame placer's Add: place frame `name` of the page atlas into `container`.
        virtual void atlasAdd(const std::string& name, int align, bool smooth,
                              const std::shared_ptr<pb::DisplayObjectContainer>& container) = 0;
        /// The atlas frame placer's GetBatch: one new sprite per name, only the first added to
        /// `container` when one is given.
        virtual std::vector<std::shared_ptr<pb::Sprite>> atlasBatch(
            const std::vector<std::string>& names, const std::shared_ptr<pb::DisplayObjectContainer>& container,
            int align, bool smooth) = 0;
    };

    /// Optional settings of Add and GetBatch; a value left false, empty or 0 takes its default.
    struct Options {
        std::shared_ptr<pb::DisplayObjectContainer> container;  ///< a sprite, or
        std::string containerName;                              ///< the name of a scene child
        int align = 0;                                          ///< an Align code
        std::optional<bool> enableMouse;  ///< pointer input of the container; honoured when set, false too
        bool fromFile = false;            ///< load a file (default: defaultExternal)
        std::string imageName;            ///< picture name (default: the name given)
        bool reusable = false;            ///< take the file from the page's shared folder
        bool smooth = false;
    };

    /// The page Add and GetBatch work on: the page constructed last. Not owned: a page that goes
    /// away while it is still named here sets it back to null.
    static Page* page;
    /// Whether pictures come from files when the caller does not say.
    static bool defaultExternal;

    /// Adds picture `name` to the page: from a file ("Reusable/" when reusable, + picture name +
    /// ".png") as an ExternalImage in the page's assets, or as an atlas frame. Without a
    /// container it logs "Images.Add(): container '<name>' is null." and adds nothing.
    static void Add(const std::string& name, const Options* options = nullptr);
    /// One sprite per name: from files (each entry of `names` is rewritten in place to its file
    /// name) as ExternalImage records in the page's assets, or from the atlas. The container has
    /// no default; a container name not found proceeds without one.
    static std::vector<std::shared_ptr<pb::Sprite>> GetBatch(std::vector<std::string>& names,
                                                             const Options* options = nullptr);
};
