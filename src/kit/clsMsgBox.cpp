// The message box: layout from its look, answer buttons, Enter for the default button, the
// modal protocol with the entry object and the pop-in.
#include "kit/clsMsgBox.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "asData/GlobalData.h"
#include "asData/clsGlobalConstants.h"
#include "core/App.h"
#include "core/EntryObject.h"
#include "kit/Utils.h"
#include "kit/clsSupport.h"

namespace {

// Interval of the pop-in timer. A look with 5 steps settles on the sixth tick, after about 198 ms.
constexpr double kPopInStepMs = 33;

// Anything but a string under a key of an object reads as "", and makeTexts() leaves out an item
// whose text is "". A null or misshapen `texts` thus gives a box with fewer items instead of an
// exception from get().
std::string textEntry(const nlohmann::json& texts, const char* key) {
    if (!texts.is_object()) return {};
    auto it = texts.find(key);
    if (it == texts.end() || !it->is_string()) return {};
    return it->get<std::string>();
}

// A missing group, a missing key or a value of another type gives "", which addButtons() passes on
// as the label.
std::string generalLabel(const nlohmann::json& strings, const char* key) {
    auto g = strings.find("General");
    if (g == strings.end() || !g->is_object()) return {};
    auto it = g->find(key);
    return it != g->end() && it->is_string() ? it->get<std::string>() : std::string();
}

// An unset number of the look must not reach the arithmetic, so it becomes 0: an unset
// backgroundAlpha gives a fully transparent backdrop, an unset contentY centres the content block
// on the box.
double orZero(double v) { return clsMsgboxDefaults::isUnset(v) ? 0 : v; }

// Puts an object so that its drawn centre is at x and its top edge at `top`, whatever the origin.
void placeTop(pb::DisplayObject& obj, double centreX, double top) {
    // The bounds are taken in the object's own space, so b.x and b.y tell how far the drawing
    // starts from its origin. With b at (-20, -5) and 100 wide, centreX 0 and top 10, the drawn
    // middle lies at 30, so x becomes -30 and y becomes 15. The object's own scale is not part of
    // these bounds.
    const pb::Rect b = obj.getBounds(&obj);
    obj.setX(centreX - (b.x + b.width / 2));
    obj.setY(top - b.y);
}

// Puts an object so that its drawn centre is at (x, y).
void placeCentre(pb::DisplayObject& obj, double x, double y) {
    // For bounds at (0, 0) of 80 by 20 and the target (0, -100), the object goes to (-40, -110).
    const pb::Rect b = obj.getBounds(&obj);
    obj.setX(x - (b.x + b.width / 2));
    obj.setY(y - (b.y + b.height / 2));
}

// Boxes open now that have a parent (not modal), oldest first: only the newest answers Enter.
std::vector<std::weak_ptr<clsMsgBox>>& openParentBoxes() {
    // The entries are weak, so the list keeps no box alive. show() adds a box, destroy() takes it
    // out together with expired entries, and isTopmost() reads the list from the back.
    static std::vector<std::weak_ptr<clsMsgBox>> boxes;
    return boxes;
}

}  // namespace

clsMsgBox::clsMsgBox(Token) { setName("clsMsgbox"); }

// Covers a box that is dropped without destroy(), whose key handler on the stage holds a bare
// `this`. destroy() itself cannot run here, because shared_from_this() throws once the last owner
// is gone. After a destroy() the weak pointer is empty and nothing happens.
clsMsgBox::~clsMsgBox() {
    if (auto s = keyStageLife_.lock()) s->removeEventListener(pb::KeyboardEvent::KEY_DOWN, pb::listenerKey(this, 0));
}

// Construction has two phases because build() calls shared_from_this(), which works only once a
// shared_ptr owns the box. Inside the constructor it would throw.
std::shared_ptr<clsMsgBox> clsMsgBox::create(EntryObject* root, const nlohmann::json& texts, clsMsgboxDefaultsPtr look,
                                             const std::string& buttons, const std::string& id, Callback cb,
                                             Options options) {
    auto box = std::make_shared<clsMsgBox>(Token{});
    box->build(root, texts, std::move(look), buttons, id, std::move(cb), std::move(options));
    return box;
}

void clsMsgBox::build(EntryObject* root, const nlohmann::json& texts, clsMsgboxDefaultsPtr look,
                      const std::string& buttons, const std::string& id, Callback cb, Options options) {
    // 1. What the box keeps.
    Root = root;
    // Root is a bare pointer, so this weak pointer is its life sign: isTopmost(), Hide() and
    // destroy() treat an expired one as having no entry object.
    if (root) rootLife_ = root->weak_from_this();
    if (!look) look = std::make_shared<clsMsgboxDefaults>();
    MsgboxInfo = look;
    callBack = std::move(cb);
    callBackParameters = std::move(options.callBackParameters);
    Msgbox_Id = id;
    // Keeps the set as the caller asked for it, even an unknown one. The corrected name lives only
    // in the local `set`, which the later steps use.
    Msgbox_Buttons = buttons;
    IsModal = options.parent == nullptr;
    const clsMsgboxDefaults& L = *look;

    // A box without buttons could only be closed by code: an unknown set gets the Ok button.
    std::string set = buttons;
    if (set != "OkOnly" && set != "Continue" && set != "YesNo" && set != "None") {
        App::Log("clsMsgBox '" + id + "': unknown button set '" + buttons + "', shown as OkOnly");
        set = "OkOnly";
    }

    // 2. The prompt's fit box.
    clsSize promptBox = L.prompt ? L.prompt->bounds : clsSize{};
    // The prompt and both side margins must fit the look's width. With bounds 600 wide and margins
    // of 40, a prompt 550 wide would need 630, so it is cut to 520.
    if (promptBox.width + 2 * L.margins.width > L.bounds.width) promptBox.width = L.bounds.width - 2 * L.margins.width;

    // 3. The pop-in timer.
    ScaleOnAppearTimer = pb::Timer::create(kPopInStepMs);

    // The order of these steps matters. The texts must exist before addBackground() can measure
    // them, and the edges it returns place the title and the buttons. The order of adding is also
    // the order of drawing: background, then content, then buttons.
    addBackdrop(options.showBackdrop);     // 4
    makeTexts(root, texts, promptBox);     // 5
    int contentH = 0;
    const Edges edges = addBackground(set, contentH);  // 6 to 9
    placeContent(edges, contentH);         // 10, 11
    addButtons(root, set, options, edges); // 12, 13
    pb::Stage* stage = listenForEnter(root);  // 14
    show(root, set, options.parent, stage);   // 15
    startPopIn();                          // 16
}

// 4. Backdrop over the whole art area, then the inner sprite.
void clsMsgBox::addBackdrop(bool showBackdrop) {
    MouseIntercept = pb::Sprite::create();
    // One opaque black pixel is stretched over the area, and the dimming comes from the alpha of
    // the sprite around it. The pixel belongs to this box, so destroy() disposes of it.
    auto black = pb::Bitmap::create(pb::BitmapData::create(1, 1, false, 0xFF000000));
    black->setScaleX(EntryObject::APP_WIDTH);
    black->setScaleY(EntryObject::APP_HEIGHT);
    MouseIntercept->addChild(black);
    MouseIntercept->setX(EntryObject::APP_X);
    MouseIntercept->setY(EntryObject::APP_Y);
    MouseIntercept->setAlpha(orZero(MsgboxInfo->backgroundAlpha));
    // A backdrop that is not wanted is hidden, not left out, so backdrop() returns a sprite either
    // way until the box is destroyed.
    MouseIntercept->setVisible(showBackdrop);
    addChild(MouseIntercept);
    Msgbox = pb::Sprite::create();
    addChild(Msgbox);
}

// 5. Texts and picture; each present item takes its room from the prompt's fit box.
void clsMsgBox::makeTexts(EntryObject* root, const nlohmann::json& texts, clsSize promptBox) {
    const clsMsgboxDefaults& L = *MsgboxInfo;
    const std::string title = textEntry(texts, "Title"), caption = textEntry(texts, "Caption"),
                      caption2 = textEntry(texts, "Caption2"), prompt = textEntry(texts, "Prompt");
    // The title takes nothing from the prompt's room, since it sits on the top edge of the box and
    // not in the content block.
    if (!title.empty() && L.title) txtTitle = clsGradientDynamicText::create(root, title, L.title, false, &L.title->bounds);
    if (L.image_data) {
        Image = pb::Bitmap::create(L.image_data);
        // The padding counts above and below. From a prompt box 300 high, a picture of 100 with a
        // padding of 10 leaves 180. The captions take their share in the same way.
        promptBox.height -= Image->height() + 2 * L.image_padding.height;
    }
    if (!caption.empty() && L.caption1) {
        txtCaption = clsGradientDynamicText::create(root, caption, L.caption1, true, &L.caption1->bounds);
        promptBox.height -= txtCaption->height() + 2 * L.caption1_padding.height;
    }
    if (!caption2.empty() && L.caption2) {
        txtCaption2 = clsGradientDynamicText::create(root, caption2, L.caption2, true, &L.caption2->bounds);
        promptBox.height -= txtCaption2->height() + 2 * L.caption2_padding.height;
    }
    // Has to come last, because the prompt is fitted into whatever height the picture and the
    // captions have left.
    if (!prompt.empty() && L.prompt) txtPrompt = clsGradientDynamicText::create(root, prompt, L.prompt, true, &promptBox);
}

// 6 to 9: the content's size, the box's, and the background that shows it.
clsMsgBox::Edges clsMsgBox::addBackground(const std::string& set, int& contentH) {
    const clsMsgboxDefaults& L = *MsgboxInfo;
    // 6. Content width.
    double W = set == "YesNo" ? L.minimumSize_2Buttons.width : L.minimumSize_1Button.width;
    if (txtTitle) W = std::max(W, txtTitle->width());
    if (Image) W = std::max(W, Image->width() + 2 * L.image_padding.width);
    if (txtCaption) W = std::max(W, txtCaption->width() + 2 * L.caption1_padding.width);
    if (txtCaption2) W = std::max(W, txtCaption2->width() + 2 * L.caption2_padding.width);
    if (txtPrompt) W = std::max(W, txtPrompt->width() + 2 * L.prompt_padding.width);
    const int contentW = int(W);

    // 7. Content height (the title and the buttons sit in the margins).
    double H = L.extraBottomPadding;
    if (Image) H += Image->height() + 2 * L.image_padding.height;
    if (txtCaption) H += txtCaption->height() + 2 * L.caption1_padding.height;
    if (txtCaption2) H += txtCaption2->height() + 2 * L.caption2_padding.height;
    if (txtPrompt) H += txtPrompt->height() + 2 * L.prompt_padding.height;
    contentH = int(H);

    // 8. Box size, at least as high as the dialog picture.
    pb::BitmapDataPtr dialogMain = GlobalData::getSheetBitmap("Dialog_Main");
    const int boxW = int(contentW + 2 * L.margins.width);
    int boxH = int(contentH + 2 * L.margins.height);
    // The width has no such lower limit from the picture; it follows from the content and the
    // margins alone.
    if (dialogMain) boxH = std::max(boxH, dialogMain->height());

    // 9. Nine-slice background centred on the inner sprite's origin.
    Background = pb::Bitmap::create();
    clsSupport::CreateDialogBackground(*Background, dialogMain, boxW, boxH);
    if (dialogMain) dialogMain->dispose();  // the sheet copy is ours; the background has its own pixels
    Edges e;
    // Halves are cut towards zero: a box 301 wide gets left = -150. Right and bottom are then
    // added up from left and top, here 151, so that the edges span the exact box size.
    e.left = int(-boxW / 2.0);
    e.top = int(-boxH / 2.0);
    e.right = e.left + boxW;
    e.bottom = e.top + boxH;
    Background->setX(e.left);
    Background->setY(e.top);
    Msgbox->addChild(Background);
    return e;
}

void clsMsgBox::placeContent(const Edges& edges, int contentH) {
    const clsMsgboxDefaults& L = *MsgboxInfo;
    // 10. Title, centred on the top edge plus its offset.
    if (txtTitle) {
        // The x offset counts from the middle of the box, which is 0, and the y offset from the
        // top edge. A title offset of (0, 0) puts its middle right on that edge.
        placeCentre(*txtTitle, L.title->offset.x, edges.top + L.title->offset.y);
        Msgbox->addChild(txtTitle);
    }

    // 11. Content block in display order; an unlisted item stays at the centre.
    for (auto& item : {std::static_pointer_cast<pb::DisplayObject>(Image),
                       std::static_pointer_cast<pb::DisplayObject>(txtCaption),
                       std::static_pointer_cast<pb::DisplayObject>(txtCaption2),
                       std::static_pointer_cast<pb::DisplayObject>(txtPrompt)})
        if (item) {
            // This is the fallback place; the loop over the display order below moves the items it
            // names. The order of this list also decides which item is drawn over another,
            // whatever the display order says.
            placeCentre(*item, 0, 0);
            Msgbox->addChild(item);
        }
    // The cursor is the top of the free room. With a contentH of 200 and contentY unset it starts
    // at -100. A picture 80 high with a padding of 10 gets its top at -90, and the cursor moves on
    // to 0.
    int cursor = int(orZero(L.contentY) - contentH / 2.0);
    if (L.displayOrder)
        for (int n : *L.displayOrder) {
            pb::DisplayObjectPtr item;
            clsSize pad;
            pb::Point offset;
            // The numbers mean 1 picture, 2 first caption, 3 second caption, 4 prompt. A text
            // exists only if the look has its style, so reading the style's offset needs no null
            // check. The offset shifts the item alone, not those after it.
            if (n == 1 && Image) item = Image, pad = L.image_padding, offset = L.image_offset;
            else if (n == 2 && txtCaption) item = txtCaption, pad = L.caption1_padding, offset = L.caption1->offset;
            else if (n == 3 && txtCaption2) item = txtCaption2, pad = L.caption2_padding, offset = L.caption2->offset;
            else if (n == 4 && txtPrompt) item = txtPrompt, pad = L.prompt_padding, offset = L.prompt->offset;
            // An unknown number or an item this box does not have takes no room. A number listed
            // twice takes room twice, and the item ends at the later place.
            if (!item) continue;
            placeTop(*item, offset.x, cursor + pad.height + offset.y);
            cursor = int(cursor + item->height() + 2 * pad.height);
        }
}

void clsMsgBox::addButtons(EntryObject* root, const std::string& set, const Options& options, const Edges& edges) {
    const clsMsgboxDefaults& L = *MsgboxInfo;
    // Stands in when there is no entry object, so that the button labels come out empty. It is a
    // named local because `strings` refers to it until the method ends.
    const nlohmann::json noStrings = nlohmann::json::object();
    const nlohmann::json& strings = root ? root->gStrings : noStrings;
    const auto& label1 = options.label1;
    const auto& label2 = options.label2;

    // 12. Answer buttons, centred from the bottom centre.
    std::weak_ptr<clsMsgBox> weak = std::static_pointer_cast<clsMsgBox>(shared_from_this());
    // The handler must hold the box weakly. The box owns the button and the button its handler, so
    // a strong pointer would close a circle and keep the box alive.
    auto replyWith = [weak](std::string reply) {
        return [weak, reply](pb::MouseEvent*) {
            if (auto self = weak.lock()) self->answer(reply);
        };
    };
    // Places count from the bottom centre of the box: with the bottom edge at 150 and at.y = -20,
    // the button gets y = 130.
    auto makeButton = [&](const std::string& label, const clsStandardButtonSettingsPtr& settings,
                          const pb::BitmapDataPtr& s, const pb::BitmapDataPtr& h, pb::Point at,
                          const std::string& reply) {
        auto b = clsStandardButton::create(root, label, settings, s, h, replyWith(reply), {.bMobileMode = true});
        b->setX(at.x);
        b->setY(edges.bottom + at.y);
        Msgbox->addChild(b);
        return b;
    };
    // A label given by the caller wins even when it is "", since the test asks whether the
    // optional holds a value, not whether the text is empty.
    if (set == "OkOnly") {
        Button1 = makeButton(label1 ? *label1 : generalLabel(strings, "Ok"), L.ok_Settings, L.ok_bitmapData_s,
                             L.ok_bitmapData_h, L.ok_location, "Ok");
        Button1Response = "Ok";
    } else if (set == "Continue") {
        Button1 = makeButton(label1 ? *label1 : generalLabel(strings, "Continue"), L.continue_Settings,
                             L.continue_bitmapData_s, L.continue_bitmapData_h, L.continue_location, "Ok");
        Button1Response = "Ok";
    } else if (set == "YesNo") {
        Button1 = makeButton(label1 ? *label1 : generalLabel(strings, "Yes"), L.yes_Settings, L.yes_bitmapData_s,
                             L.yes_bitmapData_h, L.yes_location, "Yes");
        Button1Response = "Yes";
        Button2 = makeButton(label2 ? *label2 : generalLabel(strings, "No"), L.no_Settings, L.no_bitmapData_s,
                             L.no_bitmapData_h, L.no_location, "No");
        Button2Response = "No";
    }
    // Enter takes the same way as a click on the first button, through answer(). For "None" this
    // stays empty, and onKeyDown() then ignores the key.
    if (Button1) DefaultButton = [weak, reply = Button1Response] {
        if (auto self = weak.lock()) self->answer(reply);
    };

    // 13. Close button at the top right.
    if (options.showClose) {
        CancelButton = clsStandardButton::create(root, "", L.cancel_Settings, L.cancel_bitmapData_s,
                                                 L.cancel_bitmapData_h, replyWith("Cancel"), {.bMobileMode = true});
        // The button's width is taken off so that it ends at the box's right edge when the
        // location is 0: with the edge at 200 and a width of 40, x is 160.
        CancelButton->setX(edges.right - CancelButton->width() + L.cancel_location.x);
        CancelButton->setY(edges.top + L.cancel_location.y);
        Msgbox->addChild(CancelButton);
    }
}

// 14. Enter on the stage, and the keyboard state the box keeps.
pb::Stage* clsMsgBox::listenForEnter(EntryObject* root) {
    std::weak_ptr<clsMsgBox> weak = std::static_pointer_cast<clsMsgBox>(shared_from_this());
    pb::Stage* stage = root ? root->stage() : nullptr;
    if (stage) {
        keyStage_ = stage;
        keyStageLife_ = stage->weak_from_this();
        // The key (this, 0) names this handler when destroy() or the destructor removes it; the
        // pop-in handler uses (this, 1).
        stage->addEventListener(pb::KeyboardEvent::KEY_DOWN, [this](pb::Event& e) { onKeyDown(e); },
                                pb::listenerKey(this, 0), false, 0, weak);
    }
    keyObject_ = std::make_unique<clsKeyObject>(stage);
    return stage;
}

// 15. Modal: paused, on the stack, centred on the art area at the top of the stage.
void clsMsgBox::show(EntryObject* root, const std::string& set, pb::DisplayObjectContainer* parent, pb::Stage* stage) {
    const clsMsgboxDefaults& L = *MsgboxInfo;
    std::weak_ptr<clsMsgBox> weak = std::static_pointer_cast<clsMsgBox>(shared_from_this());
    if (IsModal) {
        // Being last on the modal stack is what makes a modal box the one that answers Enter, see
        // isTopmost().
        if (root) root->pushModal(shared_from_this());
        // Only the inner sprite moves to the middle of the art area; the backdrop already has its
        // place from addBackdrop(). The look's location is used for modal boxes alone, so a box
        // with a parent keeps its centre on its own origin.
        Msgbox->setX(EntryObject::APP_WIDTH / 2.0 + L.location.x + EntryObject::APP_X);
        Msgbox->setY(EntryObject::APP_HEIGHT / 2.0 + L.location.y + EntryObject::APP_Y);
        Msgbox->setScaleX(1);
        Msgbox->setScaleY(1);
        zOrder = std::numeric_limits<int32_t>::max() - 100000;
    } else {
        openParentBoxes().push_back(weak);
    }
    // Such a box has no default button either, so it has to be closed by code, through Hide() or
    // destroy().
    if (set == "None") {
        setMouseEnabled(false);
        setMouseChildren(false);
    }
    if (IsModal) {
        // The stage comes first; the entry object is the fallback while it is not on a stage
        // itself.
        if (stage) stage->addChild(shared_from_this());
        else if (root) root->addChild(shared_from_this());
    } else {
        // `parent` is not null here, because IsModal was set from exactly that test in build().
        parent->addChild(shared_from_this());
    }
}

// 16. Pop-in.
void clsMsgBox::startPopIn() {
    std::weak_ptr<clsMsgBox> weak = std::static_pointer_cast<clsMsgBox>(shared_from_this());
    ScaleOnAppear_Step = 0;
    ScaleOnAppearTimer->addEventListener(pb::TimerEvent::TIMER, [this](pb::Event&) { onPopInTick(); },
                                         pb::listenerKey(this, 1), false, 0, weak);
    ScaleOnAppearTimer->start();
}

void clsMsgBox::onPopInTick() {
    if (destroyed_ || !MsgboxInfo) return;
    ++ScaleOnAppear_Step;
    const int steps = MsgboxInfo->ScaleOnAppear_Steps;
    double scale = 1;
    // The curve's points are 1, 1, m and m, so the scale stays between 1 and m while the steps
    // last. The tick after the last step stops the timer and sets exactly 1. With 0 steps the
    // first tick does that.
    if (ScaleOnAppear_Step <= steps) {
        const double m = MsgboxInfo->ScaleOnAppear_Max;
        scale = clsSupport::GetBezierPoint({1, 0}, {1, 0}, {m, 0}, {m, 0}, steps, ScaleOnAppear_Step).x;
    } else {
        ScaleOnAppearTimer->stop();
    }
    Msgbox->setScaleX(scale);
    Msgbox->setScaleY(scale);
}

bool clsMsgBox::isTopmost() const {
    const EntryObject* root = rootLife_.expired() ? nullptr : Root;
    // Without a live entry object there is no stack to ask, so a modal box counts as topmost.
    if (IsModal) return !root || (!root->Modal.empty() && root->Modal.back().get() == this);
    // Modal boxes lie above every box with a parent.
    if (root)
        for (auto& m : root->Modal)
            if (dynamic_cast<clsMsgBox*>(m.get())) return false;
    auto& boxes = openParentBoxes();
    // Goes from the newest box to the oldest and skips dead entries, so the first live box
    // decides.
    for (auto it = boxes.rbegin(); it != boxes.rend(); ++it)
        if (auto b = it->lock(); b && !b->destroyed_) return b.get() == this;
    return false;
}

void clsMsgBox::onKeyDown(pb::Event& e) {
    auto* key = dynamic_cast<pb::KeyboardEvent*>(&e);
    // Each open box has its own handler on the stage, so one key press can reach several of them.
    // The cheap tests come first, then isTopmost() picks the one that answers.
    if (!key || key->keyCode != pb::KeyboardEvent::ENTER || destroyed_ || !DefaultButton) return;
    if (!isTopmost()) return;
    // One Enter answers one box: a box that becomes the topmost through this answer waits for the next.
    e.stopImmediatePropagation();
    // Called through a copy, because the answer ends in destroy(), which clears DefaultButton
    // while it would still be running.
    auto handler = DefaultButton;
    handler();
}

void clsMsgBox::answer(const std::string& reply) {
    if (answered_ || destroyed_) return;
    // Set before the callback runs, so that a second click or an Enter during the callback cannot
    // report another answer.
    answered_ = true;
    auto self = shared_from_this();  // the callback or Hide may drop the last other reference
    if (callBack) {
        // The callback may call Hide(), which clears callBack, so a copy is run. The Hide() after
        // it then finds the box destroyed and returns.
        auto cb = callBack;
        cb(*this, reply, callBackParameters);
    }
    Hide();
}

void clsMsgBox::Hide() {
    if (destroyed_) return;
    auto self = shared_from_this();
    // Leaves the stack before the box is hidden and torn down. destroy() asks for the same again,
    // since it can also be called directly.
    if (EntryObject* root = rootLife_.expired() ? nullptr : Root) root->popModal(this);
    setVisible(false);
    destroy();
}

void clsMsgBox::destroy() {
    if (destroyed_) return;
    // Set first, so that a call that comes back here during the teardown returns at once and a
    // late key, tick or click is ignored.
    destroyed_ = true;
    auto self = shared_from_this();
    if (EntryObject* root = rootLife_.expired() ? nullptr : Root) root->popModal(this);
    if (auto s = keyStageLife_.lock()) s->removeEventListener(pb::KeyboardEvent::KEY_DOWN, pb::listenerKey(this, 0));
    keyStage_ = nullptr;
    keyStageLife_.reset();
    keyObject_.reset();
    if (ScaleOnAppearTimer) {
        ScaleOnAppearTimer->stop();
        ScaleOnAppearTimer->removeEventListener(pb::TimerEvent::TIMER, pb::listenerKey(this, 1));
        ScaleOnAppearTimer.reset();
    }
    // Also sweeps out entries of boxes that went away without destroy().
    std::erase_if(openParentBoxes(), [this](const std::weak_ptr<clsMsgBox>& w) {
        auto b = w.lock();
        return !b || b.get() == this;
    });
    // Detached, not freed: the look's picture and callers' content belong to others.
    if (Msgbox) Utils::ClearContainer(Msgbox.get());
    if (MouseIntercept) {
        for (auto& c : MouseIntercept->children())
            if (auto* bm = dynamic_cast<pb::Bitmap*>(c.get()); bm && bm->bitmapData()) bm->bitmapData()->dispose();
        Utils::ClearContainer(MouseIntercept.get());
    }
    clsSupport::DisposeOfSprite(this);
    for (auto* t : {&txtTitle, &txtCaption, &txtCaption2, &txtPrompt})
        if (*t) {
            (*t)->destroy();
            t->reset();
        }
    for (auto* b : {&Button1, &Button2, &CancelButton})
        if (*b) {
            (*b)->destroy();
            b->reset();
        }
    // These pixels were made for this box in addBackground(). Image below is just let go, because
    // its pixels are the look's and may serve the next box.
    if (Background && Background->bitmapData()) Background->bitmapData()->dispose();
    Background.reset();
    MouseIntercept.reset();
    Image.reset();
    DefaultButton = nullptr;
    callBack = nullptr;
    // Let go late, as the box reads its look until here; onPopInTick() checks for the missing
    // look.
    MsgboxInfo.reset();
    Root = nullptr;
    rootLife_.reset();
    clsSpriteEX::destroy();
}
