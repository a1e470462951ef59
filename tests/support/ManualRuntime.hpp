// A runtime on the manual clock with a scripted transport, for the tests of code that waits on timers and replies.
// It owns the runtime; `clock` and `http` name the runtime's own parts.
#pragma once

#include <memory>
#include <utility>

#include "platform/net/FakeHttpTransport.hpp"
#include "platform/runtime/Runtime.hpp"
#include "platform/time/Clock.hpp"

namespace testing_support {

struct ManualRuntime {
    explicit ManualRuntime(double startMs = 0.0) : runtime(make(startMs)) {}

    platform::time::ManualClock* clock = nullptr;
    platform::net::FakeHttpTransport* http = nullptr;
    std::unique_ptr<platform::runtime::Runtime> runtime;

private:
    std::unique_ptr<platform::runtime::Runtime> make(double startMs) {
        platform::runtime::Runtime::Services services;
        auto ownedClock = std::make_unique<platform::time::ManualClock>(startMs);
        clock = ownedClock.get();
        services.clock = std::move(ownedClock);
        auto ownedHttp = std::make_unique<platform::net::FakeHttpTransport>();
        http = ownedHttp.get();
        services.http = std::move(ownedHttp);
        return std::make_unique<platform::runtime::Runtime>(std::move(services));
    }
};

}  // namespace testing_support
