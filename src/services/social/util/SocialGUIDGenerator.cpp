/*
 * Makes ids by hashing a text that joins the clock, the device description, a random number and a
 * running counter. Both public methods ask digest for a fresh hash and cut their id from its
 * front, so each call uses up one counter value.
 */
#include "services/social/util/SocialGUIDGenerator.hpp"

#include <openssl/evp.h>

#include <array>
#include <cstdio>
#include <limits>

#include "platform/runtime/Runtime.hpp"

namespace services::social::util {

namespace {

// Sets two calls apart even when they fall in the same millisecond; it starts again at 0 with the
// process.
double counter = 0;

}  // namespace

std::string SocialGUIDGenerator::digest(platform::runtime::Runtime& runtime) {
    std::string input = std::to_string(runtime.clock().wallClockMs());
    input += runtime.capabilities.description();
    std::array<char, 64> number{};
    std::snprintf(number.data(), number.size(), "%.17g", runtime.random().next() * std::numeric_limits<double>::max());
    input += number.data();
    std::snprintf(number.data(), number.size(), "%.0f", counter);
    input += number.data();
    counter += 1;

    std::array<unsigned char, EVP_MAX_MD_SIZE> bytes{};
    unsigned int length = 0;
    EVP_Digest(input.data(), input.size(), bytes.data(), &length, EVP_sha1(), nullptr);
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string hex;
    hex.reserve(static_cast<std::size_t>(length) * 2);
    // Each byte gives two digits, high half first, so SHA-1's 20 bytes give 40.
    for (unsigned int i = 0; i < length; ++i) {
        hex += kHex[bytes[i] >> 4];
        hex += kHex[bytes[i] & 0x0f];
    }
    return hex;
}

std::string SocialGUIDGenerator::create16(platform::runtime::Runtime& runtime) {
    return digest(runtime).substr(0, 16);
}

std::string SocialGUIDGenerator::create(platform::runtime::Runtime& runtime) {
    const std::string hex = digest(runtime);
    // The groups take digits 0 to 31; the last 8 are dropped.
    return hex.substr(0, 8) + "-" + hex.substr(8, 4) + "-" + hex.substr(12, 4) + "-" + hex.substr(16, 4) + "-" +
           hex.substr(20, 12);
}

}  // namespace services::social::util
