/*
 * Ends each request without a network: board and invite callbacks run inside the call that passed
 * them, while loginToFB() reports failure through the event bus. The bus is taken from the context
 * once, at construction, so a null context leaves a login request with no event at all.
 */
#include "puzzle/connected/MobileNetworkCommunicator.hpp"

#include "core/CommonContextParams.hpp"
#include "core/IApplicationContext.hpp"
#include "core/eventbus/IVelEventBus.hpp"
#include "platform/native/NativeStage.hpp"
#include "platform/runtime/Runtime.hpp"

namespace puzzle::connected {

MobileNetworkCommunicator::MobileNetworkCommunicator(std::shared_ptr<core::IApplicationContext> context)
    : context_(std::move(context)) {
    if (context_) eventBus_ = context_->getRealization<core::eventbus::IVelEventBus>();
}

void MobileNetworkCommunicator::loginToFB() {
    platform::native::NativeStage* stage = nullptr;
    if (context_) {
        const auto params = context_->getInitParameters();
        // The lookup yields a pointer to the stored stage pointer, so a missing parameter and a
        // stored null both leave stage null and take the immediate path.
        const auto* found = core::modules::parameterAs<platform::native::NativeStage*>(
            params.get(), core::CommonContextParams::PARAM_STAGE);
        if (found != nullptr) stage = *found;
    }
    // Captures its own share of the bus, so the queued copy reads no member of this object.
    auto fail = [bus = eventBus_] {
        if (bus) bus->dispatchDisplayEventWith(LEADERBOARD_COMMUNICATOR_FAILED);
    };
    if (stage == nullptr) {
        fail();
        return;
    }
    // If this object is destroyed before the task runs, alive_ has expired with it and no event is
    // sent.
    stage->runtime().tasks().post([alive = std::weak_ptr<int>(alive_), fail] {
        if (alive.lock()) fail();
    });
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
