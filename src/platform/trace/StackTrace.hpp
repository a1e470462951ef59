// The call stack as text, one "\tat function" line per frame.
#pragma once

#include <string>

namespace platform::trace {

/// Frames of the caller's stack, skipping `skip` frames above the caller.
[[nodiscard]] std::string currentStackTrace(int skip = 0);

}  // namespace platform::trace
