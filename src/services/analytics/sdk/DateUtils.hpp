// The protocol's time text: local date and time with the zone's offset, "2027-01-01T02:00:00+02:00".
#pragma once

#include <string>

namespace services::analytics::sdk {

class DateUtils {
public:
    /// The moment (ms since 1970-01-01 UTC) in the device's local zone, seconds cut off, then the zone's offset
    /// as a sign and hours and minutes (UTC gives "+00:00").
    [[nodiscard]] static std::string getTimeUtc(double epochMilliseconds);
};

}  // namespace services::analytics::sdk
