// The Android game object until the real one arrives: the stand-in game holding the services the real one puts
// into the game's service locator (ad provider, analytics, game services), each the context's null or least one.
#pragma once

#include <memory>

#include "app/StandInGame.hpp"
#include "core/ads/IHeyzapProvider.hpp"
#include "core/analytic/IAnalyticManager.hpp"
#include "core/gameservice/IGameServicesProvider.hpp"

namespace app {

/// Shares the services with the context.
class StandInAndroidGame : public StandInGame {
public:
    explicit StandInAndroidGame(const core::modules::ParametersPtr& params) : StandInGame(params) {
        if (const auto& ctx = context()) {
            adProvider_ = ctx->getRealization<core::ads::IHeyzapProvider>();
            analyticsManager_ = ctx->getRealization<core::analytic::IAnalyticManager>();
            gameServices_ = ctx->getRealization<core::gameservice::IGameServicesProvider>();
        }
    }
    void destroy() override {
        adProvider_.reset();
        analyticsManager_.reset();
        gameServices_.reset();
        StandInGame::destroy();
    }

    [[nodiscard]] const std::shared_ptr<core::ads::IHeyzapProvider>& adProvider() const { return adProvider_; }
    [[nodiscard]] const std::shared_ptr<core::analytic::IAnalyticManager>& analyticsManager() const {
        return analyticsManager_;
    }
    [[nodiscard]] const std::shared_ptr<core::gameservice::IGameServicesProvider>& gameServices() const {
        return gameServices_;
    }

private:
    std::shared_ptr<core::ads::IHeyzapProvider> adProvider_;
    std::shared_ptr<core::analytic::IAnalyticManager> analyticsManager_;
    std::shared_ptr<core::gameservice::IGameServicesProvider> gameServices_;
};

}  // namespace app
