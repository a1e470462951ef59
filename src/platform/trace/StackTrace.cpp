/*
 * Turns the calling thread's stack into text in two ways: currentStackTrace builds a demangled
 * string on the heap, while the signal handler writes raw frames straight to stderr, since
 * allocating there could deadlock. installFatalSignalTrace prepares the handler by storing the
 * program name and loading the unwinder before it registers anything.
 */
#include "platform/trace/StackTrace.hpp"

#include <cxxabi.h>
#include <execinfo.h>

#include <unistd.h>

#include <csignal>
#include <cstdlib>
#include <cstring>
#include <memory>

namespace platform::trace {

std::string currentStackTrace(int skip) {
    constexpr int kMaxFrames = 48;
    void* frames[kMaxFrames];
    const int count = ::backtrace(frames, kMaxFrames);
    // One malloc'd block holds the pointers and their strings, so a single free releases both;
    // null turns each line into "?".
    std::unique_ptr<char*, decltype(&std::free)> symbols(::backtrace_symbols(frames, count), &std::free);
    std::string out;
    // Frame 0 is this function itself.
    for (int i = 1 + skip; i < count; ++i) {
        std::string line = symbols ? symbols.get()[i] : "?";
        // "binary(mangled+0x12) [0x...]": demangle the part in parentheses when there is one.
        const auto open = line.find('(');
        const auto plus = line.find('+', open == std::string::npos ? 0 : open);
        // "app(_Z3foov+0x12)" yields "_Z3foov"; "app(+0x12)" has no name and stays raw.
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

namespace {

const char* fatalProgram = "program";

void writeAll(const char* text) {
    std::size_t left = std::strlen(text);
    while (left > 0) {
        // A write may take only part of the text, so the loop resumes after the bytes accepted.
        const ssize_t written = ::write(STDERR_FILENO, text, left);
        if (written <= 0) return;
        text += written;
        left -= static_cast<std::size_t>(written);
    }
}

extern "C" void onFatalSignal(int sig) {
    // Only async-signal-safe calls: write, backtrace (preloaded at install) and backtrace_symbols_fd.
    char number[4] = {static_cast<char>('0' + sig / 10 % 10), static_cast<char>('0' + sig % 10), '\n', '\0'};
    writeAll(fatalProgram);
    writeAll(": fatal signal ");
    // Signal 6 is stored as "06", so its leading zero is stepped over.
    writeAll(sig >= 10 ? number : number + 1);
    constexpr int kMaxFrames = 64;
    void* frames[kMaxFrames];
    const int count = ::backtrace(frames, kMaxFrames);
    ::backtrace_symbols_fd(frames, count, STDERR_FILENO);
    // With the default action restored, raising again ends the process by the same signal;
    // SA_NODEFER keeps it unblocked here.
    std::signal(sig, SIG_DFL);
    std::raise(sig);
}

}  // namespace

void installFatalSignalTrace(const char* program) {
    // Only the pointer is kept, so the text must stay alive as long as the handlers.
    fatalProgram = program;
    // The first backtrace loads the unwinder, which allocates: never inside the handler.
    void* frame[1];
    (void)::backtrace(frame, 1);
    for (const int sig : {SIGABRT, SIGSEGV, SIGBUS, SIGFPE, SIGILL}) {
        struct sigaction current {};
        if (::sigaction(sig, nullptr, &current) != 0) continue;
        // Ignored signals are left alone too.
        if (current.sa_handler != SIG_DFL) continue;
        struct sigaction action {};
        action.sa_handler = onFatalSignal;
        sigemptyset(&action.sa_mask);
        action.sa_flags = SA_RESETHAND | SA_NODEFER;
        ::sigaction(sig, &action, nullptr);
    }
}

}  // namespace platform::trace
