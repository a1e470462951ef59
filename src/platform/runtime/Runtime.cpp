#include "platform/runtime/Runtime.hpp"

#include <exception>
#include <string>

#include "platform/net/FakeHttpTransport.hpp"
#include "platform/runtime/Trace.hpp"
#include "platform/store/MemorySharedObjectStore.hpp"

namespace platform::runtime {

Runtime::Runtime(Services services)
    : clock_(services.clock ? std::move(services.clock) : std::make_unique<time::ManualClock>()),
      system_(services.system ? std::move(services.system) : std::make_unique<FakeSystemServices>()),
      timers_(std::make_unique<TimerScheduler>(*clock_)),
      tasks_(std::make_unique<TaskQueue>()),
      http_(services.http ? std::move(services.http) : std::make_unique<net::FakeHttpTransport>()),
      files_(services.files ? std::move(services.files) : std::make_unique<files::RootedLocalFiles>()),
      sharedObjects_(services.sharedObjects ? std::move(services.sharedObjects)
                                            : std::make_unique<store::MemorySharedObjectStore>(*clock_)),
      ids_(services.ids ? std::move(services.ids) : std::make_unique<SequentialIdGenerator>()),
      random_(services.random ? std::move(services.random) : std::make_unique<SeededRandomSource>(1)),
      stage_(std::make_shared<native::NativeStage>(*this, *clock_)) {}

Runtime::~Runtime() {
    // The stage's children may hold timers and loaders: let them go while the services still exist.
    stage_.reset();
}

void Runtime::exit(int code) {
    exitRequested_ = true;
    exitCode_ = code;
}

template <class Fn>
void Runtime::guarded(const char* what, Fn&& fn) {
    try {
        fn();
    } catch (const std::exception& e) {
        Trace::write(std::string("Error in ") + what + ": " + e.what());
    } catch (...) {
        Trace::write(std::string("Error in ") + what + ": unknown exception");
    }
}

void Runtime::pumpFrame() {
    ++frames_;
    guarded("timer", [this] { timers_->advance(); });
    guarded("task", [this] { tasks_->runPending(); });
    guarded("http", [this] { http_->pump(); });
    guarded("shared object", [this] { sharedObjects_->pump(); });
    guarded("enterFrame", [this] { stage_->sendEnterFrame(); });
}

}  // namespace platform::runtime
