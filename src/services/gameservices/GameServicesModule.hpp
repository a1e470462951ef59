// The module that makes the game-services provider over the runtime's game-services extension and serves it as
// IGameServicesProvider.
#pragma once

#include <any>
#include <memory>
#include <string_view>

#include "core/modules/BaseModule.hpp"
#include "services/gameservices/IGameServicesProvider.hpp"

namespace services::gameservices {

/// Shares the provider with whoever asks for it; destroy() drops its own hold without disposing it.
class GameServicesModule : public core::modules::BaseModule {
public:
    static constexpr std::string_view MODULE_NAME = "GameServicesModule";
    static constexpr std::string_view INTERFACE_GAME_SERVICES_PROVIDER = IGameServicesProvider::kQualifiedName;

    GameServicesModule();
    /// Makes the provider on the stage's runtime (no stage: unsupported), initialises it with the "stage"
    /// parameter and reports ready at once.
    void initialize(core::IApplicationContext& context, const core::modules::ParametersPtr& params) override;
    /// std::shared_ptr<IGameServicesProvider> for its interface once initialised; empty otherwise. Another name
    /// goes to the error log.
    [[nodiscard]] std::any getRealization(std::string_view interfaceName) const override;
    void destroy() override;

private:
    std::shared_ptr<IGameServicesProvider> googleGamesManager_;
};

}  // namespace services::gameservices
