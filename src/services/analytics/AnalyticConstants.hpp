// The importance levels of analytics events; a lower number is more important.
#pragma once

#include <cstdint>

namespace services::analytics {

struct AnalyticConstants {
    static constexpr std::int32_t EVENT_IMPORTANCE_HIGH = 0;
    static constexpr std::int32_t EVENT_IMPORTANCE_NORMAL = 1;
    static constexpr std::int32_t EVENT_IMPORTANCE_LOW = 2;
    static constexpr std::int32_t EVENT_IMPORTANCE_VERY_LOW = 3;
};

}  // namespace services::analytics
