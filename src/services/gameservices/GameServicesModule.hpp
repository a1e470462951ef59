// The module that makes the game-services provider over the native stage and serves it as IGameServicesProvider.
#pragma once

#include <any>
#include <memory>
#include <string_view>

#include "core/modules/BaseModule.hpp"
#include "services/gameservices/GameServicesProvider.hpp"

namespace services::gameservices {

/// Owns the provider; it stays alive after destroy() for whoever holds it.
class GameServicesModule : public core::modules::BaseModule {
public:
    static constexpr std::string_view MODULE_NAME = "GameServicesModule";
    static constexpr std::string_view INTERFACE_GAME_SERVICES_PROVIDER = IGameServicesProvider::kQualifiedName;

    GameServicesModule();
    /// Makes the provider, initialises it with the "stage" parameter and reports ready at once.
    void initialize(core::IApplicationContext& context, const core::modules::ParametersPtr& params) override;
    /// std::shared_ptr<IGameServicesProvider> for its interface once initialised; empty otherwise.
    [[nodiscard]] std::any getRealization(std::string_view interfaceName) const override;

private:
    std::shared_ptr<GameServicesProvider> provider_;
};

}  // namespace services::gameservices
