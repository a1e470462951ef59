// The call stack as text, one "\tat function" line per frame.
#pragma once

#include <string>

namespace platform::trace {

/// Frames of the caller's stack, skipping `skip` frames above the caller.
[[nodiscard]] std::string currentStackTrace(int skip = 0);

/// On an abort, a segmentation or bus fault or a floating-point trap, writes "<program>: fatal signal N" and the
/// raw stack to stderr, then ends the process by that signal as it would have ended. A sanitizer's own report of a
/// fault stays in place: only signals without a handler are taken.
void installFatalSignalTrace(const char* program);

}  // namespace platform::trace
