#include "puzzle/connected/MobileNetworkCommunicator.hpp"

#include "core/IApplicationContext.hpp"
#include "core/eventbus/IVelEventBus.hpp"

namespace puzzle::connected {

MobileNetworkCommunicator::MobileNetworkCommunicator(std::shared_ptr<core::IApplicationContext> context)
    : context_(std::move(context)) {
    if (context_) eventBus_ = context_->getRealization<core::eventbus::IVelEventBus>();
}

void MobileNetworkCommunicator::loadLeaderboardDataById(std::string_view /*key*/, BoardHandler handler,
                                                        bool /*usecached*/, std::string_view /*timeFrame*/,
                                                        int /*pageSize*/, int /*offset*/, bool /*useFriends*/) {
    if (handler && *handler) (*handler)(nullptr);
}

void MobileNetworkCommunicator::sendFBInvite(const std::vector<std::string>& /*to*/,
                                             const std::optional<std::string>& /*title*/,
                                             const std::optional<std::string>& /*message*/, InviteCallback callback) {
    if (callback) callback(std::nullopt);
}

}  // namespace puzzle::connected
