// How the analytics SDK treats an event that breaks its limits: silently, or by raising an error.
#pragma once

#include <cstdint>

namespace services::analytics {

enum class ValidationOptions : std::int32_t { Silent = 1, RaiseErrors = 2 };

}  // namespace services::analytics
