// Platform extension stand-ins and the device identifier: what they are asked is logged, but
// never the push token, the tracking key, the user id, the salt or the install value.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <string>
#include <vector>

#include "platform/DeviceId.h"
#include "platform/Files.h"
#include "platform/InstallTrackingExtension.h"
#include "platform/Log.h"
#include "platform/PushExtension.h"
#include "platform/SocialExtension.h"

namespace fs = std::filesystem;
using namespace pb;

namespace {
// Gives each test its own temporary storage folder and collects every trace line in one string, so
// a test can check both that a message appeared and that a secret did not. The push and install
// tracking objects are shared across the process, so SetUp resets them; without that, listeners
// and counts from one test would carry into the next.
class ExtensionsTest : public ::testing::Test {
protected:
    void SetUp() override {
        char tmpl[] = "/tmp/pb-ext-test-XXXXXX";
        // mkdtemp writes the final name over the X characters in place, which is why the template
        // is a local array and not a pointer to a literal.
        ASSERT_NE(mkdtemp(tmpl), nullptr);
        storage_ = tmpl;
        Files::setStorageFolder(storage_.string());
        setTraceQuiet(true);
        // The newline keeps neighbouring messages apart, so a search cannot match text that only
        // arises where two lines meet.
        setTraceHook([this](const std::string& l) { log_ += l + "\n"; });
        PushExtension::instance().resetForTesting();
        InstallTrackingExtension::instance().resetForTesting();
        SocialExtension::setSupportedForTesting(std::nullopt);
    }
    void TearDown() override {
        // The hook captures this fixture, so it has to go before the fixture is destroyed; a later
        // trace would otherwise append to a dead string.
        setTraceHook(nullptr);
        setTraceQuiet(false);
        Files::setStorageFolder("");
        SocialExtension::setSupportedForTesting(std::nullopt);
        std::error_code ec;
        // The error_code overload reports trouble through ec instead of throwing out of TearDown,
        // so a folder that cannot be deleted does not fail the test.
        fs::remove_all(storage_, ec);
    }
    // Searches everything logged since SetUp. A negative check therefore covers only the calls
    // made before it, and has to stand after the step that could leak.
    bool logged(const std::string& s) const { return log_.find(s) != std::string::npos; }

    fs::path storage_;
    std::string log_;
};

// The expected digests are written as 64 lower-case digits, so the comparisons rely on toHex
// giving two lower-case digits for each of the 32 bytes.
std::string hex(const std::array<uint8_t, 32>& d) { return toHex(d.data(), d.size()); }
}  // namespace

// ---- Push -----------------------------------------------------------------------------------

TEST_F(ExtensionsTest, PushTokenReachesTheListenerButNeverTheLog) {
    auto& push = PushExtension::instance();
    std::string token, refusal;
    nlohmann::json notification;
    // Only the address of this variable matters: with the name beside it, it forms the key that
    // identifies a listener. Its value is never read.
    int owner = 0;
    push.addPermissionGivenListener({&owner, "given"}, [&](const std::string& t) { token = t; });
    // Uses the same key as the line above, so it must be dropped. Had it replaced the first
    // listener or run after it, token would end up as "duplicate".
    push.addPermissionGivenListener({&owner, "given"}, [&](const std::string&) { token = "duplicate"; });
    push.addPermissionRefusedListener({&owner, "refused"}, [&](const std::string& e) { refusal = e; });
    push.addNotificationListener({&owner, "received"}, [&](const nlohmann::json& p) { notification = p; });
    push.registerForPush();
    EXPECT_TRUE(push.registrationRequested());
    EXPECT_TRUE(logged("register for push"));

    // The readable middle part lets the test search for a fragment as well, which would catch a
    // log line that holds only a shortened token.
    const std::string secret = "a1n4b9x8j2l7KNYWKVXYEDF2272";
    push.deliverPermissionGiven(secret);
    EXPECT_EQ(token, secret);  // the duplicate listener was ignored
    EXPECT_TRUE(logged("device token received"));
    EXPECT_FALSE(logged(secret));
    EXPECT_FALSE(logged("SECRETTOKEN"));

    push.deliverPermissionRefused("user said no");
    EXPECT_EQ(refusal, "user said no");
    push.deliverNotification({{"alert", "New book!"}, {"badge", 1}});
    EXPECT_EQ(notification["alert"], "New book!");

    push.removeListeners({&owner, "given"});
    // Cleared after the removal and before the next delivery, so an empty token afterwards proves
    // that the removed listener was not called.
    token.clear();
    push.deliverPermissionGiven("another");
    EXPECT_TRUE(token.empty());
}

// ---- Install tracking -----------------------------------------------------------------------

TEST_F(ExtensionsTest, InstallTrackingNeverLogsTheKeyOrTheUserId) {
    auto& tr = InstallTrackingExtension::instance();
    // A call before startTracker is logged and not counted. It is not remembered either: the count
    // after the later call is 1, not 2.
    tr.trackInstall();  // before start: ignored
    EXPECT_EQ(tr.installEvents(), 0);
    EXPECT_TRUE(logged("not started"));

    const std::string key = "9f8e7d6c5b4aKEYVALUE";
    // A real identifier is 64 hex digits, so the 12-character prefix searched for at the end is
    // long enough not to turn up in the log by chance.
    const std::string user = DeviceId::make("salt", "value");
    tr.startTracker("12345", key);
    tr.setUserId(user);
    tr.setDeviceIdCollection(true);
    tr.trackInstall();
    tr.trackUpdate();
    EXPECT_TRUE(tr.started());
    EXPECT_EQ(tr.advertiserId(), "12345");
    EXPECT_TRUE(tr.hasConversionKey());
    EXPECT_EQ(tr.userId(), user);
    EXPECT_TRUE(tr.deviceIdCollection());
    EXPECT_EQ(tr.installEvents(), 1);
    EXPECT_EQ(tr.updateEvents(), 1);
    EXPECT_TRUE(logged("advertiser id '12345'"));
    EXPECT_FALSE(logged(key));
    EXPECT_FALSE(logged("KEYVALUE"));
    EXPECT_FALSE(logged(user));
    EXPECT_FALSE(logged(user.substr(0, 12)));
}

// ---- Social ---------------------------------------------------------------------------------

TEST_F(ExtensionsTest, SocialExtensionUnsupportedOnTheDesktop) {
    ::unsetenv("PB_SOCIAL_SUPPORTED");
    // SetUp cleared the test override and the environment variable is now unset, so this is the
    // default answer. create() then returns null, which callers have to check before using the
    // result.
    EXPECT_FALSE(SocialExtension::isSupported());
    EXPECT_EQ(SocialExtension::create(), nullptr);
    EXPECT_TRUE(logged("not supported"));
}

TEST_F(ExtensionsTest, SocialExtensionInitThenPublish) {
    // The override makes create() return an object here, without touching the environment.
    SocialExtension::setSupportedForTesting(true);
    auto fb = SocialExtension::create();
    ASSERT_NE(fb, nullptr);
    fb->publishInstall();  // before init: ignored
    EXPECT_EQ(fb->installsPublished(), 0);
    fb->init("1234567890", "");
    EXPECT_TRUE(fb->initialised());
    EXPECT_EQ(fb->appId(), "1234567890");
    fb->publishInstall();
    // Repeated publishing is not filtered: two calls after init count as 2, while the one before
    // init added nothing.
    fb->publishInstall();
    EXPECT_EQ(fb->installsPublished(), 2);
    EXPECT_TRUE(logged("app-install notice published"));
}

// ---- Hashes ---------------------------------------------------------------------------------

TEST(Sha256, KnownVectors) {
    // The empty message consists of padding alone.
    EXPECT_EQ(hex(sha256("")), "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855");
    EXPECT_EQ(hex(sha256("abc")), "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad");
    // This message is 56 bytes long. The padding byte and the 8-byte length no longer fit behind
    // it in a 64-byte block, so a second block is needed.
    EXPECT_EQ(hex(sha256("abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq")),
              "248d6a61d20638b8e5c026930c3e6039a33ce45964ff2167f6ecedd419db06c1");
    // One million bytes fill exactly 15625 blocks, so the padding takes a block of its own, and
    // the length of 8,000,000 bits needs more than two bytes of the length field.
    EXPECT_EQ(hex(sha256(std::string(1000000, 'a'))),
              "cdc76e5c9914fb9281a1c7e284d73e67f1809a48a497200e046d39ccc7112cd0");
    // Lengths around the padding boundary, against Python's hashlib.
    const std::pair<int, const char*> lengths[] = {
        {55, "d5e285683cd4efc02d021a5c62014694958901005d6f71e89e0989fac77e4072"},
        {56, "04c26261370ee7541549d16dee320c723e3fd14671e66a099afe0a377c16888e"},
        {63, "75220b47218278e656f2013bb8f0c455a25eaf01e86c64924e9d48d89776d6f2"},
        {64, "7ce100971f64e7001e8fe5a51973ecdfe1ced42befe7ee8d5fd6219506b5393c"},
        {65, "9537c5fdf120482f7d58d25e9ed583f52c02b4e304ea814db1633ad565aed7e9"},
        {119, "000b48d4edf0fa7bee3c6236ecd2785baa5db4eeb8bb54341b029e0d9fa5fb0c"},
        {120, "13f05a0b594787f5ecd315edc96141bd3243203d1b7d4f0836f37308b276ba98"},
    };
    // Padding adds at least 9 bytes: 55 + 9 = 64 still fits one block and 56 spills into a second;
    // likewise 119 + 9 = 128 fits two and 120 needs a third. The length is streamed so that a
    // failure names its case.
    for (auto& [n, want] : lengths) EXPECT_EQ(hex(sha256(std::string(size_t(n), 'x'))), want) << n;
}

TEST(Sha256, HmacVectors) {
    // RFC 4231 cases 1, 2 and 6 (a key longer than the block), and a key of exactly one block.
    EXPECT_EQ(hex(hmacSha256(std::string(20, '\x0b'), "Hi There")),
              "b0344c61d8db38535ca8afceaf0bf12b881dc200c9833da726e9376c2e32cff7");
    // A key shorter than the 64-byte block is filled up with zeros; this one has 4 bytes.
    EXPECT_EQ(hex(hmacSha256("Jefe", "what do ya want for nothing?")),
              "5bdcc146bf60754e6a042426089575c75a003f089d2739839dec58b964ec3843");
    // At 131 bytes the key is longer than a block, so HMAC hashes it to 32 bytes first and uses
    // that as the key.
    EXPECT_EQ(hex(hmacSha256(std::string(131, '\xaa'), "Test Using Larger Than Block-Size Key - Hash Key First")),
              "60e431591ee0b67f0d8a26aacbf5b77f8e0bc6213728c5140546040f0ee37f54");
    // A key of exactly 64 bytes is used as it is. Hashing it as if it were too long would give a
    // different result, so this case pins the comparison at the limit.
    EXPECT_EQ(hex(hmacSha256(std::string(64, 'k'), "exact block key")),
              "b563f92fb1a114877408fa27ee56cdc4a0b2dd30807de9559d4bff27f5a2c1fb");
}

// ---- Device identifier ----------------------------------------------------------------------

TEST_F(ExtensionsTest, DeviceIdIsStableAcrossCallsAndRuns) {
    // Storage is empty at this point, so this first call has to make the install value as well as
    // the identifier.
    std::string first = DeviceId::get();
    EXPECT_EQ(first.size(), 64u);
    EXPECT_EQ(first.find_first_not_of("0123456789abcdef"), std::string::npos);
    EXPECT_EQ(DeviceId::get(), first);

    // The install value was kept in app storage; a later run (same storage) reads it back.
    auto stored = Files::readText(Files::Root::Storage, DeviceId::kInstallFile);
    ASSERT_TRUE(stored);
    EXPECT_EQ(stored->size(), 64u);
    // Recomputing the id from the file shows that the salt and the stored value are its only
    // inputs.
    EXPECT_EQ(DeviceId::make(PB_DEVICE_ID_SALT, *stored), first);
    // Leaving the folder and coming back stands in for a restart within the same process.
    Files::setStorageFolder("");
    Files::setStorageFolder(storage_.string());
    EXPECT_EQ(DeviceId::get(), first);
    EXPECT_NE(first, *stored);  // the id is not the stored value itself

    // Nothing secret reached the log.
    EXPECT_FALSE(logged(first));
    // Together with the salt, the stored value is enough to recompute the id, so it must stay out
    // of the log as well.
    EXPECT_FALSE(logged(*stored));
    EXPECT_FALSE(logged(PB_DEVICE_ID_SALT));
    EXPECT_TRUE(logged("made a new install value"));
}

TEST_F(ExtensionsTest, DeviceIdChangesWithTheInstallValueAndTheSalt) {
    std::string first = DeviceId::get();
    // The install value is the same in both calls; only the salt differs.
    EXPECT_NE(DeviceId::get("another-salt"), first);
    EXPECT_EQ(DeviceId::make("s", "v"), DeviceId::make("s", "v"));
    EXPECT_NE(DeviceId::make("s", "v"), DeviceId::make("s", "w"));
    EXPECT_NE(DeviceId::make("s", "v"), DeviceId::make("t", "v"));
    // A salt and value that concatenate alike still differ (keyed hash, not a plain join).
    EXPECT_NE(DeviceId::make("ab", "c"), DeviceId::make("a", "bc"));

    // A new install (the stored value gone) gets a new identifier.
    ASSERT_TRUE(Files::remove(DeviceId::kInstallFile));
    // The file is gone, so this call makes a new value and stores it. The repeated call below
    // returns the same id, which shows that the new value was kept.
    std::string second = DeviceId::get();
    EXPECT_NE(second, first);
    EXPECT_EQ(DeviceId::get(), second);

    // An unreadable stored value is replaced, once.
    ASSERT_TRUE(Files::writeText(DeviceId::kInstallFile, "not hex at all"));
    std::string third = DeviceId::get();
    EXPECT_NE(third, second);
    // If the replacement were not written back, each call would meet the bad text again and return
    // yet another id.
    EXPECT_EQ(DeviceId::get(), third);
    EXPECT_TRUE(logged("unreadable"));
}

TEST_F(ExtensionsTest, StoredValueWithTrailingNewlineOrUpperCaseIsAccepted) {
    // The file holds 65 bytes, 64 times 'A' and a newline, and has to count as 64 times 'a'.
    // Without trimming and lower-casing before the hash, the same value would give a different id.
    std::string v(64, 'A');
    ASSERT_TRUE(Files::writeText(DeviceId::kInstallFile, v + "\n"));
    EXPECT_EQ(DeviceId::get("s"), DeviceId::make("s", std::string(64, 'a')));
}
