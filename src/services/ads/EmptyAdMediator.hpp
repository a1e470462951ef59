// The ad service of a build without adverts: nothing is ever available, preloaded or shown.
#pragma once

#include "services/ads/IAdMediator.hpp"

namespace services::ads {

/// Keeps the current type it is told; names no provider.
class EmptyAdMediator final : public IAdMediator {
public:
    [[nodiscard]] bool checkOptInAdAvailability() override { return false; }
    [[nodiscard]] bool checkInterstitialAdAvailability() override { return false; }
    void preloadInterstitialAd() override {}
    bool showAd(std::string_view /*placement*/) override { return false; }
    [[nodiscard]] const std::optional<std::string>& currentAdType() const override { return currentAdType_; }
    void setCurrentAdType(std::string type) override { currentAdType_ = std::move(type); }
    [[nodiscard]] std::string currentAdProvider(std::string_view /*type*/) const override { return {}; }
    void pause() override {}
    void resume() override {}
    void destroy() override {}

private:
    std::optional<std::string> currentAdType_;
};

}  // namespace services::ads
