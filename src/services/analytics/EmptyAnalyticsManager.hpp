// The analytics service of a build that reports nothing: every report returns no action, after each page view
// and custom event is written to the debug log as one line ("Analytics: pageView <name>", "Analytics: customEvent
// <name>").
#pragma once

#include <string>

#include "core/common/Logger.hpp"
#include "services/analytics/IAnalyticManager.hpp"

namespace services::analytics {

class EmptyAnalyticsManager : public IAnalyticManager {
public:
    void initialize(std::shared_ptr<const AnalyticConfiguration> /*configuration*/) override {}
    void setCustomEventConverter(std::shared_ptr<ICustomEventConverter> /*converter*/) override {}
    Action userIdentity(std::string_view /*identity*/, std::string_view /*identityProvider*/,
                        const Payload& /*payload*/ = nullptr, std::int32_t /*importanceValue*/ = 0) override {
        return answer();
    }
    Action beginSession(const Payload& /*payload*/ = nullptr, std::int32_t /*importanceValue*/ = 0) override {
        return answer();
    }
    Action endSession(const Payload& /*payload*/ = nullptr, std::int32_t /*importanceValue*/ = 0) override {
        return answer();
    }
    Action beginGamePlay(std::string_view /*gamePlayId*/, std::string_view /*level*/, bool /*isReplay*/,
                         const Text& /*gameMode*/ = std::nullopt, const Text& /*gameSubMode*/ = std::nullopt,
                         const Payload& /*payload*/ = nullptr, std::int32_t /*importanceValue*/ = 0) override {
        return answer();
    }
    Action pauseGamePlay(std::string_view /*gamePlayId*/, std::string_view /*level*/, double /*score*/,
                         const Payload& /*payload*/ = nullptr, std::int32_t /*importanceValue*/ = 0) override {
        return answer();
    }
    Action resumeGamePlay(std::string_view /*gamePlayId*/, std::string_view /*level*/,
                          const Text& /*gameMode*/ = std::nullopt, const Text& /*gameSubMode*/ = std::nullopt,
                          const Payload& /*payload*/ = nullptr, std::int32_t /*importanceValue*/ = 0) override {
        return answer();
    }
    Action endGamePlay(std::string_view /*gamePlayId*/, std::string_view /*level*/, double /*score*/,
                       EndState /*endState*/, const Payload& /*payload*/ = nullptr,
                       std::int32_t /*importanceValue*/ = 0) override {
        return answer();
    }
    Action pageView(std::string_view pageName, const Text& /*gaPageView*/ = std::nullopt,
                    std::int32_t /*stepNumber*/ = -1, const Payload& /*payload*/ = nullptr,
                    std::int32_t /*importanceValue*/ = 0) override {
        core::common::Logger::log("Analytics: pageView " + std::string(pageName));
        return answer();
    }
    Action purchase(const std::optional<sdk::TransactionInfo>& /*transaction*/,
                    const std::optional<sdk::ItemInfo>& /*purchaseItem*/,
                    const std::optional<sdk::PriceInfo>& /*priceInfo*/, const Text& /*location*/ = std::nullopt,
                    const Payload& /*payload*/ = nullptr, std::int32_t /*importanceValue*/ = 0) override {
        return answer();
    }
    Action purchaseVirtual(const std::optional<sdk::TransactionInfo>& /*transaction*/,
                           const std::optional<sdk::ItemInfo>& /*purchaseItem*/,
                           const std::optional<sdk::ItemInfo>& /*paymentItem*/, const Text& /*location*/ = std::nullopt,
                           const Payload& /*payload*/ = nullptr, std::int32_t /*importanceValue*/ = 0) override {
        return answer();
    }
    Action adImpression(std::string_view /*adProvider*/, std::string_view /*adDimensions*/, std::string_view /*ad*/,
                        const Payload& /*payload*/ = nullptr, std::int32_t /*importanceValue*/ = 0) override {
        return answer();
    }
    Action adClick(std::string_view /*adProvider*/, std::string_view /*adDimensions*/, std::string_view /*ad*/,
                   const Payload& /*payload*/ = nullptr, std::int32_t /*importanceValue*/ = 0) override {
        return answer();
    }
    Action customEvent(std::string_view eventName, bool /*important*/ = true, const Payload& /*payload*/ = nullptr,
                       std::int32_t /*importanceValue*/ = 0) override {
        core::common::Logger::log("Analytics: customEvent " + std::string(eventName));
        return answer();
    }
    Action inventoryUpdate(const std::optional<sdk::ItemInfo>& /*item*/,
                           const std::optional<sdk::InventoryTransactionInfo>& /*transaction*/ = std::nullopt,
                           const Payload& /*payload*/ = nullptr, std::int32_t /*importanceValue*/ = 0) override {
        return answer();
    }
    Action userGender(const sdk::Gender* /*gender*/, const Payload& /*payload*/ = nullptr,
                      std::int32_t /*importanceValue*/ = 0) override {
        return answer();
    }
    Action userDateOfBirth(double /*dateOfBirth*/, const Payload& /*payload*/ = nullptr,
                           std::int32_t /*importanceValue*/ = 0) override {
        return answer();
    }
    Action userLocation(std::string_view /*location*/, const Payload& /*payload*/ = nullptr,
                        std::int32_t /*importanceValue*/ = 0) override {
        return answer();
    }
    Action userLocationByGPS(double /*latitude*/, double /*longitude*/, double /*accuracy*/,
                             const Payload& /*payload*/ = nullptr, std::int32_t /*importanceValue*/ = 0) override {
        return answer();
    }
    Action ping(const Payload& /*payload*/ = nullptr, std::int32_t /*importanceValue*/ = 0) override {
        return answer();
    }
    Action error(std::string_view /*message*/, std::exception_ptr /*exception*/, const Payload& /*payload*/ = nullptr,
                 std::int32_t /*importanceValue*/ = 0) override {
        return answer();
    }
    Action awardEarned(std::string_view /*award*/, const Payload& /*payload*/ = nullptr,
                       std::int32_t /*importanceValue*/ = 0) override {
        return answer();
    }
    Action activity(std::int32_t /*importanceValue*/ = 2) override { return answer(); }
    Action increaseCounter(std::string_view /*name*/, std::int32_t /*value*/ = 1,
                           const Text& /*gamePlayId*/ = std::nullopt) override {
        return answer();
    }
    void commonParams(CommonParams /*params*/) override {}

protected:
    /// What every report returns: none here.
    [[nodiscard]] virtual Action answer() const { return nullptr; }
};

}  // namespace services::analytics
