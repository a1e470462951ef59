// How a play of a level ended, as analytics records it.
#pragma once

#include <cstdint>

namespace services::analytics {

enum class EndState : std::uint8_t { Succeeded, Failed, Quit };

}  // namespace services::analytics
