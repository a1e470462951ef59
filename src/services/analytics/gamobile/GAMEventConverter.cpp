#include "services/analytics/gamobile/GAMEventConverter.hpp"

#include <limits>
#include <string>
#include <utility>

#include "core/common/Logger.hpp"
#include "services/analytics/EventTexts.hpp"
#include "services/analytics/RecordJson.hpp"

namespace services::analytics::gamobile {

namespace {

using core::common::Logger;
using Payload = IAnalyticEventConverter::Payload;
using Json = nlohmann::ordered_json;

constexpr auto join = &EventTexts::join;
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

}  // namespace

Payload GAMEventConverter::addGAMEvent(const GAMEvent& record, Payload payload) {
    objectOf(payload);
    if (record.category() == "purchase") payload["isPurchase"] = true;
    const std::string text = record.toJsonText();
    payload[KEY] = text;
    Logger::log("--- Google Analytics Mobile Converter.  GAM event payload string=" + text);
    return payload;
}

Payload GAMEventConverter::userIdentity(std::string_view identity, std::string_view identityProvider, Payload payload,
                                        std::int32_t importanceValue) {
    Json params = {{"identity", identity}, {"identityProvider", identityProvider}};
    return addGAMEvent(GAMEvent("userIdenty", "identy", importanceValue, std::nullopt, 0, std::move(params)),
                       std::move(payload));
}

Payload GAMEventConverter::beginSession(Payload payload, std::int32_t importanceValue) {
    return addGAMEvent(GAMEvent("beginSession", "session", importanceValue), std::move(payload));
}

Payload GAMEventConverter::endSession(Payload payload, std::int32_t importanceValue) {
    return addGAMEvent(GAMEvent("endSession", "session", importanceValue), std::move(payload));
}

Payload GAMEventConverter::beginGamePlay(std::string_view gamePlayId, std::string_view level, bool,
                                         const Text& gameMode, const Text& gameSubMode, Payload payload,
                                         std::int32_t importanceValue) {
    Json params = {{"gamePlayId", gamePlayId},
                   {"level", level},
                   {"gameMode", RecordJson::textOrNull(gameMode)},
                   {"gameSubMode", RecordJson::textOrNull(gameSubMode)}};
    return addGAMEvent(GAMEvent("beginGameplay", "gameplay", importanceValue, std::nullopt, 0, std::move(params)),
                       std::move(payload));
}

Payload GAMEventConverter::pauseGamePlay(std::string_view gamePlayId, std::string_view level, double score,
                                         Payload payload, std::int32_t importanceValue) {
    Json params = {{"gamePlayId", gamePlayId}, {"level", level}, {"score", RecordJson::numberOrNull(score)}};
    return addGAMEvent(GAMEvent("pauseGameplay", "gameplay", importanceValue, std::nullopt, 0, std::move(params)),
                       std::move(payload));
}

Payload GAMEventConverter::resumeGamePlay(std::string_view gamePlayId, std::string_view level, const Text& gameMode,
                                          const Text&, Payload payload, std::int32_t importanceValue) {
    Json params = {{"gamePlayId", gamePlayId}, {"level", level}, {"gameMode", RecordJson::textOrNull(gameMode)}};
    return addGAMEvent(GAMEvent("resumeGameplay", "gameplay", importanceValue, std::nullopt, 0, std::move(params)),
                       std::move(payload));
}

Payload GAMEventConverter::endGamePlay(std::string_view gamePlayId, std::string_view level, double score,
                                       const sdk::EndState* endState, Payload payload, std::int32_t importanceValue) {
    Json params = {{"gamePlayId", gamePlayId},
                   {"level", level},
                   {"score", RecordJson::numberOrNull(score)},
                   {"endState", required(endState, "endState").toString()}};
    return addGAMEvent(GAMEvent("endGameplay", "gameplay", importanceValue, std::nullopt, 0, std::move(params)),
                       std::move(payload));
}

Payload GAMEventConverter::pageView(std::string_view pageName, const Text&, std::int32_t, Payload payload,
                                    std::int32_t importanceValue) {
    objectOf(payload)["isPageView"] = true;
    return addGAMEvent(GAMEvent(std::string(pageName), "pageView", importanceValue), std::move(payload));
}

Payload GAMEventConverter::purchase(const std::optional<sdk::TransactionInfo>& transaction,
                                    const std::optional<sdk::ItemInfo>& purchaseItem,
                                    const std::optional<sdk::PriceInfo>& priceInfo, const Text&, Payload payload,
                                    std::int32_t importanceValue) {
    if (!succeeded(transaction)) {
        Logger::log("--- GAM converter. Purchase was failed");
        return payload;
    }
    const auto& item = required(purchaseItem, "purchaseItem");
    const auto& price = required(priceInfo, "priceInfo");
    Logger::log("--- GAM converter. Purchase. Price=" + EventTexts::number(price.price) +
                ", currency=" + EventTexts::orNull(price.currencyCode));
    Json params = {{"price", RecordJson::numberOrNull(price.price)},
                   {"currencyCode", RecordJson::textOrNull(price.currencyCode)},
                   {"quantity", item.quantity}};
    return addGAMEvent(GAMEvent(item.name, "purchase", importanceValue, std::nullopt, kNaN, std::move(params)),
                       std::move(payload));
}

Payload GAMEventConverter::purchaseVirtual(const std::optional<sdk::TransactionInfo>&,
                                           const std::optional<sdk::ItemInfo>& purchaseItem,
                                           const std::optional<sdk::ItemInfo>&, const Text&, Payload payload,
                                           std::int32_t importanceValue) {
    const auto& item = required(purchaseItem, "purchaseItem");
    Json params = {{"name", item.name}, {"quantity", item.quantity}, {"type", item.type}};
    return addGAMEvent(
        GAMEvent(item.name, "purchaseVirtual", importanceValue, "quantity", item.quantity, std::move(params)),
        std::move(payload));
}

Payload GAMEventConverter::adImpression(std::string_view adProvider, std::string_view adDimensions, std::string_view,
                                        Payload payload, std::int32_t importanceValue) {
    return addGAMEvent(
        GAMEvent(join("impression. adProvider=", adProvider), "ad", importanceValue, std::string(adDimensions), 0),
        std::move(payload));
}

Payload GAMEventConverter::adClick(std::string_view adProvider, std::string_view adDimensions, std::string_view,
                                   Payload payload, std::int32_t importanceValue) {
    return addGAMEvent(
        GAMEvent(join("click. adProvider=", adProvider), "ad", importanceValue, std::string(adDimensions), 0),
        std::move(payload));
}

Payload GAMEventConverter::customEvent(std::string_view eventName, bool, Payload payload,
                                       std::int32_t importanceValue) {
    objectOf(payload);
    const auto conversion = convertCustom(eventName, payload, PROVIDER_ID);
    if (!conversion)
        return addGAMEvent(GAMEvent(std::string(eventName), "custom", importanceValue), std::move(payload));
    Json params = Json::object();
    const auto& list = conversion->eventParams();
    for (std::size_t i = 0; i < list.size(); ++i) params["param" + std::to_string(i)] = list[i].valueAsString();
    return addGAMEvent(GAMEvent(conversion->eventName(), conversion->eventCategory(), importanceValue, std::nullopt,
                                kNaN, std::move(params)),
                       std::move(payload));
}

Payload GAMEventConverter::inventoryUpdate(const std::optional<sdk::ItemInfo>& item,
                                           const std::optional<sdk::InventoryTransactionInfo>&, Payload payload,
                                           std::int32_t importanceValue) {
    const auto& updated = required(item, "item");
    Json params = {{"name", updated.name}, {"quantity", updated.quantity}};
    return addGAMEvent(GAMEvent(join("update. Item=", updated.name), "inventory", importanceValue, "quantity",
                                updated.quantity, std::move(params)),
                       std::move(payload));
}

Payload GAMEventConverter::userGender(const sdk::Gender* gender, Payload payload, std::int32_t importanceValue) {
    const auto& text = required(gender, "gender").toString();
    return addGAMEvent(GAMEvent(join("userGender=", text), "userInfo", importanceValue, text, 0), std::move(payload));
}

Payload GAMEventConverter::userDateOfBirth(double dateOfBirth, Payload payload, std::int32_t importanceValue) {
    return addGAMEvent(GAMEvent(join("userDateOfBirth=", EventTexts::date(dateOfBirth)), "userInfo", importanceValue,
                                EventTexts::fullDate(dateOfBirth), 0),
                       std::move(payload));
}

Payload GAMEventConverter::userLocation(std::string_view location, Payload payload, std::int32_t importanceValue) {
    return addGAMEvent(GAMEvent(join("location=", location), "userInfo", importanceValue, std::string(location), 0),
                       std::move(payload));
}

Payload GAMEventConverter::userLocationByGPS(double latitude, double longitude, double, Payload payload,
                                             std::int32_t importanceValue) {
    Json params = {{"latitude", RecordJson::numberOrNull(latitude)},
                   {"longitude", RecordJson::numberOrNull(longitude)}};
    return addGAMEvent(GAMEvent("locationByGPS", "userInfo", importanceValue, std::nullopt, 0, std::move(params)),
                       std::move(payload));
}

Payload GAMEventConverter::error(std::string_view message, std::exception_ptr, Payload payload,
                                 std::int32_t importanceValue) {
    return addGAMEvent(GAMEvent(join("message=", message), "error", importanceValue), std::move(payload));
}

Payload GAMEventConverter::awardEarned(std::string_view award, Payload payload, std::int32_t importanceValue) {
    return addGAMEvent(GAMEvent(join("award=", award), "award", importanceValue), std::move(payload));
}

Payload GAMEventConverter::activity(Payload payload, std::int32_t importanceValue) {
    return addGAMEvent(GAMEvent("activity", "activity", importanceValue), std::move(payload));
}

}  // namespace services::analytics::gamobile
