// The fakes tools/fake-services serves and the settings that point the game at them. A later service adds its
// fake here: a member, a line in mountOn() and its section in settings(). The platform service's fake serves
// beside the stand-ins. Owns its services; the server it
// mounts them on holds them too.
#pragma once

#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "platform/time/Clock.hpp"
#include "support/kit/AdMediationFake.hpp"
#include "support/kit/CollectorFake.hpp"
#include "support/kit/CrossPromoHostFake.hpp"
#include "support/kit/GraphFake.hpp"
#include "support/kit/KitServer.hpp"
#include "support/kit/MobileCollectorFake.hpp"
#include "support/kit/PlatformFake.hpp"
#include "support/kit/StandInRoute.hpp"

namespace platform::ext::standin {
class GameServicesStandInService;
class PushNotificationStandInService;
class SocialNetworkStandInService;
}  // namespace platform::ext::standin

namespace fake_services {

class Fakes {
public:
    /// A test value of the platform fake's signing salt, for runs that are given none.
    static constexpr const char* kTestPlatformSalt = "TestSalt0123456789";

    /// `clock` (borrowed) is the services' wall clock; `platformSalt` the platform fake's signing salt.
    explicit Fakes(const platform::time::IClock& clock, std::string platformSalt = kTestPlatformSalt);

    void mountOn(kit::KitServer& server) const;
    /// Queues a push message, served at the next "messages" request.
    void queuePushMessage(const std::string& text);
    /// Plans `times` answers of `status` on `path`: a route's key ("/gameServices/") or one op below it
    /// ("/gameServices/submitScore"). False when no fake serves the path. Call after mountOn().
    bool planFault(kit::KitServer& server, const std::string& path, int status, int times) const;
    /// Plans `times` reply faults ("wrong-sign", "missing-sign", "ts-zero", "no-wrapper") on a platform method
    /// ("GameData/Get"). False for another fault name.
    bool planPlatformFault(const std::string& method, const std::string& fault, int times);
    /// Answers a track or batch that carries `eventId` with `status` (400 or 500); false for another status.
    bool declineEvent(const std::string& eventId, int status);
    /// The analytics collector fake (its record, for tests).
    [[nodiscard]] kit::CollectorFake& collector() { return collector_; }
    /// The mobile web analytics' collector fake (its hits, for tests).
    [[nodiscard]] const kit::MobileCollectorFake& mobileCollector() const { return mobileCollector_; }
    /// The platform fake (its state, for tests).
    [[nodiscard]] kit::PlatformFake& platform() { return platform_; }
    /// Tells the game-services fake of a request the server answered with a planned fault (the request log's
    /// listener calls it for every request; the others are left alone).
    void heard(const kit::Recorded& request) const;
    /// The game-services fake's request list and state: {"requests": [...], "state": {...}}.
    [[nodiscard]] nlohmann::ordered_json gameServicesRecord() const;
    /// `changed` gets the record after each request the game-services fake records, on the server thread.
    void onGameServicesChange(std::function<void(const nlohmann::ordered_json&)> changed) const;
    /// The fake social graph, which takes only the access tokens the social stand-in's login issued.
    [[nodiscard]] const kit::GraphFake& graph() const { return *graph_; }
    /// The ad mediation's fake (its starts, fetches and shows).
    [[nodiscard]] const kit::AdMediationFake& adMediation() const { return adMediation_; }
    /// {"starts": [flags...], "fetches": [{"adType", "tag"}...], "shows": [...]}.
    [[nodiscard]] nlohmann::ordered_json adMediationRecord() const;
    /// The cross-promotion host serving the sample widget (its content, for tests).
    [[nodiscard]] const kit::CrossPromoHostFake& crossPromoHost() const { return crossPromoHost_; }
    /// The settings sections for the game, with `origin` as each stand-in's address.
    [[nodiscard]] nlohmann::ordered_json settings(const std::string& origin) const;

private:
    std::shared_ptr<platform::ext::standin::PushNotificationStandInService> push_;
    std::shared_ptr<platform::ext::standin::GameServicesStandInService> gameServices_;
    std::vector<kit::StandInRoute> routes_;
    std::shared_ptr<platform::ext::standin::SocialNetworkStandInService> social_;
    kit::StandInRoute socialRoute_;
    std::unique_ptr<kit::GraphFake> graph_;
    kit::PlatformFake platform_;
    kit::CollectorFake collector_;
    kit::MobileCollectorFake mobileCollector_;
    kit::AdMediationFake adMediation_;
    kit::CrossPromoHostFake crossPromoHost_;
    std::string platformSalt_;
};

}  // namespace fake_services
