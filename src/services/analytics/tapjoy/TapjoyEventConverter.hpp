// The offer-wall provider's converter: each report as a TapjoyEvent under "tjEvent", purchases flagged "isPurchase".
#pragma once

#include <cstdint>
#include <exception>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "services/analytics/IAnalyticEventConverter.hpp"
#include "services/analytics/tapjoy/TapjoyEvent.hpp"

namespace services::analytics::tapjoy {

// The methods override the interface's reports and hand their record to addTjEvent, which callers
// outside the class hierarchy cannot reach. The default arguments repeated here follow the static
// type of the call: a call through an IAnalyticEventConverter pointer uses the defaults declared
// there, so the two sets need to agree. Arguments named in these declarations but unnamed in the
// definitions have no effect on the record.
class TapjoyEventConverter : public IAnalyticEventConverter {
public:
    // Passed to convertCustom to select the conversion meant for this provider.
    static constexpr std::string_view PROVIDER_ID = "Tapjoy";
    /// The payload key of the record.
    static constexpr std::string_view KEY = "tjEvent";

    // The payload is taken by value: a caller that passes a copy must use the returned payload to
    // see the record, since its own object is not changed.
    Payload userIdentity(std::string_view identity, std::string_view identityProvider, Payload payload = nullptr,
                         std::int32_t importanceValue = 0) override;
    Payload beginSession(Payload payload = nullptr, std::int32_t importanceValue = 0) override;
    Payload endSession(Payload payload = nullptr, std::int32_t importanceValue = 0) override;
    // The level and isReplay are what the record keeps of the play.
    Payload beginGamePlay(std::string_view gamePlayId, std::string_view level, bool isReplay,
                          const Text& gameMode = std::nullopt, const Text& gameSubMode = std::nullopt,
                          Payload payload = nullptr, std::int32_t importanceValue = 0) override;
    Payload pauseGamePlay(std::string_view gamePlayId, std::string_view level, double score, Payload payload = nullptr,
                          std::int32_t importanceValue = 0) override;
    Payload resumeGamePlay(std::string_view gamePlayId, std::string_view level, const Text& gameMode = std::nullopt,
                           const Text& gameSubMode = std::nullopt, Payload payload = nullptr,
                           std::int32_t importanceValue = 0) override;
    // endState is a plain pointer that is only read during the call, and it has no default, unlike
    // the payload.
    Payload endGamePlay(std::string_view gamePlayId, std::string_view level, double score,
                        const sdk::EndState* endState, Payload payload = nullptr,
                        std::int32_t importanceValue = 0) override;
    Payload pageView(std::string_view pageName, const Text& gaPageView = std::nullopt, std::int32_t stepNumber = -1,
                     Payload payload = nullptr, std::int32_t importanceValue = 0) override;
    // The returned payload has a record only if the transaction succeeded; in that case both the
    // item and the price are needed as well.
    Payload purchase(const std::optional<sdk::TransactionInfo>& transaction,
                     const std::optional<sdk::ItemInfo>& purchaseItem, const std::optional<sdk::PriceInfo>& priceInfo,
                     const Text& location = std::nullopt, Payload payload = nullptr,
                     std::int32_t importanceValue = 0) override;
    // Needs purchaseItem alone; an empty transaction or paymentItem makes no difference to the
    // result.
    Payload purchaseVirtual(const std::optional<sdk::TransactionInfo>& transaction,
                            const std::optional<sdk::ItemInfo>& purchaseItem,
                            const std::optional<sdk::ItemInfo>& paymentItem, const Text& location = std::nullopt,
                            Payload payload = nullptr, std::int32_t importanceValue = 0) override;
    Payload adImpression(std::string_view adProvider, std::string_view adDimensions, std::string_view ad,
                         Payload payload = nullptr, std::int32_t importanceValue = 0) override;
    Payload adClick(std::string_view adProvider, std::string_view adDimensions, std::string_view ad,
                    Payload payload = nullptr, std::int32_t importanceValue = 0) override;
    // The important flag is not used by this converter, so it neither filters the event nor
    // changes its importance value.
    Payload customEvent(std::string_view eventName, bool important = true, Payload payload = nullptr,
                        std::int32_t importanceValue = 0) override;
    // The item is needed even though it is passed as an optional; the transaction can be left out.
    Payload inventoryUpdate(const std::optional<sdk::ItemInfo>& item,
                            const std::optional<sdk::InventoryTransactionInfo>& transaction = std::nullopt,
                            Payload payload = nullptr, std::int32_t importanceValue = 0) override;
    Payload userGender(const sdk::Gender* gender, Payload payload = nullptr, std::int32_t importanceValue = 0) override;
    Payload userDateOfBirth(double dateOfBirth, Payload payload = nullptr, std::int32_t importanceValue = 0) override;
    Payload userLocation(std::string_view location, Payload payload = nullptr,
                         std::int32_t importanceValue = 0) override;
    Payload userLocationByGPS(double latitude, double longitude, double accuracy, Payload payload = nullptr,
                              std::int32_t importanceValue = 0) override;
    Payload error(std::string_view message, std::exception_ptr exception, Payload payload = nullptr,
                  std::int32_t importanceValue = 0) override;
    Payload awardEarned(std::string_view award, Payload payload = nullptr, std::int32_t importanceValue = 0) override;
    // The default importance is 2, where the other reports in this class default to 0.
    Payload activity(Payload payload = nullptr, std::int32_t importanceValue = 2) override;

protected:
    /// Writes the record's JSON text under the key (a "purchase" category also sets "isPurchase"), traces it and
    /// returns the payload.
    Payload addTjEvent(const TapjoyEvent& record, Payload payload);
};

}  // namespace services::analytics::tapjoy
