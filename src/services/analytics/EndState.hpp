// How a play of a level ended, as the game reports it to analytics.
#pragma once

#include <cstdint>

namespace services::analytics {

enum class EndState : std::uint8_t { Undefined, Quit, Succeeded, Failed, Replay };

}  // namespace services::analytics
