// The web tracker's visitor and session state, shared by the tracker and its hit request; a plain value.
#pragma once

#include <cstdint>
#include <string>

namespace platform::ext::webtracker {

struct TrackerBuffer {
    std::string visitorId;
    std::int32_t sessionCount = 1;
    /// Counts the hits of this run; each hit carries it.
    std::int64_t hitCount = 0;
};

}  // namespace platform::ext::webtracker
