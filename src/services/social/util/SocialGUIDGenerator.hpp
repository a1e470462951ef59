// Unique ids for the social package: SHA-1 over the time, the device, a random real and a process-wide counter.
#pragma once

#include <string>

namespace platform::runtime {
class Runtime;
}

namespace services::social::util {

class SocialGUIDGenerator {
public:
    /// 16 upper-case hex digits.
    [[nodiscard]] static std::string create16(platform::runtime::Runtime& runtime);
    /// 36 characters: 32 upper-case hex digits in groups of 8, 4, 4, 4 and 12 joined with "-".
    [[nodiscard]] static std::string create(platform::runtime::Runtime& runtime);

private:
    /// The 40 upper-case hex digits of the next digest; the counter goes up by one.
    [[nodiscard]] static std::string digest(platform::runtime::Runtime& runtime);
};

}  // namespace services::social::util
