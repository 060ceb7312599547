// A horizontal progress bar whose fill glides to each new value under a framing picture.
#pragma once
#include <memory>

#include "platform/Bitmap.h"
#include "platform/BitmapData.h"
#include "platform/Ease.h"
#include "platform/Sprite.h"
#include "platform/Tween.h"

class ProgressDisplay : public pb::Sprite {
public:
    static constexpr double DEFAULT_DURATION = 0.5;

    /// `barImage` frames the fill area (bar size less the offsets on each side) and is drawn on
    /// top; the bar owns it and disposes it in destroy(). Colours are 0xRRGGBB.
    ProgressDisplay(pb::BitmapDataPtr barImage, uint32_t fillColor, double xOffset, double yOffset,
                    uint32_t edgeColor, int edgeWidth);
    static std::shared_ptr<ProgressDisplay> create(pb::BitmapDataPtr barImage, uint32_t fillColor, double xOffset,
                                                   double yOffset, uint32_t edgeColor, int edgeWidth) {
        return std::make_shared<ProgressDisplay>(std::move(barImage), fillColor, xOffset, yOffset, edgeColor,
                                                 edgeWidth);
    }

    /// The last value asked for (the target, also during a glide).
    double scale() const { return scale_; }
    /// Stores the value (0 to 1) and glides the fill there from where it stands now.
    void setScale(double value);
    /// Glide length and ease for later values.
    void setDuration(double seconds) { duration_ = seconds; }
    void setEase(pb::Ease ease) { ease_ = ease; }
    /// Back to 0 at once, the edge at the left end.
    void reset();
    /// Removes the pieces, disposes the bar image's picture and ends the glide.
    void destroy();

    /// The fill's shown share, 0 to 1 (its x scale).
    double shownScale() const { return fill_ ? fill_->scaleX() : 0; }
    const std::shared_ptr<pb::Sprite>& fill() const { return fill_; }
    const std::shared_ptr<pb::Sprite>& edge() const { return edge_; }

private:
    void placeEdge();

    std::shared_ptr<pb::Bitmap> bar_;
    std::shared_ptr<pb::Sprite> fill_;
    std::shared_ptr<pb::Sprite> edge_;
    std::shared_ptr<pb::Tween> tween_;
    double fillWidth_ = 0;
    double scale_ = 0;
    double duration_ = DEFAULT_DURATION;
    pb::Ease ease_ = pb::Ease::Linear;
};
