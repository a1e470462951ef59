/*
 * Builds one GoogleGamesManager over the game-services extension of the stage's runtime and hands
 * it out as a type-erased shared pointer. The stage arrives as a module parameter, and both the
 * extension and the clock come from it. Before initialize() and again after destroy(), a request
 * for the interface gets an empty std::any.
 */
#include "services/gameservices/GameServicesModule.hpp"

#include "core/CommonContextParams.hpp"
#include "core/common/ErrorLog.hpp"
#include "platform/ext/Extensions.hpp"
#include "platform/runtime/Runtime.hpp"
#include "services/gameservices/GameServicesModuleInfo.hpp"
#include "services/gameservices/GoogleGamesManager.hpp"

namespace services::gameservices {

GameServicesModule::GameServicesModule() {
    interfaces_.emplace_back(INTERFACE_GAME_SERVICES_PROVIDER);
    info_ = std::make_shared<GameServicesModuleInfo>();
}

void GameServicesModule::initialize(core::IApplicationContext& context, const core::modules::ParametersPtr& params) {
    BaseModule::initialize(context, params);
    // The parameter holds a pointer, so both the lookup and the stage itself can be null. In
    // either case the manager gets a null extension and an empty clock function.
    const auto* given = core::modules::parameterAs<platform::native::NativeStage*>(
        params.get(), core::CommonContextParams::PARAM_STAGE);
    platform::native::NativeStage* stage = given != nullptr ? *given : nullptr;
    std::shared_ptr<platform::ext::IGameServicesExtension> extension;
    GoogleGamesManager::NowMs nowMs;
    if (stage != nullptr) {
        auto& runtime = stage->runtime();
        extension = runtime.extensions().gameServicesRef();
        // The runtime outlives every result its extension sends.
        nowMs = [clock = &runtime.clock()] { return static_cast<double>(clock->wallClockMs()); };
    }
    googleGamesManager_ = std::make_shared<GoogleGamesManager>(std::move(extension), std::move(nowMs));
    googleGamesManager_->initialize(stage);
    handleModuleInitialization();
}

std::any GameServicesModule::getRealization(std::string_view interfaceName) const {
    if (interfaceName != INTERFACE_GAME_SERVICES_PROVIDER) {
        core::common::ErrorLog::add("interface not registred");
        return {};
    }
    if (!googleGamesManager_) return {};
    // The std::any holds the member's declared type, so a std::any_cast must name
    // std::shared_ptr<IGameServicesProvider>, not GoogleGamesManager.
    return googleGamesManager_;
}

void GameServicesModule::destroy() {
    BaseModule::destroy();
    googleGamesManager_.reset();
}

}  // namespace services::gameservices
