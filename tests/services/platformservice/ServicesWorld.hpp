// The service creator on a manual clock and a scripted transport, with the settings bag of a logged-in player.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "EngineWorld.hpp"
#include "services/platformservice/NetworkServiceCreator.hpp"

namespace services_world {

using engine_world::Answer;
using engine_world::Json;
using engine_world::kBase;
using engine_world::kPing;
using engine_world::recordInto;
using engine_world::reply;
using engine_world::Sent;
using engine_world::urlOf;
using engine_world::wrapped;
using services::platformservice::NetworkServiceCreator;
using services::platformservice::calls::ServiceParams;
using services::platformservice::calls::ServiceParamsPtr;
using services::platformservice::service::NetworkManagerEvent;

class ServicesWorld : public ::testing::Test {
protected:
    ServicesWorld() {
        params_ = std::make_shared<ServiceParams>(world_.runtime.get());
        params_->setData(ServiceParams::ORVENA_COMMON_SERVICE, std::string(kBase));
        params_->setData(ServiceParams::ORVENA_KEY, "Soliva");
        params_->setData(ServiceParams::MD_5_SIGN, std::string(engine_world::kSalt));
        params_->setData(ServiceParams::USER_AUTH_TOKEN, std::string(engine_world::kToken));
        params_->setData(ServiceParams::PING_URL, std::string(kPing));
        services::platformservice::calls::AbstractNetworkCall::resetUniqueIds();
    }
    ~ServicesWorld() override { creator_->destroy(); }

    /// Records the events of these types that `dispatcher` sends.
    void record(platform::events::EventDispatcher& dispatcher, std::vector<Sent>& into,
                std::initializer_list<std::string_view> types) {
        for (const auto type : types) {
            dispatcher.addEventListener(type, [&into](platform::events::Event& event) {
                const auto* sent = event.as<NetworkManagerEvent>();
                ASSERT_NE(sent, nullptr);
                into.push_back(Sent{sent->type(), sent->data, 0});
            });
        }
    }

    /// The handshake and pings answer well.
    void serverUp() {
        http_->respond(urlOf("Misc/GetServerTime"),
                       reply(wrapped({{"ErrorCode", 0}, {"Result", "/Date(1798761600000)/"}})));
        http_->respond(std::string(kPing), reply("pong"));
    }

    void frame(double ms = 16) {
        world_.clock->advance(ms);
        world_.runtime->pumpFrame();
    }
    void runFor(double ms, double stepMs = 100) {
        for (double passed = 0; passed < ms; passed += stepMs) frame(stepMs);
    }

    [[nodiscard]] std::size_t requestsTo(std::string_view url) const {
        std::size_t count = 0;
        for (const auto& request : http_->requests()) {
            const std::string_view sent = request.url;
            count += sent == url || (sent.starts_with(url) && sent.substr(url.size()).starts_with('?')) ? 1 : 0;
        }
        return count;
    }

    testing_support::ManualRuntime world_{1000.0};
    platform::net::FakeHttpTransport* http_ = world_.http;
    ServiceParamsPtr params_;
    std::shared_ptr<NetworkServiceCreator> creator_ = std::make_shared<NetworkServiceCreator>();
};

}  // namespace services_world
