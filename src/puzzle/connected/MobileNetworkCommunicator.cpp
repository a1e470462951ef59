#include "puzzle/connected/MobileNetworkCommunicator.hpp"

#include "core/IApplicationContext.hpp"
#include "core/eventbus/IVelEventBus.hpp"

namespace puzzle::connected {

MobileNetworkCommunicator::MobileNetworkCommunicator(std::shared_ptr<core::IApplicationContext> context)
    : context_(std::move(context)) {
    if (context_) eventBus_ = context_->getRealization<core::eventbus::IVelEventBus>();
}

void MobileNetworkCommunicator::loadLeaderboardDataById(std::string_view /*key*/, BoardCallback callback,
                                                        bool /*usecached*/, std::string_view /*timeFrame*/,
                                                        int /*pageSize*/, int /*offset*/, bool /*useFriends*/) {
    if (callback) callback(nullptr);
}

}  // namespace puzzle::connected
