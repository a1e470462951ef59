/*
 * Turns each analytics report into a TapjoyEvent and stores that record as JSON text in the
 * caller's payload. The report methods differ only in how they pick the record's name, category
 * and extra texts; addTjEvent then does the writing and logging for them. No state is kept between
 * calls, and the payload moves in by value and comes back as the result. Two reports can take
 * another path: a purchase that did not succeed yields no record, and a custom event may first be
 * mapped by convertCustom.
 */
#include "services/analytics/tapjoy/TapjoyEventConverter.hpp"

#include <string>
#include <utility>

#include "core/common/Logger.hpp"
#include "services/analytics/EventTexts.hpp"

namespace services::analytics::tapjoy {

namespace {

using core::common::Logger;
using Payload = IAnalyticEventConverter::Payload;
using Text = IAnalyticEventConverter::Text;

// The auto here deduces one function type, so it stops compiling if EventTexts::join is ever
// overloaded.
constexpr auto join = &EventTexts::join;

// Labels the number so that it stays readable among the record's plain texts: a quantity of 3
// gives "quantity=3".
std::string quantityText(std::int32_t quantity) {
    return "quantity=" + std::to_string(quantity);
}

}  // namespace

// Every record built here ends up in this step. Assigning to the key replaces an earlier record,
// so a payload carries one record at a time, while "isPurchase" is only ever set and never reset:
// a payload reused after a purchase keeps the flag.
Payload TapjoyEventConverter::addTjEvent(const TapjoyEvent& record, Payload payload) {
    // Called for its effect on the payload, which may be the default null, before the keyed writes
    // below.
    objectOf(payload);
    // The match is exact, so "purchaseVirtual" does not set the flag, while a custom event
    // converted to the category "purchase" does.
    if (record.category() == "purchase") payload["isPurchase"] = true;
    const std::string text = record.toJsonText();
    // The record is stored as a single string, not as a nested object, so a reader of this key has
    // to parse it. The log line below shows the same text.
    payload[KEY] = text;
    Logger::log("--- TapjoyConverter.  Tapjoy event payload string=" + text);
    return payload;
}

Payload TapjoyEventConverter::userIdentity(std::string_view identity, std::string_view identityProvider,
                                           Payload payload, std::int32_t importanceValue) {
    return addTjEvent(
        TapjoyEvent("userIdenty", "identy", importanceValue, std::string(identity), std::string(identityProvider)),
        std::move(payload));
}

Payload TapjoyEventConverter::beginSession(Payload payload, std::int32_t importanceValue) {
    return addTjEvent(TapjoyEvent("beginSession", "session", importanceValue), std::move(payload));
}

Payload TapjoyEventConverter::endSession(Payload payload, std::int32_t importanceValue) {
    return addTjEvent(TapjoyEvent("endSession", "session", importanceValue), std::move(payload));
}

// The record takes the level and the replay flag as text; the unnamed arguments, the play id and
// both game modes, are dropped.
Payload TapjoyEventConverter::beginGamePlay(std::string_view, std::string_view level, bool isReplay, const Text&,
                                            const Text&, Payload payload, std::int32_t importanceValue) {
    return addTjEvent(
        TapjoyEvent("beginGameplay", "gameplay", importanceValue, std::string(level), EventTexts::truth(isReplay)),
        std::move(payload));
}

// The score travels as text here, whereas endGamePlay drops its score and reports the end state.
Payload TapjoyEventConverter::pauseGamePlay(std::string_view, std::string_view level, double score, Payload payload,
                                            std::int32_t importanceValue) {
    return addTjEvent(
        TapjoyEvent("pauseGameplay", "gameplay", importanceValue, std::string(level), EventTexts::number(score)),
        std::move(payload));
}

// The game mode is passed on as the optional text it is, so a report without a mode still produces
// a record.
Payload TapjoyEventConverter::resumeGamePlay(std::string_view, std::string_view level, const Text& gameMode,
                                             const Text&, Payload payload, std::int32_t importanceValue) {
    return addTjEvent(TapjoyEvent("resumeGameplay", "gameplay", importanceValue, std::string(level), gameMode),
                      std::move(payload));
}

Payload TapjoyEventConverter::endGamePlay(std::string_view, std::string_view level, double,
                                          const sdk::EndState* endState, Payload payload,
                                          std::int32_t importanceValue) {
    // The end state goes through required before its text is read, because it arrives as a
    // pointer.
    const auto& state = required(endState, "endState").toString();
    return addTjEvent(TapjoyEvent("endGameplay", "gameplay", importanceValue, std::string(level), state),
                      std::move(payload));
}

// Only the page name reaches the record, as part of its name; the other page view text and the
// step number are ignored.
Payload TapjoyEventConverter::pageView(std::string_view pageName, const Text&, std::int32_t, Payload payload,
                                       std::int32_t importanceValue) {
    return addTjEvent(TapjoyEvent(join("pageView ", pageName), "pageView", importanceValue), std::move(payload));
}

Payload TapjoyEventConverter::purchase(const std::optional<sdk::TransactionInfo>& transaction,
                                       const std::optional<sdk::ItemInfo>& purchaseItem,
                                       const std::optional<sdk::PriceInfo>& priceInfo, const Text&, Payload payload,
                                       std::int32_t importanceValue) {
    // This test comes before the required calls, so a failed purchase is not asked for its item or
    // price. The payload goes back untouched: no "tjEvent", no "isPurchase", and still null if it
    // came in null.
    if (!succeeded(transaction)) {
        Logger::log("--- Tapjoy converter. Purchase was failed");
        return payload;
    }
    const auto& item = required(purchaseItem, "purchaseItem");
    const auto& price = required(priceInfo, "priceInfo");
    // Formatted once, so the log line and the record show the same price text.
    const std::string priceText = EventTexts::number(price.price);
    Logger::log("--- Tapjoy converter. Purchase. Price=" + priceText +
                ", currency=" + EventTexts::orNull(price.currencyCode));
    // The category "purchase" is what makes addTjEvent set the flag, so changing this word would
    // also lose "isPurchase".
    return addTjEvent(
        TapjoyEvent(item.name, "purchase", importanceValue, priceText, price.currencyCode, quantityText(item.quantity)),
        std::move(payload));
}

Payload TapjoyEventConverter::purchaseVirtual(const std::optional<sdk::TransactionInfo>&,
                                              const std::optional<sdk::ItemInfo>& purchaseItem,
                                              const std::optional<sdk::ItemInfo>&, const Text&, Payload payload,
                                              std::int32_t importanceValue) {
    // Neither the transaction nor the payment item is looked at, so unlike purchase this writes a
    // record whatever the transaction's outcome.
    const auto& item = required(purchaseItem, "purchaseItem");
    return addTjEvent(TapjoyEvent(item.name, "purchaseVirtual", importanceValue, quantityText(item.quantity)),
                      std::move(payload));
}

Payload TapjoyEventConverter::adImpression(std::string_view adProvider, std::string_view adDimensions,
                                           std::string_view ad, Payload payload, std::int32_t importanceValue) {
    return addTjEvent(TapjoyEvent(join("impression. adProvider=", adProvider), "ad", importanceValue,
                                  std::string(adDimensions), std::string(ad)),
                      std::move(payload));
}

// Differs from adImpression only in the name's prefix; both share the category "ad", so the name
// is what tells a click from an impression.
Payload TapjoyEventConverter::adClick(std::string_view adProvider, std::string_view adDimensions, std::string_view ad,
                                      Payload payload, std::int32_t importanceValue) {
    return addTjEvent(TapjoyEvent(join("click. adProvider=", adProvider), "ad", importanceValue,
                                  std::string(adDimensions), std::string(ad)),
                      std::move(payload));
}

Payload TapjoyEventConverter::customEvent(std::string_view eventName, bool, Payload payload,
                                          std::int32_t importanceValue) {
    // Done here as well as in addTjEvent, because convertCustom is handed the payload before
    // addTjEvent sees it.
    objectOf(payload);
    const auto conversion = convertCustom(eventName, payload, PROVIDER_ID);
    // With no conversion for this provider, the event is still reported, under its own name and
    // the category "custom".
    if (!conversion)
        return addTjEvent(TapjoyEvent(std::string(eventName), "custom", importanceValue), std::move(payload));
    const auto& params = conversion->eventParams();
    // Both start empty and are filled only if the conversion has that many parameters: with one,
    // param2 stays empty; with three, the third is dropped.
    Text param1, param2;
    if (!params.empty()) param1 = params[0].valueAsString();
    if (params.size() >= 2) param2 = params[1].valueAsString();
    return addTjEvent(TapjoyEvent(conversion->eventName(), conversion->eventCategory(), importanceValue,
                                  std::move(param1), std::move(param2)),
                      std::move(payload));
}

Payload TapjoyEventConverter::inventoryUpdate(const std::optional<sdk::ItemInfo>& item,
                                              const std::optional<sdk::InventoryTransactionInfo>&, Payload payload,
                                              std::int32_t importanceValue) {
    const auto& updated = required(item, "item");
    // Reports the item's quantity as given in the item, along with its key; the inventory
    // transaction is ignored.
    return addTjEvent(TapjoyEvent(join("update. Item=", updated.name), "inventory", importanceValue,
                                  quantityText(updated.quantity), updated.key),
                      std::move(payload));
}

Payload TapjoyEventConverter::userGender(const sdk::Gender* gender, Payload payload, std::int32_t importanceValue) {
    const auto& text = required(gender, "gender").toString();
    // The gender text is used twice, inside the name and again alone as a parameter, so it can be
    // read without splitting the name.
    return addTjEvent(TapjoyEvent(join("userGender=", text), "userInfo", importanceValue, text), std::move(payload));
}

Payload TapjoyEventConverter::userDateOfBirth(double dateOfBirth, Payload payload, std::int32_t importanceValue) {
    // The name and the parameter use different formatters, date and fullDate, so the two texts are
    // not interchangeable.
    return addTjEvent(TapjoyEvent(join("userDateOfBirth=", EventTexts::date(dateOfBirth)), "userInfo", importanceValue,
                                  EventTexts::fullDate(dateOfBirth)),
                      std::move(payload));
}

Payload TapjoyEventConverter::userLocation(std::string_view location, Payload payload, std::int32_t importanceValue) {
    return addTjEvent(TapjoyEvent(join("location=", location), "userInfo", importanceValue, std::string(location)),
                      std::move(payload));
}

// Latitude comes first and longitude second in the record; the accuracy is dropped.
Payload TapjoyEventConverter::userLocationByGPS(double latitude, double longitude, double, Payload payload,
                                                std::int32_t importanceValue) {
    return addTjEvent(TapjoyEvent("locationByGPS", "userInfo", importanceValue, EventTexts::number(latitude),
                                  EventTexts::number(longitude)),
                      std::move(payload));
}

// Only the message is reported; the exception pointer is neither rethrown nor inspected.
Payload TapjoyEventConverter::error(std::string_view message, std::exception_ptr, Payload payload,
                                    std::int32_t importanceValue) {
    return addTjEvent(TapjoyEvent(join("message=", message), "error", importanceValue), std::move(payload));
}

Payload TapjoyEventConverter::awardEarned(std::string_view award, Payload payload, std::int32_t importanceValue) {
    return addTjEvent(TapjoyEvent(join("award=", award), "award", importanceValue), std::move(payload));
}

Payload TapjoyEventConverter::activity(Payload payload, std::int32_t importanceValue) {
    return addTjEvent(TapjoyEvent("activity", "activity", importanceValue), std::move(payload));
}

}  // namespace services::analytics::tapjoy
