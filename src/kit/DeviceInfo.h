// What device the app runs on: the platform, the iOS device kind and generation, the Android
// kernel version and whether the device is too slow for costly effects.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

class DeviceInfo {
public:
    static constexpr uint32_t PLATFORM_DESKTOP = 0;
    static constexpr uint32_t PLATFORM_IOS = 1;
    static constexpr uint32_t PLATFORM_ANDROID = 2;
    static constexpr uint32_t PLATFORM_BLACKBERRY = 3;

    static constexpr uint32_t IOS_NONE = 0;
    static constexpr uint32_t IOS_IPAD = 1;
    static constexpr uint32_t IOS_IPOD = 2;
    static constexpr uint32_t IOS_IPHONE = 3;

    static std::string os;                           ///< the operating-system description string
    static std::vector<std::string> info;            ///< `os` split at single blanks
    static uint32_t platform;                        ///< one of the PLATFORM_ codes
    static std::vector<std::string> deviceArray;     ///< iOS: the device word split at ","
    static std::string device;                       ///< iOS: the device word before the first "," (iPad3)
    static uint32_t iosDevice;                       ///< one of the IOS_ kinds
    static uint32_t iosDeviceVersion;                ///< generation after the device name (iPad3 gives 3)
    static std::vector<std::string> version;         ///< Android: the second word of `os` split at "-"
    static std::vector<std::string> androidVersion;  ///< Android: version[0] split at "." (kernel numbers)
    static bool isSlow;                              ///< old device: costly effects are switched off

    /// Parses the runtime's operating-system string once at start-up. A desktop build always
    /// reports a desktop string, so it never takes itself for a phone.
    static void Init();
    /// Parses `osString` (the phone builds' strings start with "iPhone OS", "Linux" or "QNX";
    /// anything else counts as desktop) and logs the device on iOS and Android.
    static void Init(const std::string& osString);

    /// The device identifier made with the build's salt (PB_DEVICE_ID_SALT): the same for every
    /// run of one install. Logs that it was obtained with a short one-way digest, never the value;
    /// callers must not log it either.
    static std::string GetDeviceId();

    /// The operating-system description this build reports: the phone platforms' own string, or
    /// on a desktop build "Desktop " followed by the system name and release.
    static std::string RuntimeOs();
};
