#include "platform/trace/StackTrace.hpp"

#include <cxxabi.h>
#include <execinfo.h>

#include <cstdlib>
#include <memory>

namespace platform::trace {

std::string currentStackTrace(int skip) {
    constexpr int kMaxFrames = 48;
    void* frames[kMaxFrames];
    const int count = ::backtrace(frames, kMaxFrames);
    std::unique_ptr<char*, decltype(&std::free)> symbols(::backtrace_symbols(frames, count), &std::free);
    std::string out;
    for (int i = 1 + skip; i < count; ++i) {
        std::string line = symbols ? symbols.get()[i] : "?";
        // "binary(mangled+0x12) [0x...]": demangle the part in parentheses when there is one.
        const auto open = line.find('(');
        const auto plus = line.find('+', open == std::string::npos ? 0 : open);
        if (open != std::string::npos && plus != std::string::npos && plus > open + 1) {
            const std::string mangled = line.substr(open + 1, plus - open - 1);
            int status = 0;
            std::unique_ptr<char, decltype(&std::free)> name(
                abi::__cxa_demangle(mangled.c_str(), nullptr, nullptr, &status), &std::free);
            if (status == 0 && name) line = name.get();
        }
        out += "\tat ";
        out += line;
        out += '\n';
    }
    return out;
}

}  // namespace platform::trace
