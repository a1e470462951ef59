// A runtime on the manual clock with a scripted transport and a filled settings bag, for the call tests.
#pragma once

#include <memory>
#include <string>
#include <utility>

#include "platform/net/FakeHttpTransport.hpp"
#include "platform/runtime/Runtime.hpp"
#include "platform/time/Clock.hpp"
#include "services/platformservice/calls/ServiceParams.hpp"
#include "support/ManualRuntime.hpp"

namespace platformservice_test {

inline constexpr const char* kBase = "https://platform.test/service/6.27/Service.Api/OrvenaCommon.svc";
inline constexpr const char* kSalt = "TestSalt0123456789";
/// The manual clock's wall start, used as the server-time offset.
inline constexpr const char* kServerTime = "1798761600000";

struct CallTestRuntime : testing_support::ManualRuntime {
    services::platformservice::calls::ServiceParamsPtr params = makeParams();

    services::platformservice::calls::ServiceParamsPtr makeParams() {
        using services::platformservice::calls::ServiceParams;
        auto bag = std::make_shared<ServiceParams>(runtime.get());
        bag->setData(ServiceParams::ORVENA_COMMON_SERVICE, kBase);
        bag->setData(ServiceParams::ORVENA_KEY, "Soliva");
        bag->setData(ServiceParams::MD_5_SIGN, kSalt);
        return bag;
    }
    /// The URL of a method path under the test settings.
    static std::string urlOf(const std::string& methodPath) { return std::string(kBase) + "/Soliva/" + methodPath; }

    void reply(const std::string& methodPath, platform::net::HttpOutcome outcome, int status, std::string body) {
        platform::net::HttpResponse r;
        r.outcome = outcome;
        r.status = status;
        r.body = std::move(body);
        http->respond(urlOf(methodPath), std::move(r));
    }
    void frames(int n = 2) {
        for (int i = 0; i < n; ++i) runtime->pumpFrame();
    }
};

}  // namespace platformservice_test
