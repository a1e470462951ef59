// The debug log: one "4: Log : " line on the runtime's debug output per call.
#pragma once

#include <string>
#include <string_view>

#include "core/common/TextForm.hpp"
#include "platform/trace/Trace.hpp"

namespace core::common {

class Logger {
public:
    static constexpr std::string_view PREFIX = "4: Log : ";

    /// Writes "4: Log : ", a blank, and the text forms of the arguments joined with ",".
    template <class... Args>
    static void log(const Args&... args) {
        std::string line(PREFIX);
        line += ' ';
        bool first = true;
        ((line += (first ? "" : ","), first = false, appendTextForm(line, args)), ...);
        platform::trace::Trace::write(line);
    }
};

}  // namespace core::common
