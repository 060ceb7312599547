// The standard button: pictures, labels, hit area, pointer handling in mobile and desktop mode.
#include "kit/clsStandardButton.h"

#include <algorithm>
#include <cmath>

#include "asData/clsGlobalConstants.h"
#include "core/EntryObject.h"
#include "kit/Utils.h"

namespace {
// Listener identities on the button itself.
enum Tag { kAdded, kRemoved, kDown, kUp, kOver, kOut };

// Gives null for an event that is not a mouse event; the pointer handlers accept null, and
// ReleaseMouse passes it too.
pb::MouseEvent* mouseOf(pb::Event& e) { return dynamic_cast<pb::MouseEvent*>(&e); }
}  // namespace

// The button has to be owned by a shared_ptr, since addStageEntry and destroy call
// shared_from_this.
std::shared_ptr<clsStandardButton> clsStandardButton::create(EntryObject* root, const std::string& text,
                                                             const clsStandardButtonSettingsPtr& settings,
                                                             pb::BitmapDataPtr image_s, pb::BitmapDataPtr image_h,
                                                             Callback up, Options options) {
    return std::make_shared<clsStandardButton>(root, text, settings, std::move(image_s), std::move(image_h),
                                               std::move(up), std::move(options));
}

clsStandardButton::clsStandardButton(EntryObject* root, const std::string& text,
                                     const clsStandardButtonSettingsPtr& settings, pb::BitmapDataPtr image_s,
                                     pb::BitmapDataPtr image_h, Callback up, Options options)
    : bMobileMode(options.bMobileMode),
      keepMouseDown(options.keepMouseDown),
      Mirrored(options.Mirrored),
      root_(root),
      settings_(settings) {
    // The raw root_ says nothing about whether the root still exists, so this weak pointer is kept
    // beside it and liveRoot checks it before each later use.
    if (root) rootLife_ = root->weak_from_this();
    const clsGlobalConstants* gc = root ? root->gc.get() : nullptr;
    if (settings) {
        textInfo = settings->textInfo;
        hitAreaRect = settings->hitAreaRect;
    }

    // Pictures, centred on the origin (a mirrored one is flipped about its own centre).
    Image_s = pb::Bitmap::create(std::move(image_s), false);
    Image_h = pb::Bitmap::create(std::move(image_h), false);
    // Example for a picture 100 wide: plain, it sits at x = -50 and covers -50 to 50; mirrored, it
    // is drawn leftwards from x = 50 and covers the same span. Without picture data the size
    // counts as 0.
    for (auto& pic : {Image_s, Image_h}) {
        const auto& d = pic->bitmapData();
        const double w = d ? d->width() : 0, h = d ? d->height() : 0;
        if (Mirrored) {
            pic->setScaleX(-1);
            pic->setX(w / 2);
        } else {
            pic->setX(-w / 2);
        }
        pic->setY(-h / 2);
    }
    Image_s->setVisible(true);
    Image_h->setVisible(false);
    addChild(Image_s);
    addChild(Image_h);

    // Labels: the normal one, and a disabled twin in the disabled look (no leading or spacing).
    if (!text.empty() && textInfo) {
        const clsSize box = fitBox();
        Textbox = clsGradientDynamicText::create(root, text, textInfo, false, &box);
        auto disabled = std::make_shared<clsTextData>(
            gc ? gc->gradient_Disabled : nullptr, textInfo->font, textInfo->fontSize, textInfo->bounds,
            textInfo->stroke, gc ? gc->disabled_Text_StrokeColor : 0, textInfo->strokeAlpha, textInfo->offset,
            textInfo->alignment);
        Textbox_d = clsGradientDynamicText::create(root, text, disabled, false, &box);
        Textbox_d->setAlpha(gc ? gc->general_DisabledButtonTextAlpha : 0);
        Textbox->setVisible(true);
        Textbox_d->setVisible(false);
        addChild(Textbox);
        addChild(Textbox_d);
        // The labels were just built with the fit box, so they only need placing, not another
        // redraw.
        RepositionText(false);
    }

    CallBack_MOUSEUP = std::move(up);
    CallBack_MOUSEDOWN = std::move(options.CallBack_MOUSEDOWN);
    CallBack_MOUSEOVER = std::move(options.CallBack_MOUSEOVER);
    CallBack_MOUSEOUT = std::move(options.CallBack_MOUSEOUT);
    // Runs once pictures and labels exist, because it switches their visibility. The button has no
    // stage yet, so addListeners makes no stage entry here; that entry needs shared_from_this,
    // which does not work inside a constructor.
    setEnabled(true);

    // Hit area: the larger of picture and label, enlarged by the general and the settings' rectangle.
    const pb::Rect general = gc ? gc->general_ButtonHitArea : pb::Rect{};
    double w = Image_s->width(), h = Image_s->height();
    if (Textbox) {
        w = std::max(w, Textbox->width());
        h = std::max(h, Textbox->height());
    }
    // A size that comes out below one pixel (no style of the app makes one) is kept at one.
    const int W = std::max(1, int(w + general.width + hitAreaRect.width));
    const int H = std::max(1, int(h + general.height + hitAreaRect.height));
    hitArea_ = pb::Bitmap::create(pb::BitmapData::create(W, H, false, 0xFF000000));
    hitArea_->setAlpha(gc ? gc->debug_ButtonHitAreaAlpha : 0);
    hitArea_->setX(-W / 2.0 + hitAreaRect.x + general.x);
    hitArea_->setY(-H / 2.0 + hitAreaRect.y + general.y);
    // Index 0 puts the area beneath the pictures and labels already added.
    addChildAt(hitArea_, 0);

    // The button answers as a whole.
    setMouseChildren(false);

    // The stage mouse-up entry can only be made while the button has a stage, so it follows these
    // two events. Both listeners stay through enabling and disabling and go only in destroy.
    addEventListener(pb::Event::ADDED_TO_STAGE, [this](pb::Event&) { onStage(true); }, pb::listenerKey(this, kAdded));
    addEventListener(pb::Event::REMOVED_FROM_STAGE, [this](pb::Event&) { onStage(false); },
                     pb::listenerKey(this, kRemoved));
}

// Takes the button's entry out of the root's list if destroy was never called; the list is keyed
// by this object's address.
clsStandardButton::~clsStandardButton() { removeStageEntry(); }

// Null once the root is gone, even though root_ still holds its old address.
EntryObject* clsStandardButton::liveRoot() const { return rootLife_.expired() ? nullptr : root_; }

// The room for a label is the static picture's own size less the style's bounds: a 200 x 60
// picture with bounds of 20 x 10 leaves 180 x 50. It reads the picture data, so flipping does not
// affect it.
clsSize clsStandardButton::fitBox() const {
    const auto& d = Image_s ? Image_s->bitmapData() : nullptr;
    const double w = d ? d->width() : 0, h = d ? d->height() : 0;
    if (!textInfo) return {w, h};
    return {w - textInfo->bounds.width, h - textInfo->bounds.height};
}

void clsStandardButton::onStage(bool on) {
    if (destroyed_) return;
    if (on) addStageEntry();
    else removeStageEntry();
}

void clsStandardButton::addStageEntry() {
    EntryObject* root = liveRoot();
    if (!root || !stage()) return;
    // The root's list holds only a weak reference, so the entry does not keep the button alive.
    // Locking it also keeps the button in existence until the handler returns.
    std::weak_ptr<clsStandardButton> weak = std::static_pointer_cast<clsStandardButton>(shared_from_this());
    root->addStageMouseUp(this, [weak](pb::MouseEvent& e) {
        if (auto self = weak.lock()) self->Stage_MOUSE_UP(&e);
    });
    stageEntry_ = true;
}

// The flag makes repeated calls harmless: disabling, leaving the stage, destroy and the destructor
// can all come here. If the root has gone, there is no list left to clean.
void clsStandardButton::removeStageEntry() {
    if (!stageEntry_) return;
    stageEntry_ = false;
    if (EntryObject* root = liveRoot()) root->removeStageMouseUp(this);
}

void clsStandardButton::setEnabled(bool value) {
    if (destroyed_) return;
    enabled_ = value;
    if (Textbox && Textbox_d) {
        Textbox->setVisible(value);
        Textbox_d->setVisible(!value);
    }
    // Both directions start from the static picture, so a button disabled while highlighted does
    // not stay highlighted.
    ShowStaticState();
    if (value) addListeners();
    else removeListeners();
}

void clsStandardButton::addListeners() {
    addEventListener(pb::MouseEvent::MOUSE_DOWN, [this](pb::Event& e) { MOUSE_DOWN(mouseOf(e)); },
                     pb::listenerKey(this, kDown));
    // Before any other release listener on the button.
    addEventListener(pb::MouseEvent::MOUSE_UP, [this](pb::Event& e) { MOUSE_UP(mouseOf(e)); },
                     pb::listenerKey(this, kUp), false, 1);
    // A button that is not on the stage yet gets its entry later, from the ADDED_TO_STAGE
    // listener.
    if (stage()) addStageEntry();
    if (!bMobileMode) {
        addEventListener(pb::MouseEvent::MOUSE_OVER, [this](pb::Event& e) { MOUSE_OVER(mouseOf(e)); },
                         pb::listenerKey(this, kOver));
        addEventListener(pb::MouseEvent::MOUSE_OUT, [this](pb::Event& e) { MOUSE_OUT(mouseOf(e)); },
                         pb::listenerKey(this, kOut));
    }
}

void clsStandardButton::removeListeners() {
    Utils::removeHandler(this, pb::MouseEvent::MOUSE_DOWN, pb::listenerKey(this, kDown));
    Utils::removeHandler(this, pb::MouseEvent::MOUSE_UP, pb::listenerKey(this, kUp));
    Utils::removeHandler(this, pb::MouseEvent::MOUSE_OVER, pb::listenerKey(this, kOver));
    Utils::removeHandler(this, pb::MouseEvent::MOUSE_OUT, pb::listenerKey(this, kOut));
    removeStageEntry();
}

std::string clsStandardButton::text() const { return Textbox ? Textbox->text() : std::string(); }

void clsStandardButton::setText(const std::string& value) {
    if (!Textbox || !Textbox_d) return;
    Textbox->setText(value);
    // The twin copies the text as the first label reports it after layout, so both show the same
    // wording.
    Textbox_d->setText(Textbox->text());
    RepositionText(true);
}

// An empty label is left as it is, neither refitted nor moved.
void clsStandardButton::RepositionText(bool redraw) {
    if (!Textbox || !Textbox_d || !textInfo || Textbox->text().empty()) return;
    if (redraw) {
        const clsSize box = fitBox();
        for (auto& t : {Textbox, Textbox_d}) {
            t->altBounds = box;
            t->RedrawText();
        }
    }
    // The label's width is read after the redraw, which may have changed it. The sums below treat
    // the label's x as its centre.
    const double X = Image_s->x(), w = Image_s->width(), L = Textbox->width();
    // Image_s->x() already contains ImageOffset, so O is subtracted to keep the label in place
    // when the pictures are shifted.
    const pb::Point O = ImageOffset, off = textInfo->offset;
    const std::string& a = textInfo->alignment;
    double x = Textbox->x();
    // Example with X = -100, w = 200, L = 80 and no offsets: "center" gives 0, "left" gives -60
    // (label from -100 to -20) and "right" gives 60 (20 to 100). Mirrored, X is the picture's
    // right edge, 100, and the sides swap: "left" gives 60 and "right" gives -60.
    if (a == "center") x = Mirrored ? X - w / 2 + off.x - O.x : X + w / 2 + off.x - O.x;
    else if (a == "left") x = Mirrored ? X - L / 2 + off.x - O.x : X + L / 2 + off.x - O.x;
    else if (a == "right") x = Mirrored ? X - w + L / 2 + off.x - O.x : X + w - L / 2 + off.x - O.x;
    if (a == "center" || a == "left" || a == "right") x = std::ceil(x);
    const double y = std::ceil(Image_s->y() + Image_s->height() / 2 + off.y - O.y);
    for (auto& t : {Textbox, Textbox_d}) {
        t->setX(x);
        t->setY(y);
    }
}

void clsStandardButton::UpdateImages(pb::BitmapDataPtr image_s, pb::BitmapDataPtr image_h, bool redraw,
                                     bool mirrored, std::optional<pb::Point> offset) {
    if (destroyed_) return;
    // Offset and mirroring are stored first because the placing below and RepositionText both read
    // them.
    ImageOffset = offset.value_or(pb::Point{});
    Mirrored = mirrored;
    Image_s->setBitmapData(std::move(image_s));
    Image_h->setBitmapData(std::move(image_h));
    for (auto& pic : {Image_s, Image_h}) {
        const auto& d = pic->bitmapData();
        const double w = d ? d->width() : 0, h = d ? d->height() : 0;
        // Rounded down to whole pixels: a picture 101 wide without offset lands at -51, not -50.5.
        pic->setX(std::floor((Mirrored ? w / 2 : -w / 2) + ImageOffset.x));
        pic->setY(std::floor(-h / 2 + ImageOffset.y));
    }
    RepositionText(redraw);
}

// The pending flag lets the next Stage_MOUSE_UP end the press even with keepMouseDown. bMouseDown
// stays set until then, because MOUSE_UP needs it to call the callback.
void clsStandardButton::ReleaseMouse() {
    releasePending_ = true;
    MOUSE_UP(nullptr);
}

void clsStandardButton::ShowHighlightedState() {
    if (Image_s) Image_s->setVisible(false);
    if (Image_h) Image_h->setVisible(true);
}

void clsStandardButton::ShowStaticState() {
    if (Image_s) Image_s->setVisible(true);
    if (Image_h) Image_h->setVisible(false);
}

// With keepMouseDown the first press sets bMouseDown and the stage release leaves it set. The
// second press takes the branch below; its own release then finds bMouseDown false, so MOUSE_UP
// does nothing.
void clsStandardButton::MOUSE_DOWN(pb::MouseEvent* e) {
    if (destroyed_) return;
    if (keepMouseDown && bMouseDown) {
        // A press on a held button ends the hold and counts as its release.
        releasePending_ = true;
        // Ending the press before the callback means the callback already sees the button as
        // released.
        Stage_MOUSE_UP(e);
        if (CallBack_MOUSEUP) {
            auto cb = CallBack_MOUSEUP;  // the callback may destroy the button
            cb(e);
        }
        return;
    }
    bMouseDown = true;
    // In desktop mode a press is only recorded; the picture follows the pointer through MOUSE_OVER
    // and MOUSE_OUT.
    if (!enabled_ || !bMobileMode) return;
    ShowHighlightedState();
    if (CallBack_MOUSEDOWN) {
        // destroy sets the callback members to null, so a copy is called: the running function
        // must outlive a destroy made from inside it. The other handlers do the same.
        auto cb = CallBack_MOUSEDOWN;
        cb(e);
    }
}

// Leaves bMouseDown alone; clearing it is the job of Stage_MOUSE_UP, which also hears releases
// away from the button.
void clsStandardButton::MOUSE_UP(pb::MouseEvent* e) {
    if (destroyed_ || !enabled_ || !bMouseDown || !CallBack_MOUSEUP) return;
    auto cb = CallBack_MOUSEUP;
    cb(e);
}

// Ends a press wherever the pointer is released. After a press that is dragged off and released
// elsewhere, bMouseDown is cleared without the mouse-up callback, so a later release over the
// button does not count as a click.
void clsStandardButton::Stage_MOUSE_UP(pb::MouseEvent*) {
    if (destroyed_ || !enabled_) return;
    // A held button ignores ordinary releases; only ReleaseMouse or a second press sets the
    // pending flag that gets past this.
    if (keepMouseDown && !releasePending_) return;
    releasePending_ = false;
    bMouseDown = false;
    if (bMobileMode) ShowStaticState();
}

void clsStandardButton::MOUSE_OVER(pb::MouseEvent* e) {
    // The mode is tested again here because owners may call the handler directly and bMobileMode
    // is a public field.
    if (destroyed_ || !enabled_ || bMobileMode) return;
    ShowHighlightedState();
    if (CallBack_MOUSEOVER) {
        auto cb = CallBack_MOUSEOVER;
        cb(e);
    }
}

void clsStandardButton::MOUSE_OUT(pb::MouseEvent* e) {
    if (destroyed_ || !enabled_ || bMobileMode) return;
    ShowStaticState();
    if (CallBack_MOUSEOUT) {
        auto cb = CallBack_MOUSEOUT;
        cb(e);
    }
}

void clsStandardButton::destroy() {
    if (destroyed_) return;
    auto self = shared_from_this();  // leaving the parent may drop the last other reference
    // Has to come before root_ and rootLife_ are cleared, since removing the stage entry goes
    // through liveRoot.
    removeListeners();
    removeEventListener(pb::Event::ADDED_TO_STAGE, pb::listenerKey(this, kAdded));
    removeEventListener(pb::Event::REMOVED_FROM_STAGE, pb::listenerKey(this, kRemoved));
    destroyed_ = true;
    removeChildren();
    removeFromParent();
    graphics().clear();
    if (Textbox) Textbox->destroy();
    if (Textbox_d) Textbox_d->destroy();
    Textbox.reset();
    Textbox_d.reset();
    // This bitmap data was made by the constructor for this button alone, so it is disposed here,
    // unlike the caller's pictures.
    if (hitArea_ && hitArea_->bitmapData()) hitArea_->bitmapData()->dispose();
    hitArea_.reset();
    // Also lets go of whatever the callbacks captured, such as a shared pointer to the button's
    // owner.
    CallBack_MOUSEUP = CallBack_MOUSEDOWN = CallBack_MOUSEOVER = CallBack_MOUSEOUT = nullptr;
    textInfo.reset();
    settings_.reset();
    hitAreaRect = {};
    Image_s.reset();
    Image_h.reset();
    bMobileMode = false;
    enabled_ = false;
    root_ = nullptr;
    rootLife_.reset();
}
