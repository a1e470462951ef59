/*
 * Chooses per call, not at construction: a change of silent mode takes effect with the next
 * invoke().
 */
#include "services/analytics/sdk/SilentModeKillSwitch.hpp"

#include "services/analytics/sdk/SilentModeAction.hpp"

namespace services::analytics::sdk {

std::shared_ptr<IAsyncAction> SilentModeKillSwitch::invoke(std::function<void()> function) {
    if (environment_->silentMode()) return std::make_shared<SilentModeAction>();
    return dispatcher_->invoke(std::move(function));
}

}  // namespace services::analytics::sdk
