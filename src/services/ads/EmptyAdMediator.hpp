// The ad service of a build without adverts: nothing is ever available and nothing is shown.
#pragma once

#include "services/ads/IAdMediator.hpp"

namespace services::ads {

class EmptyAdMediator final : public IAdMediator {
public:
    [[nodiscard]] bool checkOptInAdAvailability() override { return false; }
    [[nodiscard]] bool checkInterstitialAdAvailability() override { return false; }
    bool showAd(std::string_view /*placement*/) override { return false; }
    void pause() override {}
    void resume() override {}
    void destroy() override {}
};

}  // namespace services::ads
