// The module that makes the game-services provider over the native stage and serves it as IGameServicesProvider.
#pragma once

#include <any>
#include <memory>
#include <string_view>

#include "core/gameservice/GameServicesProvider.hpp"
#include "core/modules/BaseModule.hpp"

namespace core::gameservice {

/// Owns the provider; it stays alive after destroy() for whoever holds it.
class GameServicesModule : public modules::BaseModule {
public:
    static constexpr std::string_view MODULE_NAME = "GameServicesModule";
    static constexpr std::string_view INTERFACE_GAME_SERVICES_PROVIDER = IGameServicesProvider::kQualifiedName;

    GameServicesModule();
    /// Makes the provider, initialises it with the "stage" parameter and reports ready at once.
    void initialize(IApplicationContext& context, const modules::ParametersPtr& params) override;
    /// std::shared_ptr<IGameServicesProvider> for its interface once initialised; empty otherwise.
    [[nodiscard]] std::any getRealization(std::string_view interfaceName) const override;

private:
    std::shared_ptr<GameServicesProvider> provider_;
};

}  // namespace core::gameservice
