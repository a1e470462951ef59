/*
 * Turns game events into web-analytics records and stores them as JSON text in the payload that
 * travels with the message. The event methods choose a category, an action and sometimes a label
 * with a value, then hand the record to addGAEvent(). A failed purchase is the exception and
 * returns without adding one. GoogleAnalyticEventSender later takes the record out of the payload
 * and tracks it. Parameters left unnamed in a signature do not reach the record.
 */
#include "services/analytics/ga/GoogleAnalyticEventConverter.hpp"

#include <limits>
#include <string>
#include <utility>

#include "core/common/Logger.hpp"
#include "services/analytics/EventTexts.hpp"

namespace services::analytics::ga {

namespace {

using core::common::Logger;
using Payload = IAnalyticEventConverter::Payload;

// Taking the address with auto works only while EventTexts::join is a single function; an overload
// would make this ambiguous.
constexpr auto join = &EventTexts::join;

}  // namespace

// The record goes in as a string holding JSON, not as a nested object. A record already stored
// under the same key is replaced, so a payload carries one at most. The payload is taken by value
// and returned, which lets callers move it through without a copy.
Payload GoogleAnalyticEventConverter::addGAEvent(const GAEvent& record, Payload payload) {
    objectOf(payload)[KEY] = record.toJsonText();
    return payload;
}

// Neither identity text is recorded, only the fact that the user was identified.
Payload GoogleAnalyticEventConverter::userIdentity(std::string_view, std::string_view, Payload payload,
                                                   std::int32_t importanceValue) {
    return addGAEvent(GAEvent("identy", "userIdenty", importanceValue), std::move(payload));
}

Payload GoogleAnalyticEventConverter::beginSession(Payload payload, std::int32_t importanceValue) {
    return addGAEvent(GAEvent("session", "beginSession", importanceValue), std::move(payload));
}

Payload GoogleAnalyticEventConverter::endSession(Payload payload, std::int32_t importanceValue) {
    return addGAEvent(GAEvent("session", "endSession", importanceValue), std::move(payload));
}

// The four gameplay methods share the category "gameplay" and differ in the action, so the
// provider groups them together. Identifiers and other details are not part of the record.
Payload GoogleAnalyticEventConverter::beginGamePlay(std::string_view, std::string_view, bool, const Text&, const Text&,
                                                    Payload payload, std::int32_t importanceValue) {
    return addGAEvent(GAEvent("gameplay", "beginGameplay", importanceValue), std::move(payload));
}

// The number passed in is not recorded; the record's value stays NaN and is written as null.
Payload GoogleAnalyticEventConverter::pauseGamePlay(std::string_view, std::string_view, double, Payload payload,
                                                    std::int32_t importanceValue) {
    return addGAEvent(GAEvent("gameplay", "pauseGameplay", importanceValue), std::move(payload));
}

Payload GoogleAnalyticEventConverter::resumeGamePlay(std::string_view, std::string_view, const Text&, const Text&,
                                                     Payload payload, std::int32_t importanceValue) {
    return addGAEvent(GAEvent("gameplay", "resumeGameplay", importanceValue), std::move(payload));
}

// The end state is not read, so a null pointer makes no difference here.
Payload GoogleAnalyticEventConverter::endGamePlay(std::string_view, std::string_view, double, const sdk::EndState*,
                                                  Payload payload, std::int32_t importanceValue) {
    return addGAEvent(GAEvent("gameplay", "endGameplay", importanceValue), std::move(payload));
}

Payload GoogleAnalyticEventConverter::pageView(std::string_view pageName, const Text&, std::int32_t, Payload payload,
                                               std::int32_t importanceValue) {
    return addGAEvent(GAEvent("pageView", join("pageView ", pageName), importanceValue), std::move(payload));
}

Payload GoogleAnalyticEventConverter::purchase(const std::optional<sdk::TransactionInfo>& transaction,
                                               const std::optional<sdk::ItemInfo>& purchaseItem,
                                               const std::optional<sdk::PriceInfo>&, const Text&, Payload payload,
                                               std::int32_t importanceValue) {
    // A purchase that did not succeed gets a log line and no record, and the payload goes back as
    // it came. This test precedes the item check, so a failed purchase needs no item.
    if (!succeeded(transaction)) {
        Logger::log("--- GA converter. Purchase was failed");
        return payload;
    }
    const auto& item = required(purchaseItem, "purchaseItem");
    Logger::log("--- GA converter. Purchase succeeed");
    // The label names what the value means: buying 3 of an item gives label "quantity" and value
    // 3. The price is not recorded.
    return addGAEvent(GAEvent("purchase", join("item=", item.name), importanceValue, "quantity", item.quantity),
                      std::move(payload));
}

// The transaction is not consulted, so the record is added whatever it says; the item is needed in
// every case.
Payload GoogleAnalyticEventConverter::purchaseVirtual(const std::optional<sdk::TransactionInfo>&,
                                                      const std::optional<sdk::ItemInfo>& purchaseItem,
                                                      const std::optional<sdk::ItemInfo>&, const Text&, Payload payload,
                                                      std::int32_t importanceValue) {
    const auto& item = required(purchaseItem, "purchaseItem");
    return addGAEvent(GAEvent("purchaseVirtual", join("item=", item.name), importanceValue, "quantity", item.quantity),
                      std::move(payload));
}

// Only the provider's name is kept. It becomes part of the action, so each provider shows up as a
// separate action under "ad", as it does in adClick().
Payload GoogleAnalyticEventConverter::adImpression(std::string_view adProvider, std::string_view, std::string_view,
                                                   Payload payload, std::int32_t importanceValue) {
    return addGAEvent(GAEvent("ad", join("impression. adProvider=", adProvider), importanceValue), std::move(payload));
}

Payload GoogleAnalyticEventConverter::adClick(std::string_view adProvider, std::string_view, std::string_view,
                                              Payload payload, std::int32_t importanceValue) {
    return addGAEvent(GAEvent("ad", join("click. adProvider=", adProvider), importanceValue), std::move(payload));
}

Payload GoogleAnalyticEventConverter::customEvent(std::string_view eventName, bool, Payload payload,
                                                  std::int32_t importanceValue) {
    // Called for its effect on the payload; the result is not needed. It comes first so that
    // convertCustom() receives the payload already prepared.
    objectOf(payload);
    const auto conversion = convertCustom(eventName, payload, PROVIDER_ID);
    // Without a conversion for this provider, the event is still tracked, under "custom" with its
    // own name as the action and no label or value.
    if (!conversion) return addGAEvent(GAEvent("custom", std::string(eventName), importanceValue), std::move(payload));
    const auto& params = conversion->eventParams();
    Text label;
    if (!params.empty()) label = params[0].valueAsString();
    // Parameters count by position: the first is the label, the second the value, and further ones
    // are ignored. With "level" and 7 the record has label "level" and value 7; with "level" alone
    // the value is NaN, written as null.
    const double value = params.size() >= 2 ? params[1].valueAsNumber() : std::numeric_limits<double>::quiet_NaN();
    return addGAEvent(
        GAEvent(conversion->eventCategory(), conversion->eventName(), importanceValue, std::move(label), value),
        std::move(payload));
}

// Records the item's name and the quantity it carries; the inventory transaction is left out.
Payload GoogleAnalyticEventConverter::inventoryUpdate(const std::optional<sdk::ItemInfo>& item,
                                                      const std::optional<sdk::InventoryTransactionInfo>&,
                                                      Payload payload, std::int32_t importanceValue) {
    const auto& updated = required(item, "item");
    return addGAEvent(
        GAEvent("inventory", join("update. Item=", updated.name), importanceValue, "quantity", updated.quantity),
        std::move(payload));
}

Payload GoogleAnalyticEventConverter::userGender(const sdk::Gender* gender, Payload payload,
                                                 std::int32_t importanceValue) {
    // The gender comes as a pointer, so it passes through required() before its text is read.
    const auto& text = required(gender, "gender").toString();
    return addGAEvent(GAEvent("userInfo", join("userGender=", text), importanceValue), std::move(payload));
}

// The number is turned into date text and placed in the action; it is not sent as the record's
// value.
Payload GoogleAnalyticEventConverter::userDateOfBirth(double dateOfBirth, Payload payload,
                                                      std::int32_t importanceValue) {
    return addGAEvent(GAEvent("userInfo", join("userDateOfBirth=", EventTexts::date(dateOfBirth)), importanceValue),
                      std::move(payload));
}

Payload GoogleAnalyticEventConverter::userLocation(std::string_view location, Payload payload,
                                                   std::int32_t importanceValue) {
    return addGAEvent(GAEvent("userInfo", join("location=", location), importanceValue), std::move(payload));
}

// Both coordinates are written into the action text, so different positions produce different
// actions. The third number is dropped.
Payload GoogleAnalyticEventConverter::userLocationByGPS(double latitude, double longitude, double, Payload payload,
                                                        std::int32_t importanceValue) {
    const std::string action =
        "locationByGPS. lat=" + EventTexts::number(latitude) + ", long=" + EventTexts::number(longitude);
    return addGAEvent(GAEvent("userInfo", action, importanceValue), std::move(payload));
}

// The exception is neither rethrown nor described; the message alone reaches the record.
Payload GoogleAnalyticEventConverter::error(std::string_view message, std::exception_ptr, Payload payload,
                                            std::int32_t importanceValue) {
    return addGAEvent(GAEvent("error", join("message=", message), importanceValue), std::move(payload));
}

Payload GoogleAnalyticEventConverter::awardEarned(std::string_view award, Payload payload,
                                                  std::int32_t importanceValue) {
    return addGAEvent(GAEvent("award", join("award=", award), importanceValue), std::move(payload));
}

// Category and action are the same fixed text, so these events differ only in importance.
Payload GoogleAnalyticEventConverter::activity(Payload payload, std::int32_t importanceValue) {
    return addGAEvent(GAEvent("activity", "activity", importanceValue), std::move(payload));
}

}  // namespace services::analytics::ga
