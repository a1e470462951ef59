// The analytics service the game reports to: the session, the plays of levels, page views, ads and custom events,
// and the protocol's other reports. What it returns is shared with the SDK.
#pragma once

#include <cstdint>
#include <exception>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "services/analytics/EndState.hpp"
#include "services/analytics/KeyValuePair.hpp"
#include "services/analytics/sdk/Gender.hpp"
#include "services/analytics/sdk/IAsyncAction.hpp"
#include "services/analytics/sdk/InventoryTransactionInfo.hpp"
#include "services/analytics/sdk/ItemInfo.hpp"
#include "services/analytics/sdk/PriceInfo.hpp"
#include "services/analytics/sdk/TransactionInfo.hpp"

namespace services::analytics {

class AnalyticConfiguration;
class ICustomEventConverter;

/// A payload is an object of extra keys, or null for none; it is read at the call and never changed. The
/// importance goes to the providers only. A missing record argument that a report reads throws.
class IAnalyticManager {
public:
    static constexpr std::string_view kQualifiedName = "core.analytic::IAnalyticManager";
    using Payload = nlohmann::ordered_json;
    using Text = std::optional<std::string>;
    using Action = std::shared_ptr<sdk::IAsyncAction>;
    /// Shared with whoever set it: pairs added to it later apply to later reports.
    using CommonParams = std::shared_ptr<std::vector<KeyValuePair>>;

    virtual ~IAnalyticManager() = default;

    virtual void initialize(std::shared_ptr<const AnalyticConfiguration> configuration) = 0;
    /// Handed to every provider converter; null clears it.
    virtual void setCustomEventConverter(std::shared_ptr<ICustomEventConverter> converter) = 0;

    virtual Action userIdentity(std::string_view identity, std::string_view identityProvider,
                                const Payload& payload = nullptr, std::int32_t importanceValue = 0) = 0;
    /// The application has started to be used.
    virtual Action beginSession(const Payload& payload = nullptr, std::int32_t importanceValue = 0) = 0;
    virtual Action endSession(const Payload& payload = nullptr, std::int32_t importanceValue = 0) = 0;
    virtual Action beginGamePlay(std::string_view gamePlayId, std::string_view level, bool isReplay,
                                 const Text& gameMode = std::nullopt, const Text& gameSubMode = std::nullopt,
                                 const Payload& payload = nullptr, std::int32_t importanceValue = 0) = 0;
    /// The level in progress was paused (score: here the number of digits of the current score).
    virtual Action pauseGamePlay(std::string_view gamePlayId, std::string_view level, double score,
                                 const Payload& payload = nullptr, std::int32_t importanceValue = 0) = 0;
    virtual Action resumeGamePlay(std::string_view gamePlayId, std::string_view level,
                                  const Text& gameMode = std::nullopt, const Text& gameSubMode = std::nullopt,
                                  const Payload& payload = nullptr, std::int32_t importanceValue = 0) = 0;
    virtual Action endGamePlay(std::string_view gamePlayId, std::string_view level, double score, EndState endState,
                               const Payload& payload = nullptr, std::int32_t importanceValue = 0) = 0;
    /// gaPageView reaches the providers only.
    virtual Action pageView(std::string_view pageName, const Text& gaPageView = std::nullopt,
                            std::int32_t stepNumber = -1, const Payload& payload = nullptr,
                            std::int32_t importanceValue = 0) = 0;
    virtual Action purchase(const std::optional<sdk::TransactionInfo>& transaction,
                            const std::optional<sdk::ItemInfo>& purchaseItem,
                            const std::optional<sdk::PriceInfo>& priceInfo, const Text& location = std::nullopt,
                            const Payload& payload = nullptr, std::int32_t importanceValue = 0) = 0;
    virtual Action purchaseVirtual(const std::optional<sdk::TransactionInfo>& transaction,
                                   const std::optional<sdk::ItemInfo>& purchaseItem,
                                   const std::optional<sdk::ItemInfo>& paymentItem, const Text& location = std::nullopt,
                                   const Payload& payload = nullptr, std::int32_t importanceValue = 0) = 0;
    virtual Action adImpression(std::string_view adProvider, std::string_view adDimensions, std::string_view ad,
                                const Payload& payload = nullptr, std::int32_t importanceValue = 0) = 0;
    virtual Action adClick(std::string_view adProvider, std::string_view adDimensions, std::string_view ad,
                           const Payload& payload = nullptr, std::int32_t importanceValue = 0) = 0;
    /// Important events are kept on disk until they are sent; the others in memory only.
    virtual Action customEvent(std::string_view eventName, bool important = true, const Payload& payload = nullptr,
                               std::int32_t importanceValue = 0) = 0;
    virtual Action inventoryUpdate(const std::optional<sdk::ItemInfo>& item,
                                   const std::optional<sdk::InventoryTransactionInfo>& transaction = std::nullopt,
                                   const Payload& payload = nullptr, std::int32_t importanceValue = 0) = 0;
    virtual Action userGender(const sdk::Gender* gender, const Payload& payload = nullptr,
                              std::int32_t importanceValue = 0) = 0;
    /// The date in milliseconds since 1970-01-01 UTC.
    virtual Action userDateOfBirth(double dateOfBirth, const Payload& payload = nullptr,
                                   std::int32_t importanceValue = 0) = 0;
    virtual Action userLocation(std::string_view location, const Payload& payload = nullptr,
                                std::int32_t importanceValue = 0) = 0;
    virtual Action userLocationByGPS(double latitude, double longitude, double accuracy,
                                     const Payload& payload = nullptr, std::int32_t importanceValue = 0) = 0;
    /// Carries the common parameters but no provider event.
    virtual Action ping(const Payload& payload = nullptr, std::int32_t importanceValue = 0) = 0;
    /// The exception may be null.
    virtual Action error(std::string_view message, std::exception_ptr exception, const Payload& payload = nullptr,
                         std::int32_t importanceValue = 0) = 0;
    virtual Action awardEarned(std::string_view award, const Payload& payload = nullptr,
                               std::int32_t importanceValue = 0) = 0;
    /// A mark of use, no event; the importance is not used.
    virtual Action activity(std::int32_t importanceValue = 2) = 0;
    /// Adds value to a counter of the game-play (the current one without an id); no event.
    virtual Action increaseCounter(std::string_view name, std::int32_t value = 1,
                                   const Text& gamePlayId = std::nullopt) = 0;

    /// Written into every later report's payload, over the caller's keys; null starts an empty list again.
    virtual void commonParams(CommonParams params) = 0;
};

}  // namespace services::analytics
