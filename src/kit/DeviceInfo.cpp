// Device detection from the operating-system description string.
#include "kit/DeviceInfo.h"

#include <sys/utsname.h>

#include <array>

#include "core/App.h"
#include "kit/NumberText.h"
#include "platform/DeviceId.h"

// Holds the device facts as static fields, all derived from one operating-system string. Init
// without arguments takes that string from RuntimeOs and passes it to the parsing overload, whose
// first words select the platform branch. Each branch splits the string further and, for iOS and
// Android, works out isSlow from the version numbers. The fields hold their defaults until Init
// has run.
std::string DeviceInfo::os;
std::vector<std::string> DeviceInfo::info;
uint32_t DeviceInfo::platform = DeviceInfo::PLATFORM_DESKTOP;
std::vector<std::string> DeviceInfo::deviceArray;
std::string DeviceInfo::device;
uint32_t DeviceInfo::iosDevice = DeviceInfo::IOS_NONE;
uint32_t DeviceInfo::iosDeviceVersion = 0;
std::vector<std::string> DeviceInfo::version;
std::vector<std::string> DeviceInfo::androidVersion;
bool DeviceInfo::isSlow = false;

namespace {
// Keeps empty parts, and the loop runs one step past the end to push the last part. The result
// therefore has at least one element even for empty input, which is what lets Init read element 0
// unchecked.
std::vector<std::string> split(const std::string& s, char sep) {
    std::vector<std::string> parts;
    size_t start = 0;
    for (size_t i = 0; i <= s.size(); ++i) {
        if (i == s.size() || s[i] == sep) {
            parts.push_back(s.substr(start, i - start));
            start = i + 1;
        }
    }
    return parts;
}
}  // namespace

std::string DeviceInfo::RuntimeOs() {
    utsname u{};
    if (uname(&u) != 0) return "Desktop";
#if defined(__ANDROID__)
    return std::string(u.sysname) + " " + u.release;
#else
    // The desktop's kernel is Linux too; the prefix keeps it from reading as an Android phone.
    return std::string("Desktop ") + u.sysname + " " + u.release;
#endif
}

void DeviceInfo::Init() { Init(RuntimeOs()); }

void DeviceInfo::Init(const std::string& osString) {
    os = osString;
    info = split(os, ' ');
    // Everything is reset first, so a second call with another string leaves nothing behind from
    // the earlier platform.
    platform = PLATFORM_DESKTOP;
    deviceArray.clear();
    device.clear();
    iosDevice = IOS_NONE;
    iosDeviceVersion = 0;
    version.clear();
    androidVersion.clear();
    isSlow = false;

    if (os.starts_with("iPhone OS")) {
        platform = PLATFORM_IOS;
        // The device is the fourth word: "iPhone OS 6.1 iPad3,1" gives deviceArray {"iPad3", "1"}
        // and device "iPad3". With fewer words the device stays empty, no kind matches below and
        // isSlow stays false.
        if (info.size() > 3) {
            deviceArray = split(info[3], ',');
            device = deviceArray[0];
        }
        App::Log("Device type: iOS, device: " + device);
        struct Kind { const char* prefix; uint32_t kind; size_t genFrom; };
        // genFrom is the length of the prefix, so the rest of the word is the generation: "iPad3"
        // from position 4 gives 3.
        for (const Kind& k : {Kind{"iPad", IOS_IPAD, 4}, Kind{"iPod", IOS_IPOD, 4}, Kind{"iPhone", IOS_IPHONE, 6}}) {
            if (device.starts_with(k.prefix)) {
                iosDevice = k.kind;
                iosDeviceVersion = NumberText::toUint(device.substr(k.genFrom));
                break;
            }
        }
        isSlow = (iosDevice == IOS_IPAD && iosDeviceVersion < 2) ||
                 (iosDevice == IOS_IPOD && iosDeviceVersion < 5) ||
                 (iosDevice == IOS_IPHONE && iosDeviceVersion < 4);
    } else if (os.starts_with("Linux")) {
        platform = PLATFORM_ANDROID;
        // "Linux 4.14.117-perf" gives version {"4.14.117", "perf"} and then the numbers 4, 14,
        // 117, which is not slow. A string without a second word yields one empty part, so
        // version[0] exists.
        version = split(info.size() > 1 ? info[1] : std::string(), '-');
        App::Log("Device type: Android, OS version: " + version[0]);
        androidVersion = split(version[0], '.');
        // Missing parts stay 0, so "Linux 4" is read as 4.0.0 and counts as slow.
        std::array<int32_t, 3> n{0, 0, 0};
        for (size_t i = 0; i < n.size() && i < androidVersion.size(); ++i)
            n[i] = NumberText::toInt(androidVersion[i]);
        // Kernels before 3 are slow, and so is any x.0.y kernel with y below 31.
        isSlow = n[0] < 3 || (n[1] < 1 && n[2] < 31);
    } else if (os.starts_with("QNX")) {
        platform = PLATFORM_BLACKBERRY;
    }
}

std::string DeviceInfo::GetDeviceId() {
    std::string id = pb::DeviceId::get();
    // The identifier is a tracking secret: only a short one-way digest goes to the log, enough
    // to tell two devices apart when reading logs.
    auto digest = pb::sha256(id);
    // Four bytes of the digest make eight hex digits in the log.
    App::Log("User ID: obtained (digest " + pb::toHex(digest.data(), 4) + ")");
    return id;
}
