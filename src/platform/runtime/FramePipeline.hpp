// The steps that components add to the phases of a frame; the runtime runs the phases in order.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/containers/DeferredList.hpp"
#include "platform/trace/Trace.hpp"

namespace platform::runtime {

/// The parts of a frame that take steps, in the order they run. The runtime's own work (timers, tasks,
/// network and store pumps, "enterFrame" to the native stage's listeners) runs between InputProcessing
/// and EnterFrame.
enum class FramePhase : std::uint8_t {
    Input,            ///< the host's input: window events, scripted steps (and the headless clock)
    InputProcessing,  ///< what the input queued: the display framework's touch processing
    EnterFrame,       ///< after the native stage's "enterFrame" listeners: the display tree's broadcast
    Animation,        ///< clocks the game does not drive itself: the display juggler, tween engines
    Render,           ///< drawing and presenting, always last
};

/// Steps of a phase run in the order they were added. Every step is guarded: what it throws is traced as
/// "Error in <name>: <message>", the fault listener is told, and the frame goes on. A step added during a frame runs
/// from the next frame; a step removed during a frame does not run again, not even later in that frame. The pipeline
/// owns the step callables; a component removes its steps (by id or by owner) when it goes.
class FramePipeline {
public:
    using Step = std::function<void()>;
    /// Told of each error a guarded part threw, after it is traced: the part's name and the error's text.
    using FaultListener = std::function<void(std::string_view what, std::string_view message)>;
    /// Names one step; a default one names nothing.
    struct StepId {
        FramePhase phase = FramePhase::Input;
        containers::DeferredHandle handle;
        explicit operator bool() const { return static_cast<bool>(handle); }
    };

    StepId add(FramePhase phase, std::string name, Step step, const void* owner = nullptr);
    /// False when no step has that id.
    bool remove(StepId id);
    void removeOwner(const void* owner);
    [[nodiscard]] std::size_t stepCount(FramePhase phase) const;

    /// Brackets one frame: steps added in between wait for the next one.
    void beginFrame();
    void endFrame();
    [[nodiscard]] bool inFrame() const { return inFrame_; }

    /// Runs the phase's steps that are due in this frame.
    void run(FramePhase phase);

    /// One listener; an empty one tells nobody. What the listener throws is traced and absorbed.
    void setFaultListener(FaultListener listener) { faultListener_ = std::move(listener); }

    /// Runs `fn`; what it throws is traced as "Error in <what>: <message>", told to the fault listener and
    /// absorbed.
    template <class Fn>
    void guard(std::string_view what, Fn&& fn) {
        try {
            fn();
        } catch (const std::exception& e) {
            fault(what, e.what());
        } catch (...) {
            fault(what, kUnknownError);
        }
    }

private:
    struct Entry {
        std::string name;
        Step step;
        const void* owner;
        std::uint64_t firstFrame;  ///< the frame from which it runs
    };
    static constexpr std::size_t kPhases = static_cast<std::size_t>(FramePhase::Render) + 1;

    static constexpr std::string_view kUnknownError = "unknown exception";

    void fault(std::string_view what, std::string_view message);
    static void traceError(std::string_view what, std::string_view message);
    [[nodiscard]] containers::DeferredList<Entry>& steps(FramePhase phase) {
        return phases_[static_cast<std::size_t>(phase)];
    }

    std::array<containers::DeferredList<Entry>, kPhases> phases_;
    FaultListener faultListener_;
    std::uint64_t frame_ = 0;
    bool inFrame_ = false;
};

}  // namespace platform::runtime
