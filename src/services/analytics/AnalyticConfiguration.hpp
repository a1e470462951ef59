// Which analytics providers are on, with their settings records and skip thresholds; a plain value handed to the
// analytics module.
#pragma once

#include <cstdint>
#include <optional>

#include "services/analytics/GAInfo.hpp"
#include "services/analytics/GAMInfo.hpp"
#include "services/analytics/TAInfo.hpp"
#include "services/analytics/TapjoyInfo.hpp"

namespace services::analytics {

class AnalyticConfiguration {
public:
    /// Each provider's threshold at first: a sender passes on only events of an importance strictly below it.
    static constexpr std::int32_t kDefaultMinImportance = 1000;

    /// A switched-on provider needs its record; `taInfo` is needed in any case (the SDK starts from it).
    AnalyticConfiguration(bool useGoogleAnalytic, std::optional<GAInfo> gaInfo, bool useTapjoy,
                          std::optional<TapjoyInfo> tjInfo, bool useTelvoAnalytic, std::optional<TAInfo> taInfo,
                          bool useGoogleAnalyticMobile, std::optional<GAMInfo> gamInfo)
        : useGoogleAnalytic(useGoogleAnalytic),
          gaInfo(std::move(gaInfo)),
          useTapjoy(useTapjoy),
          tjInfo(std::move(tjInfo)),
          useTelvoAnalytic(useTelvoAnalytic),
          taInfo(std::move(taInfo)),
          useGoogleAnalyticMobile(useGoogleAnalyticMobile),
          gamInfo(std::move(gamInfo)) {}

    const bool useGoogleAnalytic;
    const std::optional<GAInfo> gaInfo;
    const bool useTapjoy;
    const std::optional<TapjoyInfo> tjInfo;
    const bool useTelvoAnalytic;
    const std::optional<TAInfo> taInfo;
    const bool useGoogleAnalyticMobile;
    const std::optional<GAMInfo> gamInfo;

    /// Web analytics.
    std::int32_t gaMinEventImportanceToSkip = kDefaultMinImportance;
    /// Offer wall.
    std::int32_t tjMinEventImportanceToSkip = kDefaultMinImportance;
    /// Mobile web analytics.
    std::int32_t gamMinEventImportanceToSkip = kDefaultMinImportance;
    /// The maker's own service; no sender applies it.
    std::int32_t taMinEventImportanceToSkip = kDefaultMinImportance;
};

}  // namespace services::analytics
