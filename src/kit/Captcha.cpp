// The parental age gate: one gate at a time, a reused entry clip, and the year-of-birth rule.
#include "kit/Captcha.h"

#include "platform/Stage.h"

#include <cerrno>
#include <cstdlib>
#include <ctime>

#include "asData/GlobalData.h"
#include "asData/clsGlobalConstants.h"
#include "core/App.h"
#include "core/EntryObject.h"
#include "kit/DeviceInfo.h"
#include "kit/clsSupport.h"
#include "platform/DelayedCalls.h"

int Captcha::EarliestBirthYear = 1900;
int Captcha::MinimumAge = 18;
int Captcha::RefusalAge = 100;
int Captcha::MaxDigits = 4;

Captcha::Callback Captcha::callback;
std::weak_ptr<clsMsgBox> Captcha::msgBox;
double Captcha::oldY = 0;
GateInputPtr Captcha::gi;
std::shared_ptr<pb::TextField> Captcha::tf;

namespace {

constexpr double kKeyboardLift = 200;

int localYear() {
    std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    return local.tm_year + 1900;
}

// Listener identities on the field.
enum Tag { kFocusIn, kFocusOut, kKeyboardUp, kKeyboardDown };

}  // namespace

void Captcha::setUp() {
    gi = GateInput::create();
    tf = gi->txtInput;
    tf->setRestrict(std::string("0-9"));
    tf->setMaxChars(MaxDigits);
    tf->setNeedsSoftKeyboard(true);
    std::weak_ptr<void> owner = gi;
    std::weak_ptr<pb::TextField> field = tf;
    tf->addEventListener(
        pb::TextField::FOCUS_IN,
        [field](pb::Event&) {
            // Selected a moment later, once the runtime has placed the caret for the focus.
            pb::DelayedCalls::callGuarded(0.1, field, [field] {
                if (auto f = field.lock()) f->setSelection(0, f->length());
            });
        },
        pb::listenerKey(&gi, kFocusIn), false, 0, owner);
    tf->addEventListener(pb::TextField::FOCUS_OUT, [](pb::Event&) { moveBox(oldY); }, pb::listenerKey(&gi, kFocusOut),
                         false, 0, owner);
    tf->addEventListener(SOFT_KEYBOARD_ACTIVATE, [](pb::Event&) { moveBox(oldY - kKeyboardLift); },
                         pb::listenerKey(&gi, kKeyboardUp), false, 0, owner);
    tf->addEventListener(SOFT_KEYBOARD_DEACTIVATE, [](pb::Event&) { moveBox(oldY); },
                         pb::listenerKey(&gi, kKeyboardDown), false, 0, owner);
}

void Captcha::moveBox(double y) {
    // Only phones whose keyboard covers the lower half move the box, and only the open gate's.
    if (DeviceInfo::platform != DeviceInfo::PLATFORM_ANDROID) return;
    auto box = msgBox.lock();
    if (!box || box->destroyed() || !box->Msgbox) return;
    box->Msgbox->setY(y);
}

bool Captcha::isOpen() {
    auto box = msgBox.lock();
    return box && !box->destroyed();
}

std::shared_ptr<clsMsgBox> Captcha::box() { return isOpen() ? msgBox.lock() : nullptr; }

const GateInputPtr& Captcha::entryClip() {
    if (!gi) setUp();
    return gi;
}

void Captcha::Show(Callback cb) {
    if (isOpen()) {
        // The open gate stays its caller's: this caller's answer must not be the other's.
        if (!cb) {
            App::Log("Null callback in Captcha.Show()");
            return;
        }
        App::Log("Captcha.Show() while a gate is open: answered as cancelled");
        cb(false, true);
        return;
    }
    if (!gi) setUp();
    tf->setText("");
    callback = std::move(cb);
    if (!callback) {
        App::Log("Null callback in Captcha.Show()");
        return;
    }
    EntryObject* root = EntryObject::Main;
    if (!root) {
        App::Log("Captcha.Show() before the app has started: answered as cancelled");
        auto c = std::move(callback);
        callback = nullptr;
        c(false, true);
        return;
    }

    nlohmann::json texts = nlohmann::json::object();
    auto messages = root->gStrings.find("Messages");
    if (messages != root->gStrings.end() && messages->is_object()) {
        auto entry = messages->find("Msgbox_Captcha");
        if (entry != messages->end() && entry->is_object()) texts = clsSupport::copyObject(*entry);
    }
    auto box = clsMsgBox::create(
        root, texts, root->gc ? root->gc->messages_captcha : nullptr, "OkOnly", "Captcha",
        [](clsMsgBox& b, const std::string& reply, const nlohmann::json&) { captcha_complete(b, reply); },
        {.showClose = true});
    msgBox = box;

    box->Msgbox->addChild(gi);
    const double ax = box->Image ? box->Image->x() : 0, ay = box->Image ? box->Image->y() : 0;
    gi->setX(ax);
    gi->setY(ay + gi->height() / 2);
    GlobalData::playSound("Dialog_Open");
    oldY = box->Msgbox->y();
    // The year field takes the keys at once: a parent who types straight away types into it.
    if (pb::Stage* stage = root->stage()) stage->setFocus(tf);
}

bool Captcha::accepts(const std::string& entry, int currentYear) {
    double year = 0;
    if (!entry.empty()) {
        char* end = nullptr;
        errno = 0;
        year = std::strtod(entry.c_str(), &end);
        if (end == entry.c_str() || *end != '\0' || errno != 0) return false;
    }
    if (year != year) return false;
    const double age = currentYear - year;
    return year > EarliestBirthYear && age >= MinimumAge && age < RefusalAge;
}

void Captcha::captcha_complete(clsMsgBox&, const std::string& reply) {
    const bool cancelled = reply == "Cancel";
    const bool passed = !cancelled && tf && accepts(tf->text(), localYear());
    // The gate counts as closed before the caller hears, so the caller may open the next one.
    auto c = std::move(callback);
    callback = nullptr;
    msgBox.reset();
    if (c) c(passed, cancelled);
}

void Captcha::Reset() {
    if (auto b = box()) {
        msgBox.reset();
        b->Hide();
    }
    msgBox.reset();
    callback = nullptr;
    if (gi) gi->removeFromParent();
    gi.reset();
    tf.reset();
    oldY = 0;
}
