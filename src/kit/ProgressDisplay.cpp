// The gliding progress bar.
#include "kit/ProgressDisplay.h"

#include <algorithm>

#include "platform/DisplayTween.h"

// Paints the fill once at full width and shows progress by scaling it horizontally, with a
// separate edge strip kept at its right end and the framing picture on top. setScale starts a
// tween on the fill whose updates call placeEdge, and reset and destroy end that tween before they
// touch the pieces. The object must be held by a shared_ptr, as create() does, before setScale is
// called. After destroy, setScale only stores its value.
ProgressDisplay::ProgressDisplay(pb::BitmapDataPtr barImage, uint32_t fillColor, double xOffset, double yOffset,
                                 uint32_t edgeColor, int edgeWidth) {
    const double w = barImage ? barImage->width() : 0;
    const double h = barImage ? barImage->height() : 0;
    fillWidth_ = std::max(0.0, w - 2 * xOffset);
    const double fillHeight = std::max(0.0, h - 2 * yOffset);
    fill_ = pb::Sprite::create();
    fill_->graphics().beginFill(fillColor);
    fill_->graphics().drawRect(0, 0, fillWidth_, fillHeight);
    fill_->graphics().endFill();
    fill_->setX(xOffset);
    fill_->setY(yOffset);
    fill_->setScaleX(0);
    edge_ = pb::Sprite::create();
    edge_->graphics().beginFill(edgeColor);
    edge_->graphics().drawRect(0, 0, std::max(0, edgeWidth), fillHeight);
    edge_->graphics().endFill();
    bar_ = pb::Bitmap::create(std::move(barImage), true);
    addChild(fill_);
    addChild(edge_);
    addChild(bar_);
    placeEdge();
}

void ProgressDisplay::placeEdge() {
    // With a fill 180 wide at x 10 and a scale of 0.5 the edge stands at 100. It is a sibling of
    // the fill, so the scaling does not squeeze it.
    edge_->setX(fill_->x() + fillWidth_ * fill_->scaleX());
    edge_->setY(fill_->y());
}

void ProgressDisplay::setScale(double value) {
    scale_ = value;
    if (!fill_) return;
    // A new tween of the same property replaces the running one, so the glide goes on from
    // where the fill stands over a full duration.
    if (tween_) tween_->kill();
    // The tween's callback holds the bar weakly, so a running glide does not keep it alive.
    std::weak_ptr<ProgressDisplay> self = std::static_pointer_cast<ProgressDisplay>(shared_from_this());
    tween_ = pb::tweenTo(fill_, duration_, {{"scaleX", value}},
                         pb::TweenOptions().withEase(ease_).withOnUpdate([self] {
                             if (auto bar = self.lock()) bar->placeEdge();
                         }));
}

void ProgressDisplay::reset() {
    scale_ = 0;
    if (tween_) tween_->kill();
    tween_.reset();
    if (!fill_) return;
    fill_->setScaleX(0);
    placeEdge();
}

void ProgressDisplay::destroy() {
    if (tween_) tween_->kill();
    tween_.reset();
    removeChildren();
    // The bitmap data is disposed and not merely released, so nothing else may share it.
    if (bar_ && bar_->bitmapData()) bar_->bitmapData()->dispose();
    if (fill_) fill_->graphics().clear();
    if (edge_) edge_->graphics().clear();
    bar_.reset();
    fill_.reset();
    edge_.reset();
}
