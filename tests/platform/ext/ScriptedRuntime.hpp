// A runtime on the manual clock with a scriptable transport, for the stand-in extensions' tests.
#pragma once

#include <memory>
#include <string>
#include <utility>

#include "platform/net/FakeHttpTransport.hpp"
#include "platform/runtime/Runtime.hpp"
#include "platform/time/Clock.hpp"
#include "support/ManualRuntime.hpp"

namespace ext_test {

/// The address the stand-ins under test are given; `respond` answers paths under it.
constexpr const char* kAddress = "https://127.0.0.1:4431";

struct ScriptedRuntime : testing_support::ManualRuntime {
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
