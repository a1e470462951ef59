#include "support/kit/AdMediationFake.hpp"

namespace kit {

AdMediationFake::AdMediationFake(const platform::time::IClock& clock)
    : service_(std::make_shared<Service>(clock)), route_(service_) {}

void AdMediationFake::mountOn(KitServer& server) const {
    route_.mountOn(server);
}

std::string AdMediationFake::routeKey() const {
    return route_.key();
}

void AdMediationFake::setFill(const std::string& adType, const std::optional<std::string>& tag,
                              Service::Fill fill) const {
    // `fill` is moved out inside the callback, so the callback must not run twice for one call.
    route_.withService([&](const auto&) { service_->setFill(adType, tag, std::move(fill)); });
}

std::vector<int> AdMediationFake::starts() const {
    return route_.withService([this](const auto&) { return service_->starts(); });
}

std::vector<AdMediationFake::Service::Request> AdMediationFake::fetches() const {
    return route_.withService([this](const auto&) { return service_->fetches(); });
}

std::vector<AdMediationFake::Service::Request> AdMediationFake::shows() const {
    return route_.withService([this](const auto&) { return service_->shows(); });
}

}  // namespace kit
