// The runtime's debug output channel ("trace"): one line at a time, to standard output unless redirected.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace platform::trace {

/// The channel is process-wide, like standard output itself; tests swap the sink to read the lines.
class Trace {
public:
    using Sink = std::function<void(std::string_view line)>;
    static void write(std::string_view line);
    /// Replaces the sink; an empty sink restores standard output. Returns the previous sink.
    static Sink setSink(Sink sink);
};

/// Collects trace lines for the lifetime of the object (tests).
class TraceCapture {
public:
    TraceCapture();
    ~TraceCapture();
    TraceCapture(const TraceCapture&) = delete;
    TraceCapture& operator=(const TraceCapture&) = delete;
    [[nodiscard]] const std::vector<std::string>& lines() const { return lines_; }
    void clear() { lines_.clear(); }

private:
    std::vector<std::string> lines_;
    Trace::Sink previous_;
};

}  // namespace platform::trace
