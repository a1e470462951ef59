// The fakes tools/fake-services serves and the settings that point the game at them. A later service adds its
// fake here: a member, a line in mountOn() and its section in settings(). Owns its services; the server it
// mounts them on holds them too.
#pragma once

#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "platform/time/Clock.hpp"
#include "support/kit/KitServer.hpp"
#include "support/kit/StandInRoute.hpp"

namespace platform::ext::standin {
class PushNotificationStandInService;
}

namespace fake_services {

class Fakes {
public:
    /// `clock` (borrowed) is the services' wall clock.
    explicit Fakes(const platform::time::IClock& clock);

    void mountOn(kit::KitServer& server) const;
    /// Queues a push message, served at the next "messages" request.
    void queuePushMessage(const std::string& text);
    /// The settings sections for the game, with `origin` as each stand-in's address.
    [[nodiscard]] nlohmann::ordered_json settings(const std::string& origin) const;

private:
    std::shared_ptr<platform::ext::standin::PushNotificationStandInService> push_;
    std::vector<kit::StandInRoute> routes_;
};

}  // namespace fake_services
