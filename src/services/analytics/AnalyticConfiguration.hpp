// Which analytics providers are on, with their info records; a plain value handed to the analytics module.
#pragma once

#include <any>
#include <cstdint>
#include <optional>

#include "services/analytics/GAMInfo.hpp"
#include "services/analytics/TAInfo.hpp"

namespace services::analytics {

class AnalyticConfiguration {
public:
    /// The importance below which a provider skips an event, for each provider at first.
    static constexpr std::int32_t kDefaultMinImportance = 1000;

    AnalyticConfiguration(bool useGoogleAnalytic, std::any gaInfo, bool useTapjoy, std::any tjInfo,
                          bool useTelvoAnalytic, std::optional<TAInfo> taInfo, bool useGoogleAnalyticMobile,
                          std::optional<GAMInfo> gamInfo)
        : useGoogleAnalytic(useGoogleAnalytic),
          gaInfo(std::move(gaInfo)),
          useTapjoy(useTapjoy),
          tjInfo(std::move(tjInfo)),
          useTelvoAnalytic(useTelvoAnalytic),
          taInfo(std::move(taInfo)),
          useGoogleAnalyticMobile(useGoogleAnalyticMobile),
          gamInfo(std::move(gamInfo)) {}

    bool useGoogleAnalytic;
    std::any gaInfo;
    bool useTapjoy;
    std::any tjInfo;
    bool useTelvoAnalytic;
    std::optional<TAInfo> taInfo;
    bool useGoogleAnalyticMobile;
    std::optional<GAMInfo> gamInfo;
    std::int32_t gaMinImportance = kDefaultMinImportance;
    std::int32_t tjMinImportance = kDefaultMinImportance;
    std::int32_t taMinImportance = kDefaultMinImportance;
    std::int32_t gamMinImportance = kDefaultMinImportance;
};

}  // namespace services::analytics
