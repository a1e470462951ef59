// What a stand-in client over the real transport must survive, for the tests that run one against a kit server:
// the table of route faults, and a runtime on a manual clock whose transport trusts the server's authority.
#pragma once

#include <chrono>
#include <memory>
#include <vector>

#include "platform/net/CurlHttpTransport.hpp"
#include "platform/runtime/Runtime.hpp"
#include "platform/time/Clock.hpp"
#include "support/kit/KitServer.hpp"

namespace kit {

/// One fault of the table; `endsByTimeOut`: the client only gets out of it by its time-out.
struct ClientFault {
    const char* name;
    Fault fault;
    bool endsByTimeOut = false;
};

/// Every fault a route can answer with that a client must take as a failure; `stall` outlasts the client's
/// short time-out.
inline std::vector<ClientFault> clientFaults(std::chrono::milliseconds stall) {
    using Kind = Fault::Kind;
    return {
        {"stalled past the time-out", Fault::stall(stall), true},
        {"403", Fault::withStatus(403)},
        {"500", Fault::withStatus(500)},
        {"503", Fault::withStatus(503)},
        {"an HTML error page", Fault::of(Kind::HtmlPage)},
        {"truncated JSON", Fault::of(Kind::TruncatedJson)},
        {"random bytes", Fault::of(Kind::RandomBytes, 4096)},
        {"an empty body", Fault::of(Kind::EmptyBody)},
        {"JSON of the wrong kind", Fault::of(Kind::WrongJson)},
        {"oversized, length declared", Fault::of(Kind::OversizedDeclared, 1024 * 1024)},
        {"oversized, chunked", Fault::of(Kind::OversizedChunked, 1024 * 1024)},
        {"reset in mid-body", Fault::of(Kind::ResetMidBody, 64 * 1024)},
        {"redirect to plain http", Fault::of(Kind::RedirectPlainHttp)},
        {"redirect to another host", Fault::of(Kind::RedirectOtherHost)},
    };
}

/// A runtime on a manual clock over the real transport with that time-out, trusting `server`'s authority.
struct LoopbackRuntime {
    LoopbackRuntime(const KitServer& server, long timeoutMs) : runtime(services(server, timeoutMs, clock)) {}

    /// 16 ms of game time, then one frame.
    void frame() {
        clock->advance(16);
        runtime.pumpFrame();
    }

    platform::time::ManualClock* clock = nullptr;
    platform::runtime::Runtime runtime;

private:
    static platform::runtime::Runtime::Services services(const KitServer& server, long timeoutMs,
                                                         platform::time::ManualClock*& clock) {
        platform::runtime::Runtime::Services made;
        auto manual = std::make_unique<platform::time::ManualClock>();
        clock = manual.get();
        made.clock = std::move(manual);
        made.http = std::make_unique<platform::net::CurlHttpTransport>(
            platform::net::HttpLimits{.connectTimeoutMs = timeoutMs, .totalTimeoutMs = timeoutMs},
            server.authorityPem());
        return made;
    }
};

}  // namespace kit
