// How a play of a level ended, as analytics records it.
#pragma once

#include <cstdint>

namespace core::analytic {

enum class EndState : std::uint8_t { Succeeded, Failed, Quit };

}  // namespace core::analytic
