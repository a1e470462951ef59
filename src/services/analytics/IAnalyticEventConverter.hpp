// Turns each analytics report into one provider's event record, written into the report's payload under the
// provider's key. Holds the custom event converter shared; hands back the payload it was given.
#pragma once

#include <cstdint>
#include <exception>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>

#include "services/analytics/ICustomEventConverter.hpp"
#include "services/analytics/sdk/EndState.hpp"
#include "services/analytics/sdk/Gender.hpp"
#include "services/analytics/sdk/InventoryTransactionInfo.hpp"
#include "services/analytics/sdk/ItemInfo.hpp"
#include "services/analytics/sdk/PriceInfo.hpp"
#include "services/analytics/sdk/TransactionInfo.hpp"

namespace services::analytics {

/// Every operation but the first takes the payload (null becomes a new object) and returns it with the
/// provider's key, and perhaps "isPageView" or "isPurchase", added; no other key is touched. A record argument
/// that the operation reads and that is missing throws std::invalid_argument.
class IAnalyticEventConverter {
public:
    using Payload = nlohmann::ordered_json;
    using Text = std::optional<std::string>;

    virtual ~IAnalyticEventConverter() = default;

    /// Null clears it.
    virtual void setCustomEventConverter(std::shared_ptr<ICustomEventConverter> converter) {
        _customEventConverter = std::move(converter);
    }

    virtual Payload userIdentity(std::string_view identity, std::string_view identityProvider,
                                 Payload payload = nullptr, std::int32_t importanceValue = 0) = 0;
    virtual Payload beginSession(Payload payload = nullptr, std::int32_t importanceValue = 0) = 0;
    virtual Payload endSession(Payload payload = nullptr, std::int32_t importanceValue = 0) = 0;
    virtual Payload beginGamePlay(std::string_view gamePlayId, std::string_view level, bool isReplay,
                                  const Text& gameMode = std::nullopt, const Text& gameSubMode = std::nullopt,
                                  Payload payload = nullptr, std::int32_t importanceValue = 0) = 0;
    virtual Payload pauseGamePlay(std::string_view gamePlayId, std::string_view level, double score,
                                  Payload payload = nullptr, std::int32_t importanceValue = 0) = 0;
    virtual Payload resumeGamePlay(std::string_view gamePlayId, std::string_view level,
                                   const Text& gameMode = std::nullopt, const Text& gameSubMode = std::nullopt,
                                   Payload payload = nullptr, std::int32_t importanceValue = 0) = 0;
    /// endState is required.
    virtual Payload endGamePlay(std::string_view gamePlayId, std::string_view level, double score,
                                const sdk::EndState* endState, Payload payload = nullptr,
                                std::int32_t importanceValue = 0) = 0;
    virtual Payload pageView(std::string_view pageName, const Text& gaPageView = std::nullopt,
                             std::int32_t stepNumber = -1, Payload payload = nullptr,
                             std::int32_t importanceValue = 0) = 0;
    /// Gives a record only for a transaction whose result is Success; then item and price are required.
    virtual Payload purchase(const std::optional<sdk::TransactionInfo>& transaction,
                             const std::optional<sdk::ItemInfo>& purchaseItem,
                             const std::optional<sdk::PriceInfo>& priceInfo, const Text& location = std::nullopt,
                             Payload payload = nullptr, std::int32_t importanceValue = 0) = 0;
    /// purchaseItem is required.
    virtual Payload purchaseVirtual(const std::optional<sdk::TransactionInfo>& transaction,
                                    const std::optional<sdk::ItemInfo>& purchaseItem,
                                    const std::optional<sdk::ItemInfo>& paymentItem,
                                    const Text& location = std::nullopt, Payload payload = nullptr,
                                    std::int32_t importanceValue = 0) = 0;
    virtual Payload adImpression(std::string_view adProvider, std::string_view adDimensions, std::string_view ad,
                                 Payload payload = nullptr, std::int32_t importanceValue = 0) = 0;
    virtual Payload adClick(std::string_view adProvider, std::string_view adDimensions, std::string_view ad,
                            Payload payload = nullptr, std::int32_t importanceValue = 0) = 0;
    /// important plays no part in the record.
    virtual Payload customEvent(std::string_view eventName, bool important = true, Payload payload = nullptr,
                                std::int32_t importanceValue = 0) = 0;
    /// item is required.
    virtual Payload inventoryUpdate(const std::optional<sdk::ItemInfo>& item,
                                    const std::optional<sdk::InventoryTransactionInfo>& transaction = std::nullopt,
                                    Payload payload = nullptr, std::int32_t importanceValue = 0) = 0;
    /// gender is required.
    virtual Payload userGender(const sdk::Gender* gender, Payload payload = nullptr,
                               std::int32_t importanceValue = 0) = 0;
    /// The date in milliseconds since 1970-01-01 UTC, written in local time.
    virtual Payload userDateOfBirth(double dateOfBirth, Payload payload = nullptr,
                                    std::int32_t importanceValue = 0) = 0;
    virtual Payload userLocation(std::string_view location, Payload payload = nullptr,
                                 std::int32_t importanceValue = 0) = 0;
    virtual Payload userLocationByGPS(double latitude, double longitude, double accuracy, Payload payload = nullptr,
                                      std::int32_t importanceValue = 0) = 0;
    virtual Payload error(std::string_view message, std::exception_ptr exception, Payload payload = nullptr,
                          std::int32_t importanceValue = 0) = 0;
    virtual Payload awardEarned(std::string_view award, Payload payload = nullptr,
                                std::int32_t importanceValue = 0) = 0;
    virtual Payload activity(Payload payload = nullptr, std::int32_t importanceValue = 2) = 0;

protected:
    /// The record argument; throws std::invalid_argument naming it when it is missing.
    template <class T>
    static const T& required(const std::optional<T>& record, std::string_view name) {
        if (!record) missing(name);
        return *record;
    }
    template <class T>
    static const T& required(const T* record, std::string_view name) {
        if (record == nullptr) missing(name);
        return *record;
    }
    [[noreturn]] static void missing(std::string_view name) {
        throw std::invalid_argument(std::string(name) + " must be given");
    }
    /// The payload, a new empty object when it is null.
    static Payload& objectOf(Payload& payload) {
        if (payload.is_null()) payload = Payload::object();
        return payload;
    }
    /// The custom converter's answer for a custom event (category "custom"); none without a custom converter.
    [[nodiscard]] std::optional<CustomEventConversion> convertCustom(std::string_view eventName, const Payload& payload,
                                                                     std::string_view providerId) const {
        if (!_customEventConverter) return std::nullopt;
        return _customEventConverter->convertCustomEvent(eventName, "custom", payload, providerId);
    }
    /// Whether the transaction counts as a purchase: present, with the result Success.
    [[nodiscard]] static bool succeeded(const std::optional<sdk::TransactionInfo>& transaction) {
        return transaction && transaction->result != nullptr &&
               *transaction->result == sdk::TransactionResult::Success();
    }

    std::shared_ptr<ICustomEventConverter> _customEventConverter;
};

}  // namespace services::analytics
