#include "platform/runtime/HeadlessHost.hpp"

#include <exception>
#include <string>

#include "platform/runtime/Clock.hpp"
#include "platform/runtime/Runtime.hpp"
#include "platform/runtime/Trace.hpp"

namespace platform::runtime {

HeadlessHost::HeadlessHost(Runtime& runtime, ManualClock& clock)
    : runtime_(runtime), clock_(clock), startMs_(clock.nowMs()) {}

std::uint64_t HeadlessHost::run(std::uint64_t frames) {
    std::uint64_t ran = 0;
    while (ran < frames && !runtime_.exitRequested()) {
        // Set, not summed: a step at 1000 ms lands on frame 60, not one frame late.
        ++frame_;
        clock_.set(startMs_ + static_cast<double>(frame_) * kFrameMs);
        if (input_) {
            try {
                input_->deliverDue(clock_.nowMs(), runtime_.stage());
            } catch (const std::exception& e) {
                Trace::write(std::string("Error in input: ") + e.what());
            }
        }
        runtime_.pumpFrame();
        ++ran;
    }
    return ran;
}

}  // namespace platform::runtime
