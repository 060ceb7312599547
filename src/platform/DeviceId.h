// A device identifier made from a salt (the build setting PB_DEVICE_ID_SALT) and a random value
// made once per install and kept in app storage ("device_install_id"): the hex HMAC-SHA-256 of
// the install value keyed with the salt. The same across runs of one install; different for
// another salt or another install. Neither the salt, the install value nor the identifier is
// logged.
#pragma once
#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace pb {

class DeviceId {
public:
    /// File in app storage that keeps the install value (64 hex characters).
    static constexpr const char* kInstallFile = "device_install_id";

    /// The identifier with the build's salt.
    static std::string get();
    /// The identifier with another salt (the install value is made and kept as needed).
    static std::string get(const std::string& salt);
    /// The identifier for a salt and an install value (pure; 64 lower-case hex characters).
    static std::string make(const std::string& salt, const std::string& installValue);
    /// The install value, made (from the system's random source) and stored when missing or
    /// unreadable. If it cannot be stored, a value made in this run is kept for the run.
    static std::string installValue();
};

/// SHA-256 (FIPS 180-4) and HMAC-SHA-256 (RFC 2104), for the identifier.
std::array<uint8_t, 32> sha256(std::string_view data);
std::array<uint8_t, 32> hmacSha256(std::string_view key, std::string_view message);
std::string toHex(const uint8_t* data, size_t size);

}  // namespace pb
