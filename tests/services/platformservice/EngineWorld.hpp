// The service engine on a manual clock and a scripted transport, with small local calls and an event record.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <vector>

#include "platform/net/FakeHttpTransport.hpp"
#include "platform/runtime/Runtime.hpp"
#include "platform/time/Clock.hpp"
#include "support/ManualRuntime.hpp"
#include "services/platformservice/calls/AbstractPlatformNetworkCall.hpp"
#include "services/platformservice/calls/PlatformCallResult.hpp"
#include "services/platformservice/service/BaseNetworkService.hpp"
#include "services/platformservice/service/NetworkManagerEvent.hpp"

namespace engine_world {

using services::platformservice::calls::AbstractNetworkCall;
using services::platformservice::calls::AbstractPlatformNetworkCall;
using services::platformservice::calls::CallCallback;
using services::platformservice::calls::KeyValuePair;
using services::platformservice::calls::PlatformCallResult;
using services::platformservice::calls::ResultData;
using services::platformservice::calls::ServiceParams;
using services::platformservice::calls::ServiceParamsPtr;
using services::platformservice::service::BaseNetworkService;
using services::platformservice::service::NetworkManagerEvent;
using Json = nlohmann::ordered_json;

inline constexpr std::string_view kBase = "https://platform.test/service/6.27/Service.Api/OrvenaCommon.svc";
inline constexpr std::string_view kPing = "https://platform.test/ping";
inline constexpr std::string_view kSalt = "TestSalt0123456789";
inline constexpr std::string_view kToken = "TokenAbc123";

// urlOf("Test/Read") gives kBase + "/Soliva/Test/Read". "Soliva" has to equal the ORVENA_KEY set
// in the EngineWorld constructor, or the scripted replies would not meet the requests.
inline std::string urlOf(std::string_view path) {
    return std::string(kBase) + "/Soliva/" + std::string(path);
}

/// A platform read: "Test/Read" with its key, and the player's token taken from the settings when handed them.
class ReadCall final : public AbstractPlatformNetworkCall {
public:
    explicit ReadCall(std::string key, CallCallback callback = {}, bool useCachedData = true,
                      std::string path = "Test/Read")
        : AbstractPlatformNetworkCall(std::move(path), {KeyValuePair("key", std::move(key))}, std::move(callback),
                                      useCachedData) {}

protected:
    // The base takes the settings first. The token is read at this moment, and without one the
    // call gets no userAuthToken parameter.
    void setServiceParams(const ServiceParamsPtr& params) override {
        AbstractPlatformNetworkCall::setServiceParams(params);
        if (const auto token = params->getData(ServiceParams::USER_AUTH_TOKEN)) setParamValue("userAuthToken", *token);
    }
};

/// A call that is not a platform call: the base completes it at once without a reply.
class PlainCall final : public AbstractNetworkCall {
public:
    explicit PlainCall(CallCallback callback = {}) : AbstractNetworkCall("Plain/Call", {}, std::move(callback)) {}
};

/// Whatever a callback received.
struct Answer {
    bool called = false;
    ResultData result;
    // -1 stands for no platform result: before the callback has run, after a null result, or for a
    // result of another type, since the cast gives null in those cases.
    [[nodiscard]] int code() const {
        const auto* platformResult = dynamic_cast<const PlatformCallResult*>(result.get());
        return platformResult != nullptr ? platformResult->ErrorCode : -1;
    }
};

// Keeps a reference, so the Answer must outlive the call. `called` also catches a call that
// answers twice.
inline CallCallback recordInto(Answer& answer) {
    return [&answer](const ResultData& result) {
        EXPECT_FALSE(answer.called) << "a callback ran twice";
        answer.called = true;
        answer.result = result;
    };
}

struct Sent {
    std::string type;
    Json data;
    // The manual clock's reading when the listener ran, not a time carried by the event.
    double atMs;
};

// The outcome is Completed whatever the status, so reply(text, 503) is a server that answered, not
// a broken connection.
inline platform::net::HttpResponse reply(std::string body, int status = 200) {
    platform::net::HttpResponse response;
    response.outcome = platform::net::HttpOutcome::Completed;
    response.status = status;
    response.body = std::move(body);
    return response;
}

// Puts the record one level down, as {"Wrapper": record}. A platform call does not take a
// top-level ErrorCode of 0 for a record, which makes the outer object necessary.
inline std::string wrapped(const Json& record) {
    return Json{{"Wrapper", record}}.dump();
}

class EngineWorld : public ::testing::Test {
protected:
    EngineWorld() {
        params_ = std::make_shared<ServiceParams>(runtime_);
        params_->setData(ServiceParams::ORVENA_COMMON_SERVICE, std::string(kBase));
        params_->setData(ServiceParams::ORVENA_KEY, "Soliva");
        params_->setData(ServiceParams::MD_5_SIGN, std::string(kSalt));
        params_->setData(ServiceParams::USER_AUTH_TOKEN, std::string(kToken));
        params_->setData(ServiceParams::PING_URL, std::string(kPing));
        // Ids restart with the fixture, so they do not depend on the tests that ran before.
        AbstractNetworkCall::resetUniqueIds();
        service_ = std::make_shared<BaseNetworkService>();
        for (const auto type : {NetworkManagerEvent::CONNECTION_LOST, NetworkManagerEvent::CONNECTION_RETRIEVED,
                                NetworkManagerEvent::NETWORK_ERROR, NetworkManagerEvent::NETWORK_MANAGER_INITIATED,
                                NetworkManagerEvent::CHECK_CONNECTION}) {
            // The listeners are in place before a test can initialize the service, so its first
            // events are recorded too.
            service_->addEventListener(type, [this](platform::events::Event& event) {
                const auto* sent = event.as<NetworkManagerEvent>();
                ASSERT_NE(sent, nullptr);
                events_.push_back(Sent{sent->type(), sent->data, clock_->nowMs()});
            });
        }
    }

    ~EngineWorld() override {
        // This body runs before the members are destroyed, so the service ends while the runtime,
        // the transport and events_ still exist.
        if (service_) service_->destroy();
    }

    /// The server answers the handshake with `serverTimeMs`, pings and every "Test/" call with a good reply.
    void serverUp(std::int64_t serverTimeMs = 1798761600000) {
        http_->respond(urlOf("Misc/GetServerTime"),
                       reply(wrapped({{"ErrorCode", 0}, {"Result", "/Date(" + std::to_string(serverTimeMs) + ")/"}})));
        http_->respond(std::string(kPing), reply("pong"));
        http_->respond(urlOf("Test/"), reply(wrapped({{"ErrorCode", 0}, {"Result", 5}})));
    }
    /// Every request fails on input/output from now on.
    void serverDown() { http_->clearResponses(); }

    void initialize(int mode = 1, bool watch = true, double flushSeconds = 120) {
        service_->initialize(true, flushSeconds, params_, watch, mode);
    }

    /// Moves the clock and runs one frame (timers, then replies).
    void frame(double ms = 16) {
        clock_->advance(ms);
        runtime_->pumpFrame();
    }
    /// Frames of `stepMs` until `ms` have passed.
    void runFor(double ms, double stepMs = 100) {
        // Runs whole steps: runFor(250) makes three frames of 100 ms and moves the clock by 300. A
        // timer is noticed at the next frame, so smaller steps give closer event times.
        for (double passed = 0; passed < ms; passed += stepMs) frame(stepMs);
    }

    /// Requests of that URL, with or without a query.
    [[nodiscard]] std::size_t requestsTo(std::string_view url) const {
        std::size_t count = 0;
        for (const auto& request : http_->requests()) {
            const std::string_view sent = request.url;
            // For kPing, the address itself and the address with "?a=1" count, while one ending in
            // "pingback" does not. Dropped requests stay in the transport's record and count as
            // well.
            count += sent == url || (sent.starts_with(url) && sent.substr(url.size()).starts_with('?')) ? 1 : 0;
        }
        return count;
    }
    [[nodiscard]] std::size_t eventsOf(std::string_view type) const {
        std::size_t count = 0;
        for (const auto& sent : events_) count += sent.type == type ? 1 : 0;
        return count;
    }

    // Starts the clock at 1000 ms, which tests subtract to get elapsed time. Declared first
    // because the three pointers below look into it, so it has to be destroyed after the members
    // that use them.
    testing_support::ManualRuntime world_{1000.0};
    platform::time::ManualClock* clock_ = world_.clock;
    platform::net::FakeHttpTransport* http_ = world_.http;
    platform::runtime::Runtime* runtime_ = world_.runtime.get();
    ServiceParamsPtr params_;
    std::shared_ptr<BaseNetworkService> service_;
    std::vector<Sent> events_;
};

}  // namespace engine_world
