#include "FakeServices.hpp"

#include "platform/ext/standin/PushNotificationStandInService.hpp"

namespace fake_services {

using platform::ext::standin::PushNotificationStandInService;

Fakes::Fakes(const platform::time::IClock& clock) : push_(std::make_shared<PushNotificationStandInService>(clock)) {
    routes_.emplace_back(push_);
}

void Fakes::mountOn(kit::KitServer& server) const {
    for (const kit::StandInRoute& route : routes_) route.mountOn(server);
}

void Fakes::queuePushMessage(const std::string& text) {
    routes_.front().withService([&](platform::ext::standin::StandInService&) {
        PushNotificationStandInService::Message message;
        message.payload = text;
        message.title = "Soliva";
        push_->queueMessage(std::move(message));
    });
}

nlohmann::ordered_json Fakes::settings(const std::string& origin) const {
    return nlohmann::ordered_json{
        {"localNotifications", {{"standIn", "local"}}},
        {"pushNotifications",
         {{"standIn", origin},
          {"appId", "1:123456789012:android:5ee1fa4e0f1cbd27"},
          {"projectNumber", "123456789012"}}},
    };
}

}  // namespace fake_services
