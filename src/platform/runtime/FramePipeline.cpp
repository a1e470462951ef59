/*
 * Keeps a list of named steps for each phase and runs them under guard(), so that one throwing
 * step does not stop those after it. beginFrame() sets the frame number that add() and run() work
 * from, so it must come before the phases are run and endFrame() after them.
 */
#include "platform/runtime/FramePipeline.hpp"

#include <vector>

namespace platform::runtime {

FramePipeline::StepId FramePipeline::add(FramePhase phase, std::string name, Step step, const void* owner) {
    // A step added during frame 5 gets 6 and is skipped by run() until then; one added between
    // frames gets 0 and is due in the next.
    const std::uint64_t firstFrame = inFrame_ ? frame_ + 1 : 0;
    return StepId{phase, steps(phase).add(Entry{std::move(name), std::move(step), owner, firstFrame})};
}

bool FramePipeline::remove(StepId id) {
    return id && steps(id.phase).remove(id.handle);
}

void FramePipeline::removeOwner(const void* owner) {
    // Steps added without an owner hold null, so a null argument must not match them.
    if (owner == nullptr) return;
    for (auto& list : phases_) {
        std::vector<containers::DeferredHandle> mine;
        list.forEach([&](containers::DeferredHandle h, const Entry& e) {
            if (e.owner == owner) mine.push_back(h);
        });
        for (const auto h : mine) list.remove(h);
    }
}

std::size_t FramePipeline::stepCount(FramePhase phase) const {
    return phases_[static_cast<std::size_t>(phase)].size();
}

void FramePipeline::beginFrame() {
    ++frame_;
    inFrame_ = true;
}

void FramePipeline::endFrame() {
    inFrame_ = false;
}

void FramePipeline::run(FramePhase phase) {
    steps(phase).forEach([this](Entry& entry) {
        if (entry.firstFrame <= frame_) guard(entry.name, entry.step);
    });
}

void FramePipeline::fault(std::string_view what, std::string_view message) {
    traceError(what, message);
    if (!faultListener_) return;
    // A copy: the listener may replace itself.
    const FaultListener listener = faultListener_;
    try {
        listener(what, message);
    } catch (const std::exception& e) {
        // Only traced: going back through fault() would call the throwing listener again.
        traceError("a fault's listener", e.what());
    } catch (...) {
        traceError("a fault's listener", kUnknownError);
    }
}

void FramePipeline::traceError(std::string_view what, std::string_view message) {
    std::string line = "Error in ";
    line += what;
    line += ": ";
    line += message;
    trace::Trace::write(line);
}

}  // namespace platform::runtime
