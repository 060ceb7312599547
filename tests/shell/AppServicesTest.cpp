// App services: device detection, the device identifier, volume buses and log route, the
// orientation lock and the social-network install notice.
#include <stdexcept>

#include "ShellFixture.h"
#include "platform/DeviceId.h"
#include "platform/SocialExtension.h"
#include "shell/OrientationHandler.h"

namespace {
// Checks the app-wide services by setting them up and then reading their static state and the
// lines they trace. Device detection is fed OS strings directly, while the volume buses, the log
// route and the orientation lock receive plain settings or callables in which the test stands in
// for the platform. The order of traced lines matters in several tests, so positions in the trace
// are compared as well as the texts.
class AppServicesTest : public ShellFixture {};

// One row of the detection table: the OS string given to DeviceInfo::Init and the four static
// values expected after it. The generation is 0 where no iOS device is recognised.
struct DeviceCase {
    const char* os;
    uint32_t platform;
    uint32_t iosDevice;
    uint32_t generation;
    bool slow;
};
}  // namespace

TEST_F(AppServicesTest, DeviceInfoReadsTheOsString) {
    // The generation is the number before the comma in the device word, so "iPhone5,2" gives 5.
    // Among the Android rows 2.6.35 is slow although its last number is above 31, 3.0.8 is slow
    // and 3.0.31 is not, so the third number decides only when the second is 0. "Linux 3.10" has
    // no third number and must still be accepted.
    const DeviceCase cases[] = {
        {"iPhone OS 6.1 iPhone3,1", DeviceInfo::PLATFORM_IOS, DeviceInfo::IOS_IPHONE, 3, true},
        {"iPhone OS 7.0 iPhone5,2", DeviceInfo::PLATFORM_IOS, DeviceInfo::IOS_IPHONE, 5, false},
        {"iPhone OS 7.0 iPad2,1", DeviceInfo::PLATFORM_IOS, DeviceInfo::IOS_IPAD, 2, false},
        {"iPhone OS 7.0.4 iPad1,1", DeviceInfo::PLATFORM_IOS, DeviceInfo::IOS_IPAD, 1, true},
        {"iPhone OS 6.0 iPod4,1", DeviceInfo::PLATFORM_IOS, DeviceInfo::IOS_IPOD, 4, true},
        {"iPhone OS 7.0 x86_64", DeviceInfo::PLATFORM_IOS, DeviceInfo::IOS_NONE, 0, false},  // simulator
        {"iPhone OS 7.0", DeviceInfo::PLATFORM_IOS, DeviceInfo::IOS_NONE, 0, false},         // no device word
        {"Linux 2.6.35-perf", DeviceInfo::PLATFORM_ANDROID, DeviceInfo::IOS_NONE, 0, true},
        {"Linux 3.0.8-perf", DeviceInfo::PLATFORM_ANDROID, DeviceInfo::IOS_NONE, 0, true},
        {"Linux 3.0.31-g5", DeviceInfo::PLATFORM_ANDROID, DeviceInfo::IOS_NONE, 0, false},
        {"Linux 3.4.5-g1", DeviceInfo::PLATFORM_ANDROID, DeviceInfo::IOS_NONE, 0, false},
        {"Linux 3.10", DeviceInfo::PLATFORM_ANDROID, DeviceInfo::IOS_NONE, 0, false},
        {"Linux 4.0.9", DeviceInfo::PLATFORM_ANDROID, DeviceInfo::IOS_NONE, 0, true},  // x.0.y below 31
        {"QNX 2.1", DeviceInfo::PLATFORM_BLACKBERRY, DeviceInfo::IOS_NONE, 0, false},
        {"Windows 7", DeviceInfo::PLATFORM_DESKTOP, DeviceInfo::IOS_NONE, 0, false},
        {"Mac OS 10.9.2", DeviceInfo::PLATFORM_DESKTOP, DeviceInfo::IOS_NONE, 0, false},
        {"", DeviceInfo::PLATFORM_DESKTOP, DeviceInfo::IOS_NONE, 0, false},
    };
    // Init runs again and again over the same static fields, so the order of rows matters too: the
    // simulator row follows "iPod4,1" and fails if the device kind, generation 4 or the slow flag
    // is left over.
    for (const DeviceCase& c : cases) {
        SCOPED_TRACE(c.os);
        DeviceInfo::Init(c.os);
        EXPECT_EQ(DeviceInfo::platform, c.platform);
        EXPECT_EQ(DeviceInfo::iosDevice, c.iosDevice);
        EXPECT_EQ(DeviceInfo::iosDeviceVersion, c.generation);
        EXPECT_EQ(DeviceInfo::isSlow, c.slow);
    }
    EXPECT_TRUE(traced("Device type: iOS, device: iPhone3"));
    EXPECT_TRUE(traced("Device type: Android, OS version: 3.0.8"));
}

TEST_F(AppServicesTest, ThisDesktopIsNotTakenForAPhone) {
    // The kernel here is Linux, which the phone rule would read as Android.
    DeviceInfo::Init();
    EXPECT_EQ(DeviceInfo::platform, DeviceInfo::PLATFORM_DESKTOP);
    EXPECT_FALSE(DeviceInfo::isSlow);
    // With a start position of 0, rfind can match only at the beginning, so a result other than 0
    // means the string does not start with "Linux".
    EXPECT_NE(DeviceInfo::os.rfind("Linux", 0), 0u);
}

TEST_F(AppServicesTest, DeviceIdUsesTheBuildSaltAndIsNeverLoggedInTheClear) {
    const std::string id = DeviceInfo::GetDeviceId();
    // The expected identifier is rebuilt from the same salt and install value, so this holds only
    // while installValue() gives the same answer on repeated calls.
    EXPECT_EQ(id, pb::DeviceId::make(PB_DEVICE_ID_SALT, pb::DeviceId::installValue()));
    EXPECT_EQ(id, DeviceInfo::GetDeviceId());  // stable for the install
    ASSERT_GE(tracedAt("User ID: obtained (digest "), 0);
    for (const std::string& line : trace) {
        EXPECT_EQ(line.find(id), std::string::npos) << line;
        // The first 12 characters are searched for as well, so a shortened identifier in a log
        // line also fails.
        EXPECT_EQ(line.find(id.substr(0, 12)), std::string::npos) << line;
    }
}

TEST_F(AppServicesTest, SetupMakesTheBusesAndInstallsTheLogRoute) {
    std::vector<std::pair<std::string, bool>> routed;
    App::Log("before");  // no route yet: trace output only
    EXPECT_TRUE(traced("before"));

    App::Settings s;
    s.musicVolume = 0;  // a saved 0 is kept
    s.voiceVolume = 2;
    s.logFunc = [&](const std::string& m, bool quiet) { routed.push_back({m, quiet}); };
    App::Setup(nullptr, s);
    ASSERT_TRUE(App::musicVolume && App::soundVolume && App::voiceVolume);
    EXPECT_EQ(App::musicVolume->volume(), 0);
    EXPECT_EQ(App::soundVolume->volume(), 1);  // left out: 1
    // A level above 1 reaches the bus unclamped.
    EXPECT_EQ(App::voiceVolume->volume(), 2);

    App::Log("after");
    App::Log("hushed", true);
    // A count of two also shows that "before" is not replayed to the route once it is installed.
    ASSERT_EQ(routed.size(), 2u);
    EXPECT_EQ(routed[0], (std::pair<std::string, bool>{"after", false}));
    EXPECT_EQ(routed[1], (std::pair<std::string, bool>{"hushed", true}));
    EXPECT_FALSE(traced("after"));  // the route decides where lines go
}

TEST_F(AppServicesTest, OrientationLockAllowsOnlyTheStartOrientationAndItsReverse) {
    using O = OrientationHandler;
    std::function<bool(O::Orientation)> changing;
    O::StageOrientation stage;
    // With ROTATED_RIGHT as the start, the listener answers false for it and for its reverse
    // ROTATED_LEFT, and true for the other two. True therefore marks an orientation outside the
    // locked pair, not a permitted one.
    stage.orientation = [] { return O::ROTATED_RIGHT; };
    stage.setAutoOrients = [] { throw std::runtime_error("not allowed here"); };
    stage.onOrientationChanging = [&](std::function<bool(O::Orientation)> fn) { changing = std::move(fn); };
    O::Start(stage);
    // Position 0 means that the refusal is the first line traced in this test.
    EXPECT_EQ(tracedAt("Switching automatic orientation on failed: not allowed here"), 0);
    ASSERT_TRUE(changing);  // still listening after the refusal
    EXPECT_FALSE(changing(O::ROTATED_RIGHT));
    EXPECT_FALSE(changing(O::ROTATED_LEFT));
    EXPECT_TRUE(changing(O::DEFAULT));
    EXPECT_TRUE(changing(O::UPSIDE_DOWN));
    EXPECT_EQ(O::ReverseOf(O::DEFAULT), O::UPSIDE_DOWN);
    EXPECT_EQ(O::ReverseOf(O::UPSIDE_DOWN), O::DEFAULT);
    EXPECT_EQ(O::ReverseOf(O::ROTATED_LEFT), O::ROTATED_RIGHT);
}

TEST_F(AppServicesTest, InstallNoticeOnlyWhereTheExtensionIsSupported) {
    FacebookApp::Init("1234");
    FacebookApp::PublishInstall();
    EXPECT_FALSE(FacebookApp::connected());
    EXPECT_TRUE(traced("Mobile App Ads not supported in simulator, or this device."));
    EXPECT_FALSE(traced("Install Message Sent!"));

    // Without this the first pass's lines would still be in the trace, and the positions compared
    // below would not belong to the second pass alone.
    trace.clear();
    pb::SocialExtension::setSupportedForTesting(true);
    FacebookApp::Init("1234");
    FacebookApp::PublishInstall();
    EXPECT_TRUE(FacebookApp::connected());
    const char* order[] = {"Mobile App Ads supported, trying pushing App Install message.",
                           "Facebook extension initialised.", "Connected to Facebook App.",
                           "Install Message Sent!"};
    // Starting at -1 lets the first line sit at position 0; after that a line must come strictly
    // later than the one before it.
    int last = -1;
    for (const char* line : order) {
        EXPECT_GT(tracedAt(line), last) << line;
        last = tracedAt(line);
    }
}
