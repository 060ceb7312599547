// Shows a BitmapData (shared pixels) at the object's origin; takes no pointer input itself.
#pragma once
#include "platform/BitmapData.h"
#include "platform/DisplayObject.h"

namespace pb {

class Bitmap : public DisplayObject {
public:
    /// Whether the picture is moved to whole target pixels when drawn: never; always (whatever its
    /// transform); or only when it is drawn unturned at its own size.
    enum class PixelSnapping { Never, Always, Auto };

    explicit Bitmap(BitmapDataPtr data = nullptr, bool smoothing = false);
    static std::shared_ptr<Bitmap> create(BitmapDataPtr data = nullptr, bool smoothing = false) {
        return std::make_shared<Bitmap>(std::move(data), smoothing);
    }

    const BitmapDataPtr& bitmapData() const { return data_; }
    void setBitmapData(BitmapDataPtr d) { data_ = std::move(d); }
    bool smoothing() const { return smoothing_; }
    void setSmoothing(bool s) { smoothing_ = s; }
    PixelSnapping pixelSnapping() const { return snapping_; }
    void setPixelSnapping(PixelSnapping p) { snapping_ = p; }

    Rect contentBounds() const override;
    /// By shape: a pixel with any alpha; by bounds: the picture's rectangle.
    bool hitContent(Point local, bool shape) const override;
    void collectContent(RenderList& list, const RenderState& state) const override;

private:
    BitmapDataPtr data_;
    bool smoothing_;
    PixelSnapping snapping_ = PixelSnapping::Never;
};

}  // namespace pb
