// The ad service the game asks for adverts: availability checks, showing a placement, pause and resume.
#pragma once

#include <string_view>

namespace services::ads {

class IAdMediator {
public:
    static constexpr std::string_view kQualifiedName = "core.ads::IAdMediator";
    virtual ~IAdMediator() = default;

    [[nodiscard]] virtual bool checkOptInAdAvailability() = 0;
    [[nodiscard]] virtual bool checkInterstitialAdAvailability() = 0;
    /// Shows an advert of that placement; false when none is shown.
    virtual bool showAd(std::string_view placement) = 0;
    virtual void pause() = 0;
    virtual void resume() = 0;
    virtual void destroy() = 0;
};

}  // namespace services::ads
