// The touch list: drag, fling and settle along one axis, taps reported by button number.
#include "menus/ScrollingMenu.h"

#include <cmath>
#include <cstdlib>

#include "platform/Stage.h"
#include "core/App.h"

// Turns press, frame and release events into one-axis motion of menu_mc. A press only records
// where it began; handleFrame then moves the list by one state at a time, tested in the order
// dragging, snapping, sliding, and starts a drag when none of them is active. handleRelease
// decides between fling, end of drag and tap. InitializeButtons has to run once the buttons exist,
// as it sets the limits that dragging, sliding and settling share. Start, Stop, Pause and Resume
// only attach or detach the listeners.
double ScrollingMenu::decel = ScrollingMenu::DEFAULT_DECEL;
AddFrameHook ScrollingMenu::addEnterFrame;
RemoveHook ScrollingMenu::removeEnterFrame;
AddMouseHook ScrollingMenu::addMouseUp;
RemoveHook ScrollingMenu::removeMouseUp;

namespace {
// Each listener gets a key made of the menu and its own tag, so detach can remove exactly the ones
// attach added.
constexpr int kPressTag = 1, kFrameTag = 2, kReleaseTag = 3;
constexpr const char* kButtonPrefix = "button_";

// Halves go upward (-2.5 gives -2), as the settle rule wants.
double roundHalfUp(double v) { return std::floor(v + 0.5); }
}  // namespace

ScrollingMenu::ScrollingMenu(int type, ClickCallback callback) : menuType(type), clickCallback(std::move(callback)) {}

// The hook callbacks hold a bare this and are given no owner, so they have to be removed before
// the menu goes.
ScrollingMenu::~ScrollingMenu() { detach(); }

int ScrollingMenu::buttonNumber(const std::string& name) {
    // Only a name that starts with the prefix is a button ("xbutton_3" is not).
    if (name.rfind(kButtonPrefix, 0) != 0) return -1;
    // 7 is the length of "button_".
    const std::string rest = name.substr(7);
    if (rest.empty()) return 0;
    char* end = nullptr;
    const long n = std::strtol(rest.c_str(), &end, 10);
    // "button_12" gives 12, while "button_12a" and "button_-3" give 0. The upper bound also keeps
    // InitializeButtons from growing its vector to an enormous size, and catches numbers too long
    // for strtol, which come back as the largest long.
    if (end == rest.c_str() || *end != '\0' || n < 0 || n > 100000) return 0;
    return int(n);
}

void ScrollingMenu::Init() {
    if (initialized_) return;
    initialized_ = true;
    // Only empty handles are looked up by name, so clips that an owner assigned directly are kept.
    if (!mask_mc) mask_mc = getChildByName("mask_mc");
    if (!menu_mc) menu_mc = std::dynamic_pointer_cast<pb::DisplayObjectContainer>(getChildByName("menu_mc"));
    if (menu_mc && mask_mc) menu_mc->setMask(mask_mc);
    if (menu_mc && !highlight_mc) highlight_mc = menu_mc->getChildByName("highlight_mc");
}

double ScrollingMenu::extentOf(const pb::DisplayObject& object) const {
    return horizontal ? object.width() : object.height();
}

double ScrollingMenu::position() const {
    if (!menu_mc) return 0;
    return horizontal ? menu_mc->x() : menu_mc->y();
}

void ScrollingMenu::setPosition(double value) {
    if (!menu_mc) return;
    if (horizontal) menu_mc->setX(value);
    else menu_mc->setY(value);
}

// Read in stage coordinates along the menu's axis; the handlers use only differences between
// readings. Off the stage it is 0.
double ScrollingMenu::pointer() const {
    const pb::Stage* s = stage();
    if (!s) return 0;
    return horizontal ? s->mouseX() : s->mouseY();
}

void ScrollingMenu::InitializeButtons() {
    buttonClips.clear();
    if (menu_mc) {
        for (const auto& child : menu_mc->children()) {
            if (!child || child == highlight_mc) continue;
            const int n = buttonNumber(child->name());
            if (n < 0) continue;
            // Numbers may come in any order and with gaps, so the vector grows to fit and skipped
            // slots stay null. Of two buttons with the same number the later child wins.
            if (int(buttonClips.size()) <= n) buttonClips.resize(n + 1);
            buttonClips[n] = child;
            // A press or release over a button targets the button clip itself.
            if (auto container = std::dynamic_pointer_cast<pb::DisplayObjectContainer>(child))
                container->setMouseChildren(false);
        }
    }
    const int count = int(buttonClips.size());
    const double window = mask_mc ? extentOf(*mask_mc) : 0;
    const double list = menu_mc ? extentOf(*menu_mc) : 0;
    // Wherever the list stands now becomes its home, so a call while it is scrolled away would
    // shift all the limits with it.
    origin_ = position();
    if (snapToCells) {
        cellSize_ = 0;
        if (count >= 2 && buttonClips[0] && buttonClips[1])
            cellSize_ = horizontal ? buttonClips[1]->x() - buttonClips[0]->x() : buttonClips[1]->y() - buttonClips[0]->y();
        // With a window of 300, cells of 100, five buttons and origin 0: three cells fit,
        // lowestCell_ is -2 and lowerLimit_ is 300 - 500 = -200, which brings the last button to
        // the window's end.
        cellsPerScreen_ = cellSize_ > 0 ? int(roundHalfUp(window / cellSize_)) : 0;
        lowestCell_ = count < cellsPerScreen_ ? 0 : -(count - cellsPerScreen_);
        upperLimit_ = count < cellsPerScreen_ ? window - list : origin_;
        lowerLimit_ = std::min(window - cellSize_ * count, origin_);
    } else {
        cellSize_ = 0;
        cellsPerScreen_ = 0;
        lowestCell_ = 0;
        upperLimit_ = origin_;
        // A window of 680 over a list of 1000 with origin 0 allows positions from -320 to 0; a
        // list shorter than the window cannot move at all.
        lowerLimit_ = window > list ? origin_ : origin_ - (list - window);
    }
}

void ScrollingMenu::setCurrent(int i) {
    if (!highlight_mc) return;
    if (i < 0) {
        highlight_mc->setVisible(false);
        return;
    }
    if (i >= int(buttonClips.size()) || !buttonClips[i]) return;  // a gap is no button
    highlight_mc->setVisible(true);
    highlight_mc->setX(buttonClips[i]->x());
    highlight_mc->setY(buttonClips[i]->y());
    snapMenu(i);
}

void ScrollingMenu::snapMenu(int i) {
    // handleFrame tests dragging before snapping, so a flag left set here would keep the settle
    // from running.
    dragging_ = false;
    sliding_ = false;
    snapping_ = true;
    const double pos = position();
    if (snapToCells) {
        if (cellSize_ <= 0) {
            // Fewer than two buttons: no cells to count, so the list goes home.
            target_ = origin_;
            return;
        }
        // Counted from the origin, so a list that does not start at 0 lands on its own cells.
        double c = i < 2 ? roundHalfUp((pos - origin_) / cellSize_) : -(i - 2);
        c = std::max(double(lowestCell_), std::min(0.0, c));
        target_ = origin_ + c * cellSize_;
    } else {
        // Sorted first, because on a short list upperLimit_ need not be the larger one. A position
        // already in range becomes its own target, and the next frame ends the settle without
        // moving.
        const double lo = std::min(lowerLimit_, upperLimit_), hi = std::max(lowerLimit_, upperLimit_);
        target_ = pos < lo ? lo : pos > hi ? hi : pos;
    }
}

void ScrollingMenu::handlePress(pb::MouseEvent&) {
    if (!running_ || paused_) return;
    mouseDown_ = true;
    pressPoint_ = pointer();
    lastPoint_ = pressPoint_;
    // Cleared so that the speed of an earlier gesture cannot turn this press into a fling.
    lastMove_ = 0;
}

void ScrollingMenu::handleFrame(pb::Event&) {
    if (!running_ || paused_) return;
    const double p = pointer();
    if (mouseDown_) {
        // Movement since the previous frame, not since the press; handleRelease uses the last
        // value as the fling speed.
        lastMove_ = p - lastPoint_;
        lastPoint_ = p;
    }
    if (dragging_) {
        const double lo = std::min(lowerLimit_, upperLimit_), hi = std::max(lowerLimit_, upperLimit_);
        setPosition(std::max(lo, std::min(hi, dragStartPos_ + (p - dragStartPointer_))));
    } else if (snapping_) {
        double pos = position();
        // Covers a third of the remaining way each frame: 90 off becomes 60, then 40. Closer than
        // snapThreshold it jumps onto the target, which this easing alone would only approach.
        pos -= (pos - target_) / 3;
        if (std::abs(target_ - pos) < snapThreshold) {
            pos = target_;
            snapping_ = false;
        }
        setPosition(pos);
    } else if (sliding_) {
        const double pos = position() + speed_;
        setPosition(pos);
        // At the default factor of 0.8 a fling of 40 moves 40, 32, 25.6 and so on, and ends after
        // ten frames, when the speed drops below 5.
        speed_ *= decel;
        if (std::abs(speed_) < slideThreshold) {
            if (snapToCells) snapMenu(-1);
            else sliding_ = false;
        } else {
            const double lo = std::min(lowerLimit_, upperLimit_), hi = std::max(lowerLimit_, upperLimit_);
            // A slide is not clamped as a drag is: it may run past a limit while still fast, and
            // the settle then pulls it back.
            if (pos < lo || pos > hi) snapMenu(-1);
        }
    } else if (mouseDown_ && std::abs(p - pressPoint_) > dragThreshold) {
        dragging_ = true;
        // The drag is measured from here rather than from the press point, so the list does not
        // jump by the threshold distance when it starts to follow.
        dragStartPointer_ = p;
        dragStartPos_ = position();
    }
}

void ScrollingMenu::handleRelease(pb::MouseEvent& event) {
    if (!(mouseDown_ && running_ && !paused_)) {
        if (clickCallback) clickCallback(-1);
        return;
    }
    mouseDown_ = false;
    // Tested before dragging_, so a drag released in fast motion becomes a fling instead of
    // stopping.
    if (std::abs(lastMove_) > dragThreshold) {
        dragging_ = false;
        snapping_ = false;
        sliding_ = true;
        speed_ = lastMove_;
        return;
    }
    if (dragging_) {
        // A free list simply stays where it was let go, since the drag was already held within the
        // limits.
        if (snapToCells) snapMenu(-1);
        dragging_ = false;
        return;
    }
    auto* target = dynamic_cast<pb::DisplayObject*>(event.target());
    if (!target || target->name().empty()) {
        App::Log("Null target name in ScrollingMenu.handleRelease()");
        return;
    }
    // InitializeButtons turned off mouse children on container buttons, so the target is the
    // button clip and not a picture or text inside it. A target that is no button gives -1 and is
    // not reported.
    const int n = buttonNumber(target->name());
    if (n >= 0 && clickCallback) clickCallback(n);
}

void ScrollingMenu::attach() {
    if (attached_) return;
    attached_ = true;
    std::weak_ptr<void> owner = weak_from_this();
    addEventListener(pb::MouseEvent::MOUSE_DOWN, [this](pb::Event& e) {
        if (auto* m = dynamic_cast<pb::MouseEvent*>(&e)) handlePress(*m);
    }, pb::listenerKey(this, kPressTag), false, 0, owner);
    // The route chosen is remembered, so detach takes the same one even if the hooks are set or
    // cleared in between.
    frameByHook_ = bool(addEnterFrame);
    if (frameByHook_) addEnterFrame(pb::listenerKey(this, kFrameTag), [this](pb::Event& e) { handleFrame(e); });
    else addEventListener(pb::Event::ENTER_FRAME, [this](pb::Event& e) { handleFrame(e); },
                          pb::listenerKey(this, kFrameTag), false, 0, owner);
    upByHook_ = bool(addMouseUp);
    if (upByHook_) {
        addMouseUp(pb::listenerKey(this, kReleaseTag), [this](pb::MouseEvent& e) { handleRelease(e); });
    } else if ((upStage_ = stage())) {
        upStage_->addEventListener(pb::MouseEvent::MOUSE_UP, [this](pb::Event& e) {
            if (auto* m = dynamic_cast<pb::MouseEvent*>(&e)) handleRelease(*m);
        }, pb::listenerKey(this, kReleaseTag), false, 0, owner);
    } else {
        App::Log("ScrollingMenu started off the stage without a release hook; it hears no releases.");
    }
}

void ScrollingMenu::detach() {
    if (!attached_) return;
    attached_ = false;
    removeEventListener(pb::MouseEvent::MOUSE_DOWN, pb::listenerKey(this, kPressTag));
    if (frameByHook_) {
        if (removeEnterFrame) removeEnterFrame(pb::listenerKey(this, kFrameTag));
    } else {
        removeEventListener(pb::Event::ENTER_FRAME, pb::listenerKey(this, kFrameTag));
    }
    if (upByHook_) {
        if (removeMouseUp) removeMouseUp(pb::listenerKey(this, kReleaseTag));
    } else if (upStage_) {
        // Only while it is still the stage this menu is on: a stage that went first took its listeners with it.
        if (stage() == upStage_) upStage_->removeEventListener(pb::MouseEvent::MOUSE_UP, pb::listenerKey(this, kReleaseTag));
        upStage_ = nullptr;
    }
}

void ScrollingMenu::Start() {
    if (!initialized_) Init();
    // A restart goes through Stop and attach again, which also picks up the stage the menu is on
    // now.
    if (running_) Reset();
    attach();
    running_ = true;
    paused_ = false;
}

void ScrollingMenu::Stop() {
    if (!running_) return;
    detach();
    running_ = false;
}

// running_ stays true, which is what lets Resume tell a paused menu from a stopped one.
void ScrollingMenu::Pause() {
    if (!running_ || paused_) return;
    detach();
    paused_ = true;
}

void ScrollingMenu::Resume() {
    if (!running_ || !paused_) return;
    attach();
    paused_ = false;
}

void ScrollingMenu::Reset() {
    if (!initialized_) Init();
    if (running_) Stop();
}

void ScrollingMenu::Destroy() {
    if (running_) Stop();
    detach();
}
