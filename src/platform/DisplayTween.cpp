// Named display-object properties for the tween engine.
#include "platform/DisplayTween.h"

#include "platform/Log.h"

namespace pb {

// Maps property names to getter and setter pairs and builds tweens from them. makeDisplayTween
// looks up each name and hands the found properties to Tween::create, and tweenTo also starts the
// result. The getters and setters hold a plain pointer that does not keep the object alive, so the
// tween also gets a weak pointer to it as part of its target.
std::optional<TweenProperty> displayProperty(DisplayObject* o, const std::string& name) {
    if (!o) return std::nullopt;
    auto prop = [&](auto get, auto set) { return TweenProperty{name, get, set}; };
    if (name == "x") return prop([o] { return o->x(); }, [o](double v) { o->setX(v); });
    if (name == "y") return prop([o] { return o->y(); }, [o](double v) { o->setY(v); });
    if (name == "scaleX") return prop([o] { return o->scaleX(); }, [o](double v) { o->setScaleX(v); });
    if (name == "scaleY") return prop([o] { return o->scaleY(); }, [o](double v) { o->setScaleY(v); });
    // Reads only scaleX but writes both: with scales 2 and 3 the getter gives 2, and the first
    // write makes them equal.
    if (name == "scale")
        return prop([o] { return o->scaleX(); }, [o](double v) {
            o->setScaleX(v);
            o->setScaleY(v);
        });
    if (name == "rotation") return prop([o] { return o->rotation(); }, [o](double v) { o->setRotation(v); });
    if (name == "alpha") return prop([o] { return o->alpha(); }, [o](double v) { o->setAlpha(v); });
    if (name == "width") return prop([o] { return o->width(); }, [o](double v) { o->setWidth(v); });
    if (name == "height") return prop([o] { return o->height(); }, [o](double v) { o->setHeight(v); });
    if (name == "visible")
        return prop([o] { return o->visible() ? 1.0 : 0.0; }, [o](double v) {
            // Values strictly between 0 and 1, such as 0.4, change nothing.
            if (v >= 1.0) o->setVisible(true);
            else if (v <= 0.0) o->setVisible(false);
        });
    // A hidden object reads as 0 whatever its alpha, so a fade-in starts from nothing even if
    // alpha was left at 1.
    if (name == "autoAlpha")
        return prop([o] { return o->visible() ? o->alpha() : 0.0; }, [o](double v) {
            o->setAlpha(v);
            o->setVisible(v > 0.0);
        });
    return std::nullopt;
}

std::shared_ptr<Tween> makeDisplayTween(const std::shared_ptr<DisplayObject>& object, double seconds,
                                        const TweenEnds& ends, TweenOptions options) {
    std::vector<TweenValue> values;
    for (auto& [name, value] : ends) {
        if (auto p = displayProperty(object.get(), name)) values.push_back({std::move(*p), value});
        else trace("Tween: display objects have no property '" + name + "'; left out");
    }
    // The key is the object's address, the same one killTweensOf uses, so that call can find this
    // tween.
    return Tween::create(TweenTarget(displayTweenKey(object.get()), std::weak_ptr<void>(object)), seconds,
                         std::move(values), std::move(options));
}

std::shared_ptr<Tween> tweenTo(const std::shared_ptr<DisplayObject>& object, double seconds, const TweenEnds& ends,
                               TweenOptions options) {
    auto t = makeDisplayTween(object, seconds, ends, std::move(options));
    t->play();
    return t;
}

void killTweensOf(const DisplayObject* object, const std::vector<std::string>& names) {
    Tweener::killTweensOf(displayTweenKey(object), names);
}

}  // namespace pb
