// Tweens of display objects by property name:
//   pb::tweenTo(obj, 0.5, {{"x", 10}, {"alpha", 0}}, {.ease = pb::Ease::Linear, .onComplete = done});
// Names: "x", "y", "scaleX", "scaleY", "scale" (both scales), "rotation", "alpha", "width",
// "height", "visible" (shown or hidden when the value reaches 1 or 0, kept in between) and
// "autoAlpha" (alpha, hidden exactly at 0). The object is the tween's target: its tweens compete
// for properties and end silently when it is gone.
#pragma once
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/DisplayObject.h"
#include "platform/Tween.h"

namespace pb {

using TweenEnds = std::vector<std::pair<std::string, double>>;

/// The named property of a display object, or nothing for an unknown name.
std::optional<TweenProperty> displayProperty(DisplayObject* object, const std::string& name);
/// The key under which the object's tweens run (for Tweener::killTweensOf and isTweening).
inline const void* displayTweenKey(const DisplayObject* object) { return static_cast<const void*>(object); }

/// Makes a tween of the object's named properties without starting it (play() starts it).
/// Unknown names are left out with a trace line.
std::shared_ptr<Tween> makeDisplayTween(const std::shared_ptr<DisplayObject>& object, double seconds,
                                        const TweenEnds& ends, TweenOptions options = {});
/// Makes and starts such a tween.
std::shared_ptr<Tween> tweenTo(const std::shared_ptr<DisplayObject>& object, double seconds, const TweenEnds& ends,
                               TweenOptions options = {});
/// Ends the object's tweens (only those properties, with names) without completion calls.
void killTweensOf(const DisplayObject* object, const std::vector<std::string>& names = {});

}  // namespace pb
