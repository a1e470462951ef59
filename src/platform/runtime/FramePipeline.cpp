#include "platform/runtime/FramePipeline.hpp"

#include <algorithm>

namespace platform::runtime {

FramePipeline::StepId FramePipeline::add(FramePhase phase, std::string name, Step step, const void* owner) {
    const StepId id = nextId_++;
    auto entry = std::make_shared<Entry>(Entry{id, std::move(name), std::move(step), owner, inFrame_ ? frame_ + 1 : 0});
    phases_[static_cast<std::size_t>(phase)].push_back(std::move(entry));
    return id;
}

template <class Pred>
bool FramePipeline::removeIf(Pred pred) {
    bool any = false;
    for (auto& steps : phases_) {
        for (auto& entry : steps) {
            if (entry->removed || !pred(*entry)) continue;
            entry->removed = true;
            any = true;
        }
    }
    if (!any) return false;
    // While a frame runs, a phase may be walking its list: drop the entries once the frame is over.
    if (inFrame_ || running_ > 0)
        dirty_ = true;
    else
        compact();
    return true;
}

bool FramePipeline::remove(StepId id) {
    return removeIf([id](const Entry& e) { return e.id == id; });
}

void FramePipeline::removeOwner(const void* owner) {
    if (owner != nullptr) removeIf([owner](const Entry& e) { return e.owner == owner; });
}

std::size_t FramePipeline::stepCount(FramePhase phase) const {
    const auto& steps = phases_[static_cast<std::size_t>(phase)];
    return static_cast<std::size_t>(
        std::count_if(steps.begin(), steps.end(), [](const auto& e) { return !e->removed; }));
}

void FramePipeline::beginFrame() {
    ++frame_;
    inFrame_ = true;
}

void FramePipeline::endFrame() {
    inFrame_ = false;
    if (dirty_ && running_ == 0) compact();
}

void FramePipeline::run(FramePhase phase) {
    auto& steps = phases_[static_cast<std::size_t>(phase)];
    // Steps added while this runs are appended past `count` and wait for their first frame anyway.
    const std::size_t count = steps.size();
    ++running_;
    for (std::size_t i = 0; i < count; ++i) {
        const std::shared_ptr<Entry> entry = steps[i];  // keeps the callable alive if it removes itself
        if (entry->removed || entry->firstFrame > frame_) continue;
        guarded(entry->name, entry->step);
    }
    --running_;
    if (dirty_ && running_ == 0 && !inFrame_) compact();
}

void FramePipeline::compact() {
    dirty_ = false;
    for (auto& steps : phases_) std::erase_if(steps, [](const auto& e) { return e->removed; });
}

void FramePipeline::traceError(std::string_view what, std::string_view message) {
    std::string line = "Error in ";
    line += what;
    line += ": ";
    line += message;
    Trace::write(line);
}

}  // namespace platform::runtime
