// The dispatcher in front of the SDK's own: drops all work while the environment is in silent mode. Shares the
// wrapped dispatcher and the environment.
#pragma once

#include <memory>

#include "services/analytics/sdk/IDispatcher.hpp"
#include "services/analytics/sdk/IEnvironment.hpp"

namespace services::analytics::sdk {

class SilentModeKillSwitch final : public IDispatcher {
public:
    SilentModeKillSwitch(std::shared_ptr<IDispatcher> dispatcher, std::shared_ptr<IEnvironment> environment)
        : dispatcher_(std::move(dispatcher)), environment_(std::move(environment)) {}

    /// A SilentModeAction, the work dropped, in silent mode; the wrapped dispatcher's action otherwise.
    [[nodiscard]] std::shared_ptr<IAsyncAction> invoke(std::function<void()> function) override;

private:
    std::shared_ptr<IDispatcher> dispatcher_;
    std::shared_ptr<IEnvironment> environment_;
};

}  // namespace services::analytics::sdk
