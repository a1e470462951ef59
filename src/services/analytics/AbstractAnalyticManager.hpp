// The analytics manager's reports: each adds the common parameters to its own copy of the payload, lets every
// enabled provider's converter add its event (web, offer wall, mobile, in that order) and hands the report to the
// SDK's tracking manager. It does not start the SDK. Shares the configuration, the converters and the common
// parameters with whoever handed them over.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "services/analytics/AnalyticConfiguration.hpp"
#include "services/analytics/IAnalyticEventConverter.hpp"
#include "services/analytics/IAnalyticManager.hpp"

namespace services::analytics::sdk {
class TrackingManager;
}

namespace services::analytics {

/// Before initialize there are no converters, and a report fails with the SDK's "not initialized" error. An
/// error of a converter or of the tracking call reaches the caller. A report that validation later refuses is
/// logged with its event name and the offending key.
class AbstractAnalyticManager : public IAnalyticManager {
public:
    /// Keeps the configuration and builds the converter list anew from its provider switches.
    void initialize(std::shared_ptr<const AnalyticConfiguration> configuration) override;
    void setCustomEventConverter(std::shared_ptr<ICustomEventConverter> converter) override;

    Action userIdentity(std::string_view identity, std::string_view identityProvider, const Payload& payload = nullptr,
                        std::int32_t importanceValue = 0) override;
    Action beginSession(const Payload& payload = nullptr, std::int32_t importanceValue = 0) override;
    Action endSession(const Payload& payload = nullptr, std::int32_t importanceValue = 0) override;
    Action beginGamePlay(std::string_view gamePlayId, std::string_view level, bool isReplay,
                         const Text& gameMode = std::nullopt, const Text& gameSubMode = std::nullopt,
                         const Payload& payload = nullptr, std::int32_t importanceValue = 0) override;
    Action pauseGamePlay(std::string_view gamePlayId, std::string_view level, double score,
                         const Payload& payload = nullptr, std::int32_t importanceValue = 0) override;
    Action resumeGamePlay(std::string_view gamePlayId, std::string_view level, const Text& gameMode = std::nullopt,
                          const Text& gameSubMode = std::nullopt, const Payload& payload = nullptr,
                          std::int32_t importanceValue = 0) override;
    Action endGamePlay(std::string_view gamePlayId, std::string_view level, double score, EndState endState,
                       const Payload& payload = nullptr, std::int32_t importanceValue = 0) override;
    Action pageView(std::string_view pageName, const Text& gaPageView = std::nullopt, std::int32_t stepNumber = -1,
                    const Payload& payload = nullptr, std::int32_t importanceValue = 0) override;
    Action purchase(const std::optional<sdk::TransactionInfo>& transaction,
                    const std::optional<sdk::ItemInfo>& purchaseItem, const std::optional<sdk::PriceInfo>& priceInfo,
                    const Text& location = std::nullopt, const Payload& payload = nullptr,
                    std::int32_t importanceValue = 0) override;
    Action purchaseVirtual(const std::optional<sdk::TransactionInfo>& transaction,
                           const std::optional<sdk::ItemInfo>& purchaseItem,
                           const std::optional<sdk::ItemInfo>& paymentItem, const Text& location = std::nullopt,
                           const Payload& payload = nullptr, std::int32_t importanceValue = 0) override;
    Action adImpression(std::string_view adProvider, std::string_view adDimensions, std::string_view ad,
                        const Payload& payload = nullptr, std::int32_t importanceValue = 0) override;
    Action adClick(std::string_view adProvider, std::string_view adDimensions, std::string_view ad,
                   const Payload& payload = nullptr, std::int32_t importanceValue = 0) override;
    Action customEvent(std::string_view eventName, bool important = true, const Payload& payload = nullptr,
                       std::int32_t importanceValue = 0) override;
    Action inventoryUpdate(const std::optional<sdk::ItemInfo>& item,
                           const std::optional<sdk::InventoryTransactionInfo>& transaction = std::nullopt,
                           const Payload& payload = nullptr, std::int32_t importanceValue = 0) override;
    Action userGender(const sdk::Gender* gender, const Payload& payload = nullptr,
                      std::int32_t importanceValue = 0) override;
    Action userDateOfBirth(double dateOfBirth, const Payload& payload = nullptr,
                           std::int32_t importanceValue = 0) override;
    Action userLocation(std::string_view location, const Payload& payload = nullptr,
                        std::int32_t importanceValue = 0) override;
    Action userLocationByGPS(double latitude, double longitude, double accuracy, const Payload& payload = nullptr,
                             std::int32_t importanceValue = 0) override;
    Action ping(const Payload& payload = nullptr, std::int32_t importanceValue = 0) override;
    Action error(std::string_view message, std::exception_ptr exception, const Payload& payload = nullptr,
                 std::int32_t importanceValue = 0) override;
    Action awardEarned(std::string_view award, const Payload& payload = nullptr,
                       std::int32_t importanceValue = 0) override;
    Action activity(std::int32_t importanceValue = 2) override;
    Action increaseCounter(std::string_view name, std::int32_t value = 1,
                           const Text& gamePlayId = std::nullopt) override;
    void commonParams(CommonParams params) override;

    [[nodiscard]] const std::shared_ptr<const AnalyticConfiguration>& configuration() const { return configuration_; }
    [[nodiscard]] const std::vector<std::shared_ptr<IAnalyticEventConverter>>& converters() const {
        return converters_;
    }

protected:
    /// The SDK's tracking manager, through the Events facade.
    [[nodiscard]] virtual sdk::TrackingManager& tracker();

    std::shared_ptr<const AnalyticConfiguration> configuration_;
    std::vector<std::shared_ptr<IAnalyticEventConverter>> converters_;
    std::shared_ptr<ICustomEventConverter> customEventConverter_;
    CommonParams commonParams_;
    /// The own service's base address; the real manager copies it from the configuration.
    std::string telvoServerUrl_;

private:
    /// A copy of the payload (an empty object for none) with the common parameters written over it.
    [[nodiscard]] Payload withCommonParams(const Payload& payload);
    /// Runs every converter over the payload, in list order.
    template <class Call>
    [[nodiscard]] Payload convert(const Payload& payload, Call call);
    /// Hands the final payload to `track`; once validation refuses the report, logs its event name and the
    /// offending key.
    template <class Track>
    Action report(Payload payload, std::string eventName, Track track);
};

}  // namespace services::analytics
