#include "services/gameservices/GameServicesModule.hpp"

#include "core/CommonContextParams.hpp"
#include "services/gameservices/GameServicesModuleInfo.hpp"

namespace services::gameservices {

GameServicesModule::GameServicesModule() {
    interfaces_.emplace_back(INTERFACE_GAME_SERVICES_PROVIDER);
    info_ = std::make_shared<GameServicesModuleInfo>();
}

void GameServicesModule::initialize(core::IApplicationContext& /*context*/,
                                    const core::modules::ParametersPtr& params) {
    provider_ = std::make_shared<GameServicesProvider>();
    const auto* stage = core::modules::parameterAs<platform::native::NativeStage*>(
        params.get(), core::CommonContextParams::PARAM_STAGE);
    provider_->initialize(stage != nullptr ? *stage : nullptr);
    handleModuleInitialization();
}

std::any GameServicesModule::getRealization(std::string_view interfaceName) const {
    if (interfaceName != INTERFACE_GAME_SERVICES_PROVIDER || !provider_) return {};
    return std::shared_ptr<IGameServicesProvider>(provider_);
}

}  // namespace services::gameservices
