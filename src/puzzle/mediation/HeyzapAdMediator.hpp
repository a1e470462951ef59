// The working ad mediator over the ad provider: placements, preloads, checks, showing, and the provider's
// notifications relayed to the bus as AdMediatorEvent. The locator owns it; what it looks up it only borrows.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "services/ads/HeyzapAdEvent.hpp"
#include "services/ads/IAdMediator.hpp"

namespace core {
class IApplicationContext;
}
namespace core::eventbus {
class IVelEventBus;
}
namespace services::analytics {
class IAnalyticManager;
}
namespace services::ads {
class IHeyzapProvider;
}

namespace puzzle::mediation {

/// Without a provider, analytics manager or bus in the context every check and showAd answers false, preloads
/// do nothing and nothing is relayed. The context, bus, analytics and provider are held weakly.
class HeyzapAdMediator final : public services::ads::IAdMediator {
public:
    static constexpr std::string_view AD_PROVIDER_NAME = "Heyzap mediation";
    static constexpr std::string_view RESCUE_LIVES_AD = "RescueLivesAd";
    static constexpr std::string_view RESCUE_MOVES_AD = "RescueMovesAd";

    explicit HeyzapAdMediator(std::shared_ptr<core::IApplicationContext> context);
    ~HeyzapAdMediator() override;
    HeyzapAdMediator(const HeyzapAdMediator&) = delete;
    HeyzapAdMediator& operator=(const HeyzapAdMediator&) = delete;

    void initialize(std::shared_ptr<core::IApplicationContext> context);
    void destroy() override;

    void preloadInterstitialAd() override;
    void preloadOptInAd();
    void preloadRescueLivesAd();
    void preloadRescueMovesAd();
    [[nodiscard]] bool checkInterstitialAdAvailability() override;
    [[nodiscard]] bool checkOptInAdAvailability() override;
    [[nodiscard]] bool checkRescueLivesAdAvailability();
    [[nodiscard]] bool checkRescueMovesAdAvailability();
    [[nodiscard]] bool playOptInAdImmediately() { return false; }
    bool showAd(std::string_view placement) override;
    /// Relays a provider event to the bus when its type is one of the six relayed ones.
    void handleEvent(const services::ads::HeyzapAdEvent& event);

    [[nodiscard]] std::string_view rescueLivesAd() const { return RESCUE_LIVES_AD; }
    [[nodiscard]] std::string_view rescueMovesAd() const { return RESCUE_MOVES_AD; }
    [[nodiscard]] const std::optional<std::string>& currentAdType() const override { return currentAdType_; }
    void setCurrentAdType(std::string type) override { currentAdType_ = std::move(type); }
    [[nodiscard]] std::string currentAdProvider(std::string_view type) const override;
    [[nodiscard]] const std::map<std::string, std::string, std::less<>>& currentAdProviders() const {
        return currentAdProvider_;
    }
    /// activate and deactivate: nothing to do.
    void pause() override {}
    void resume() override {}

private:
    [[nodiscard]] bool ready() const;
    void preload(int adType, std::string_view placement, std::string_view name);
    bool check(int adType, std::string_view placement);

    std::weak_ptr<core::IApplicationContext> context_;
    std::weak_ptr<core::eventbus::IVelEventBus> bus_;
    std::weak_ptr<services::analytics::IAnalyticManager> analytics_;
    std::weak_ptr<services::ads::IHeyzapProvider> provider_;
    std::vector<std::uint64_t> listenerIds_;
    std::map<std::string, std::string, std::less<>> currentAdProvider_;
    std::optional<std::string> currentAdType_;
    bool destroyed_ = false;
};

}  // namespace puzzle::mediation
