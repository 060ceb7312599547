// The parental age gate in front of the app's ways out: asks for a year of birth in a message
// box and tells the caller whether it shows an adult, or that the box was closed.
#pragma once
#include <functional>
#include <memory>
#include <string>

#include "kit/GateInput.h"
#include "kit/clsMsgBox.h"
#include "platform/TextField.h"

class Captcha {
public:
    Captcha() = delete;

    /// Answer of a gate: passed (an adult's year of birth was submitted), cancelled (the close
    /// button closed it). Called once per Show.
    using Callback = std::function<void(bool passed, bool cancelled)>;

    // What counts as an adult (settings): a year later than EarliestBirthYear whose age, in whole
    // calendar years of the local clock, is at least MinimumAge and below RefusalAge.
    static int EarliestBirthYear;
    static int MinimumAge;
    static int RefusalAge;
    /// Digits the field takes.
    static int MaxDigits;

    /// Events of the soft keyboard on the entry field: the gate lifts its box by 200 px on Android
    /// while it is up. The runtime's hosts do not send them yet.
    static constexpr const char* SOFT_KEYBOARD_ACTIVATE = "softKeyboardActivate";
    static constexpr const char* SOFT_KEYBOARD_DEACTIVATE = "softKeyboardDeactivate";

    /// Opens the gate: a modal "OkOnly" box with a close button, the "Msgbox_Captcha" texts and the
    /// digits-only entry field, and plays "Dialog_Open". A null callback is logged and opens
    /// nothing. While a gate is open, a second Show leaves it to its caller: it is logged and its
    /// own callback is answered at once as cancelled (false, true).
    static void Show(Callback callback);
    /// Whether a gate is open.
    static bool isOpen();
    /// The rule on a submitted text: a whole number (empty reads as 0) meeting the three limits,
    /// for the given current year.
    static bool accepts(const std::string& entry, int currentYear);

    /// The open gate's box (null when closed) and the reused entry clip (made on first use).
    static std::shared_ptr<clsMsgBox> box();
    static const GateInputPtr& entryClip();
    /// Closes an open gate without answering and drops the entry clip (tests, restarts).
    static void Reset();

private:
    static void captcha_complete(clsMsgBox& box, const std::string& reply);
    static void setUp();
    static void moveBox(double y);

    static Callback callback;
    static std::weak_ptr<clsMsgBox> msgBox;
    static double oldY;
    static GateInputPtr gi;
    static std::shared_ptr<pb::TextField> tf;
};
