// The ad service the game asks for adverts: availability checks, preloading, showing a placement, the type of
// the advert on screen, pause and resume.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace services::ads {

/// Its events ("AdMediatorEvent...") go out on the bus's plain side.
class IAdMediator {
public:
    static constexpr std::string_view kQualifiedName = "core.ads::IAdMediator";
    static constexpr std::string_view INTERSTITIAL_AD = "InterstitialAd";
    static constexpr std::string_view OPT_IN_AD = "OptInAd";
    virtual ~IAdMediator() = default;

    [[nodiscard]] virtual bool checkOptInAdAvailability() = 0;
    [[nodiscard]] virtual bool checkInterstitialAdAvailability() = 0;
    /// Asks the provider to fetch an interstitial unless one is available.
    virtual void preloadInterstitialAd() = 0;
    /// Shows an advert of that placement; false when none is shown.
    virtual bool showAd(std::string_view placement) = 0;
    /// The type names of the two kinds of advert.
    [[nodiscard]] virtual std::string_view interstitialAd() const { return INTERSTITIAL_AD; }
    [[nodiscard]] virtual std::string_view optInAd() const { return OPT_IN_AD; }
    /// The type of the advert on screen, kept for the flow's use; unset at start.
    [[nodiscard]] virtual const std::optional<std::string>& currentAdType() const = 0;
    virtual void setCurrentAdType(std::string type) = 0;
    /// The provider name analytics reports for an advert of that type.
    [[nodiscard]] virtual std::string currentAdProvider(std::string_view type) const = 0;
    /// The application went to the background (deactivate) or came back (activate).
    virtual void pause() = 0;
    virtual void resume() = 0;
    virtual void destroy() = 0;
};

}  // namespace services::ads
