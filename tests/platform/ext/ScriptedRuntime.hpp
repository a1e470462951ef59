// A runtime on the manual clock with a scriptable transport, for the stand-in extensions' tests.
#pragma once

#include <memory>
#include <string>
#include <utility>

#include "platform/net/FakeHttpTransport.hpp"
#include "platform/runtime/Runtime.hpp"
#include "platform/time/Clock.hpp"

namespace ext_test {

/// The address the stand-ins under test are given; `respond` answers paths under it.
constexpr const char* kAddress = "https://127.0.0.1:4431";

struct ScriptedRuntime {
    platform::time::ManualClock* clock = nullptr;
    platform::net::FakeHttpTransport* http = nullptr;
    std::unique_ptr<platform::runtime::Runtime> runtime = makeRuntime();

    /// A fresh runtime; `clock` and `http` then name its parts.
    std::unique_ptr<platform::runtime::Runtime> makeRuntime() {
        platform::runtime::Runtime::Services services;
        auto ownedClock = std::make_unique<platform::time::ManualClock>();
        clock = ownedClock.get();
        services.clock = std::move(ownedClock);
        auto ownedHttp = std::make_unique<platform::net::FakeHttpTransport>();
        http = ownedHttp.get();
        services.http = std::move(ownedHttp);
        return std::make_unique<platform::runtime::Runtime>(std::move(services));
    }
    void frames(int n = 3) {
        for (int i = 0; i < n; ++i) runtime->pumpFrame();
    }
    /// Answers the next request to kAddress + path.
    void respond(const std::string& path, int status, std::string body) {
        platform::net::HttpResponse r;
        r.outcome = platform::net::HttpOutcome::Completed;
        r.status = status;
        r.body = std::move(body);
        http->respond(std::string(kAddress) + path, std::move(r));
    }
};

}  // namespace ext_test
