// The ad service of a build without adverts: nothing is ever available, preloaded or shown; held by the locator
// until the game installs the working mediator.
#pragma once

#include <map>

#include "services/ads/IAdMediator.hpp"

namespace services::ads {

/// Keeps the current type it is told; names no provider; sends no event.
class EmptyAdMediator final : public IAdMediator {
public:
    static constexpr std::string_view RESCUE_LIVES_AD = "RescueLivesAd";
    static constexpr std::string_view RESCUE_MOVES_AD = "RescueMovesAd";

    [[nodiscard]] bool checkOptInAdAvailability() override { return false; }
    [[nodiscard]] bool checkInterstitialAdAvailability() override { return false; }
    [[nodiscard]] bool checkRescueLivesAdAvailability() { return false; }
    [[nodiscard]] bool checkRescueMovesAdAvailability() { return false; }
    void preloadInterstitialAd() override {}
    void preloadOptInAd() {}
    void preloadRescueLivesAd() {}
    void preloadRescueMovesAd() {}
    [[nodiscard]] bool playOptInAdImmediately() { return false; }
    bool showAd(std::string_view /*placement*/) override { return false; }
    [[nodiscard]] std::string_view rescueLivesAd() const { return RESCUE_LIVES_AD; }
    [[nodiscard]] std::string_view rescueMovesAd() const { return RESCUE_MOVES_AD; }
    [[nodiscard]] const std::optional<std::string>& currentAdType() const override { return currentAdType_; }
    void setCurrentAdType(std::string type) override { currentAdType_ = std::move(type); }
    [[nodiscard]] std::string currentAdProvider(std::string_view /*type*/) const override { return {}; }
    /// Always empty.
    [[nodiscard]] const std::map<std::string, std::string, std::less<>>& currentAdProviders() const {
        return providers_;
    }
    void pause() override {}
    void resume() override {}
    void destroy() override {}

private:
    std::optional<std::string> currentAdType_;
    std::map<std::string, std::string, std::less<>> providers_;
};

}  // namespace services::ads
