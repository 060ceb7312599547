// App time and the order of the per-frame timed work.
#include "platform/Clock.h"

#include <cmath>

#include "platform/DelayedCalls.h"
#include "platform/Log.h"
#include "platform/Timer.h"
#include "platform/Tween.h"

namespace pb {
namespace {
// Compensated (Kahan) sum, so thousands of frames of 1/30 s do not drift.
double g_now = 0.0;
double g_carry = 0.0;
uint64_t g_frames = 0;
bool g_advancing = false;
}  // namespace

double Clock::now() { return g_now; }
uint64_t Clock::frames() { return g_frames; }

void Clock::advance(double dt) {
    if (g_advancing) {
        trace("Clock::advance called from inside an advance; ignored");
        return;
    }
    if (!std::isfinite(dt) || dt < 0) dt = 0;
    g_advancing = true;
    struct Done { ~Done() { g_advancing = false; } } done;  // also when a runner throws
    double y = dt - g_carry;
    double t = g_now + y;
    g_carry = (t - g_now) - y;
    g_now = t;
    ++g_frames;
    DelayedCalls::runDue(g_now);
    Timer::runDue(g_now * 1000.0);
    Tweener::update(g_now);
}

void Clock::reset() {
    DelayedCalls::clear();
    Timer::stopAll();
    Tweener::killAll();
    g_now = 0.0;
    g_carry = 0.0;
    g_frames = 0;
}

}  // namespace pb
