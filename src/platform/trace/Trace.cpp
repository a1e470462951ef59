/*
 * Sends each line to one process-wide sink, or to stdout while that sink is empty; TraceCapture
 * installs its own and puts the previous one back.
 */
#include "platform/trace/Trace.hpp"

#include <cstdio>

namespace platform::trace {

namespace {
Trace::Sink& sink() {
    static Trace::Sink s;
    return s;
}
}  // namespace

void Trace::write(std::string_view line) {
    if (sink()) {
        sink()(line);
        return;
    }
    std::fwrite(line.data(), 1, line.size(), stdout);
    std::fputc('\n', stdout);
    std::fflush(stdout);
}

Trace::Sink Trace::setSink(Sink s) {
    Sink previous = std::move(sink());
    sink() = std::move(s);
    return previous;
}

TraceCapture::TraceCapture() {
    previous_ = Trace::setSink([this](std::string_view line) { lines_.emplace_back(line); });
}

// Nested captures must end in reverse order, or an ended one's sink returns.
TraceCapture::~TraceCapture() {
    Trace::setSink(std::move(previous_));
}

}  // namespace platform::trace
