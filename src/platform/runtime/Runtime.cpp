/*
 * Wires the services together and drives them one frame at a time. The constructor fills each
 * empty service slot and connects pipeline faults and stage activity to their receivers.
 * pumpFrame() then alternates between direct service calls, wrapped in the pipeline's guard, and
 * the phases that others have registered steps for.
 */
#include "platform/runtime/Runtime.hpp"

#include <string_view>

#include "platform/audio/NullAudioDevice.hpp"
#include "platform/events/Event.hpp"
#include "platform/net/FakeHttpTransport.hpp"
#include "platform/runtime/UncaughtErrorEvent.hpp"
#include "platform/store/MemorySharedObjectStore.hpp"

namespace platform::runtime {

// Members initialise in the order the class declares them, not as listed here, and the two must
// agree: the timers, default audio device, default store and stage all take the clock, and the
// default audio device also takes the task queue. Moving clock_ or tasks_ below their users in the
// class would hand out a null pointer's target.
Runtime::Runtime(Services services)
    : clock_(services.clock ? std::move(services.clock) : std::make_unique<time::ManualClock>()),
      system_(services.system ? std::move(services.system) : std::make_unique<FakeSystemServices>()),
      timers_(std::make_unique<TimerScheduler>(*clock_)),
      tasks_(services.tasks ? std::move(services.tasks) : std::make_unique<events::TaskQueue>()),
      audio_(services.audio ? std::move(services.audio) : std::make_unique<audio::NullAudioDevice>(*clock_, *tasks_)),
      http_(services.http ? std::move(services.http) : std::make_unique<net::FakeHttpTransport>()),
      files_(services.files ? std::move(services.files) : std::make_unique<files::RootedLocalFiles>()),
      privateFiles_(services.privateFiles ? std::move(services.privateFiles) : std::make_unique<files::PrivateFiles>()),
      sharedObjects_(services.sharedObjects ? std::move(services.sharedObjects)
                                            : std::make_unique<store::MemorySharedObjectStore>(*clock_)),
      ids_(services.ids ? std::move(services.ids) : std::make_unique<SequentialIdGenerator>()),
      random_(services.random ? std::move(services.random) : std::make_unique<SeededRandomSource>(1)),
      frames_(std::make_shared<FramePipeline>()),
      stage_(std::make_shared<native::NativeStage>(*this, *clock_)),
      extensions_(std::move(services.extensions)),
      lastEnterFrameMs_(clock_->nowMs()) {
    frames_->setFaultListener([this](std::string_view what, std::string_view message) {
        // The destructor empties stage_ while the pipeline is still alive, so a fault raised after
        // that has nowhere to go.
        if (!stage_) return;
        UncaughtErrorEvent error{std::string(what), std::string(message)};
        stage_->dispatchEvent(error);
    });
    stage_->addEventListener(
        events::Event::DEACTIVATE, [this](events::Event&) { audio_->pause(); }, this);
    stage_->addEventListener(
        events::Event::ACTIVATE, [this](events::Event&) { audio_->resume(); }, this);
}

Runtime::~Runtime() {
    // The stage's children may hold timers and loaders: let them go while the services still exist.
    stage_.reset();
}

// Only records the request, so the current frame runs to its end; a second call replaces the code.
void Runtime::exit(int code) {
    exitRequested_ = true;
    exitCode_ = code;
}

void Runtime::pumpFrame() {
    using Phase = FramePhase;
    // Counted before any step runs, so steps of the first frame see 1.
    ++frameCount_;
    FramePipeline& frame = *frames_;
    const auto guarded = [&frame](std::string_view what, auto&& fn) { frame.guard(what, fn); };
    frame.beginFrame();

    frame.run(Phase::Input);
    frame.run(Phase::InputProcessing);

    guarded("timer", [this] { timers_->advance(); });
    guarded("audio", [this] { audio_->pump(); });
    guarded("task", [this] { tasks_->runPending(); });

    guarded("http", [this] { http_->pump(); });
    guarded("shared object", [this] { sharedObjects_->pump(); });

    guarded("enterFrame", [this] {
        // The time passed is measured from the previous enterFrame, or from construction for the
        // first: 1000 ms then 1016 ms gives 0.016 s.
        const double now = clock_->nowMs();
        const double passedSeconds = (now - lastEnterFrameMs_) / 1000.0;
        // Stored before the event is sent, so a listener that throws cannot make the next frame
        // count the same time again.
        lastEnterFrameMs_ = now;
        stage_->sendEnterFrame(passedSeconds);
    });
    frame.run(Phase::EnterFrame);

    frame.run(Phase::Animation);

    frame.run(Phase::Render);
    frame.endFrame();
}

}  // namespace platform::runtime
