#include "support/kit/MobileCollectorFake.hpp"

namespace kit {

using platform::ext::analytics::MobileAnalyticsStandInService;
using platform::ext::analytics::MobileHit;

MobileCollectorFake::MobileCollectorFake(const platform::time::IClock& clock)
    : service_(std::make_shared<MobileAnalyticsStandInService>(clock)), route_(service_) {}

void MobileCollectorFake::mountOn(KitServer& server) const {
    route_.mountOn(server);
}

std::string MobileCollectorFake::routeKey() const {
    return route_.key();
}

std::string MobileCollectorFake::collectPath() const {
    return route_.key() + std::string(MobileAnalyticsStandInService::COLLECT);
}

std::vector<std::string> MobileCollectorFake::hitIds() const {
    return route_.withService([this](const auto&) { return service_->receivedIds(); });
}

std::vector<MobileHit> MobileCollectorFake::hits() const {
    return route_.withService([this](const auto&) {
        return std::vector<MobileHit>(service_->received().begin(), service_->received().end());
    });
}

void MobileCollectorFake::onHits(std::function<void(const std::vector<MobileHit>&)> taken) const {
    route_.withService([&](const auto&) { service_->setObserver(std::move(taken)); });
}

std::size_t MobileCollectorFake::hitCount() const {
    return route_.withService([this](const auto&) { return service_->receivedCount(); });
}

}  // namespace kit
