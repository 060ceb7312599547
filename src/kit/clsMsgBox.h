// The app's dialog: title, captions, prompt and picture over a dimmed backdrop, zero to two
// answer buttons and an optional close button; pops in, reports the answer, then closes itself.
#pragma once
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "asData/clsMsgboxDefaults.h"
#include "kit/clsGradientDynamicText.h"
#include "kit/clsKeyObject.h"
#include "kit/clsSpriteEX.h"
#include "kit/clsStandardButton.h"
#include "platform/Bitmap.h"
#include "platform/Timer.h"

class EntryObject;

/// The optional parts of a clsMsgBox; the defaults make a modal box with a backdrop, no close
/// button and the general button labels. Fill by name: `{.parent = p, .showClose = true}`.
struct clsMsgBoxOptions {
    /// Handed to the callback as it is.
    nlohmann::json callBackParameters = nullptr;
    /// Null makes the box modal: pushed on the entry object's modal stack (Paused), centred
    /// on the art area at the top of the stage. Otherwise it is added on top of `parent`.
    pb::DisplayObjectContainer* parent = nullptr;
    /// Button labels; none takes gStrings["General"] ("Ok", "Continue", "Yes", "No"); ""
    /// (or a missing string) gives a button without a label.
    std::optional<std::string> label1 = std::nullopt;
    std::optional<std::string> label2 = std::nullopt;
    /// Changes nothing.
    bool unusedFlag = false;
    /// Dims and blocks the art area below.
    bool showBackdrop = true;
    /// Adds a close button that replies "Cancel".
    bool showClose = false;
};

class clsMsgBox : public clsSpriteEX {
public:
    /// Called with the box, the reply ("Ok", "Yes", "No" or "Cancel") and the caller's
    /// parameters, before the box closes; at most once per box.
    using Callback = std::function<void(clsMsgBox& box, const std::string& reply, const nlohmann::json& parameters)>;

    using Options = clsMsgBoxOptions;


    /// Builds and shows the box at once (there is no separate show).
    /// - `texts`: optional string entries "Title", "Caption", "Caption2", "Prompt" (absent or
    ///   empty ones are left out), as a rule one entry of gStrings["Messages"].
    /// - `look`: sizes, styles, images and button places; read, never changed.
    /// - `buttons`: "OkOnly" (reply "Ok"), "Continue" (reply "Ok"), "YesNo" ("Yes", "No") or
    ///   "None" (no buttons, no pointer input). Enter answers with button 1. Any other value is
    ///   logged and shown as "OkOnly", so the box can always be answered.
    static std::shared_ptr<clsMsgBox> create(EntryObject* root, const nlohmann::json& texts, clsMsgboxDefaultsPtr look,
                                             const std::string& buttons, const std::string& id,
                                             Callback callBack = nullptr, Options options = {});

    struct Token {};  // only create() builds boxes
    explicit clsMsgBox(Token);
    ~clsMsgBox() override;

    /// Closes without calling the callback: leaves the modal stack (Paused = stack not empty),
    /// hides and destroys the box. Safe to call again and from inside the callback.
    void Hide();
    /// The teardown Hide ends with: detaches (never frees) the look's picture and callers'
    /// content, destroys the texts and buttons. A second call does nothing.
    void destroy() override;
    bool destroyed() const { return destroyed_; }

    /// The inner sprite: origin at the box centre; callers add their own content to it.
    pb::SpritePtr Msgbox;
    /// The look's picture as placed in the box (its data is the look's), or null.
    std::shared_ptr<pb::Bitmap> Image;
    std::string Msgbox_Id;
    std::string Msgbox_Buttons;
    Callback callBack;
    nlohmann::json callBackParameters;

    // The parts, for owners and tests (null when not shown).
    const std::shared_ptr<clsStandardButton>& button1() const { return Button1; }
    const std::shared_ptr<clsStandardButton>& button2() const { return Button2; }
    const std::shared_ptr<clsStandardButton>& cancelButton() const { return CancelButton; }
    const clsGradientDynamicTextPtr& title() const { return txtTitle; }
    const clsGradientDynamicTextPtr& caption() const { return txtCaption; }
    const clsGradientDynamicTextPtr& caption2() const { return txtCaption2; }
    const clsGradientDynamicTextPtr& prompt() const { return txtPrompt; }
    const std::shared_ptr<pb::Bitmap>& background() const { return Background; }
    const pb::SpritePtr& backdrop() const { return MouseIntercept; }

private:
    // The edges of the box around the inner sprite's origin.
    struct Edges {
        int left = 0, top = 0, right = 0, bottom = 0;
    };
    void build(EntryObject* root, const nlohmann::json& texts, clsMsgboxDefaultsPtr look, const std::string& buttons,
               const std::string& id, Callback cb, Options options);
    // The steps of build, in order.
    void addBackdrop(bool showBackdrop);
    void makeTexts(EntryObject* root, const nlohmann::json& texts, clsSize promptBox);
    Edges addBackground(const std::string& set, int& contentH);
    void placeContent(const Edges& edges, int contentH);
    void addButtons(EntryObject* root, const std::string& set, const Options& options, const Edges& edges);
    pb::Stage* listenForEnter(EntryObject* root);
    void show(EntryObject* root, const std::string& set, pb::DisplayObjectContainer* parent, pb::Stage* stage);
    void startPopIn();
    void answer(const std::string& reply);
    void onKeyDown(pb::Event& e);
    void onPopInTick();
    bool isTopmost() const;

    EntryObject* Root = nullptr;
    std::weak_ptr<pb::DisplayObject> rootLife_;
    clsMsgboxDefaultsPtr MsgboxInfo;
    std::shared_ptr<pb::Bitmap> Background;
    pb::SpritePtr MouseIntercept;
    clsGradientDynamicTextPtr txtTitle, txtCaption, txtCaption2, txtPrompt;
    std::shared_ptr<clsStandardButton> Button1, Button2, CancelButton;
    std::string Button1Response, Button2Response;
    std::function<void()> DefaultButton;
    bool IsModal = false;
    std::shared_ptr<pb::Timer> ScaleOnAppearTimer;
    int ScaleOnAppear_Step = 0;
    std::unique_ptr<clsKeyObject> keyObject_;
    pb::Stage* keyStage_ = nullptr;
    std::weak_ptr<pb::DisplayObject> keyStageLife_;
    bool answered_ = false;
    bool destroyed_ = false;
};

using clsMsgBoxPtr = std::shared_ptr<clsMsgBox>;
