// The product's configurator. For now: no modules, the panel manager served directly, a stand-in game.
#pragma once

#include "core/app/ApplicationConfigurator.hpp"

namespace app {

class AndroidApplicationConfigurator : public core::app::ApplicationConfigurator {
public:
    using ApplicationConfigurator::ApplicationConfigurator;

    [[nodiscard]] std::shared_ptr<core::game::IGame> createGame(const core::modules::ParametersPtr& params) override;

protected:
    void initialize() override;
};

}  // namespace app
