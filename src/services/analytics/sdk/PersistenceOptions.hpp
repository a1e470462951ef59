// Flags of the event store's record form; declared for callers, applied by nothing (records are plain).
#pragma once

#include <cstdint>

namespace services::analytics::sdk {

struct PersistenceOptions {
    static constexpr std::int32_t Default = 0;
    static constexpr std::int32_t Archived = 2;
    static constexpr std::int32_t Encrypted = 4;
};

}  // namespace services::analytics::sdk
