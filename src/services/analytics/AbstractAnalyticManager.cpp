/*
 * Turns the game's analytics calls into reports for the SDK's tracker. Most report methods take
 * the same path: convert copies the payload, adds the common parameters and passes it through the
 * converters one after another, then report gives the result to the tracker and watches the
 * returned action for a refusal. ping skips the converters, while activity and increaseCounter go
 * straight to the tracker without a payload. initialize decides which converters exist, so it has
 * to run before any provider's data can appear in a payload. The importance value goes to the
 * converters at most, never to the tracker.
 */
#include "services/analytics/AbstractAnalyticManager.hpp"

#include <stdexcept>
#include <string_view>
#include <utility>

#include "core/common/Logger.hpp"
#include "core/common/util/Utf16.hpp"
#include "platform/events/Event.hpp"
#include "services/analytics/ga/GoogleAnalyticEventConverter.hpp"
#include "services/analytics/gamobile/GAMEventConverter.hpp"
#include "services/analytics/sdk/AsyncStatus.hpp"
#include "services/analytics/sdk/EndState.hpp"
#include "services/analytics/sdk/Events.hpp"
#include "services/analytics/sdk/TrackingManager.hpp"
#include "services/analytics/tapjoy/TapjoyEventConverter.hpp"

namespace services::analytics {

namespace {

using core::common::Logger;

// endGamePlay keeps the address of the result, so each branch has to return an object that
// outlives the call, not a temporary.
const sdk::EndState& sdkEndState(EndState endState) {
    switch (endState) {
        case EndState::Quit:
            return sdk::EndState::Quit();
        case EndState::Succeeded:
            return sdk::EndState::Succeeded();
        case EndState::Failed:
            return sdk::EndState::Failed();
        case EndState::Replay:
            return sdk::EndState::Replay();
        // Undefined shares the last return with any number outside the enumerators, so a bad cast
        // also ends as Undefined instead of running off the end of the function.
        case EndState::Undefined:
            break;
    }
    return sdk::EndState::Undefined();
}

// Gives compact one-line text for the log. The replace handler writes U+FFFD where a string holds
// invalid UTF-8; the default handler would throw from dump, and a mere log line would then stop
// the report.
std::string jsonText(const nlohmann::ordered_json& value) {
    return value.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
}

// Empty text counts as blank too, because the search finds nothing in it. The set holds ASCII
// whitespace only.
bool isBlank(std::string_view text) {
    return text.find_first_not_of(" \t\n\v\f\r") == std::string_view::npos;
}

// The key a validation message is about: named in it, or the first caller key that breaks the key rules.
std::string offendingKey(const std::string& message, const std::vector<std::string>& keys, std::int32_t maxKeyLength) {
    // Both texts have to match the wording of the validation messages. If that wording changes,
    // nothing fails, but the key drops out of the log line.
    constexpr std::string_view kValueFor = "Value for ";
    constexpr std::string_view kMust = " must be";
    // Searching backwards from position 0 can only match at the start, so this is a prefix test.
    if (message.rfind(kValueFor, 0) == 0) {
        // The last " must be" ends the key, so a key that contains those words itself stays whole.
        // For "Value for level must be a string" the prefix is 10 long and end is 15, which gives
        // the 5 characters of "level".
        const auto end = message.rfind(kMust);
        // In "Value for must be" the two texts share a space, so end is 9. Without the second
        // test, 9 - 10 would wrap round to a huge unsigned length.
        if (end != std::string::npos && end >= kValueFor.size())
            return message.substr(kValueFor.size(), end - kValueFor.size());
    }
    // This kind of message does not name its key, so the rules are applied again to the keys that
    // were sent, and the first one to break them is taken.
    if (message.rfind("Key must", 0) == 0) {
        for (const auto& key : keys) {
            // The length is counted in UTF-16 units, not bytes: "é" takes two bytes in UTF-8 but
            // counts as one.
            if (isBlank(key) || core::common::util::Utf16::length(key) > static_cast<std::size_t>(maxKeyLength))
                return key;
        }
    }
    // An empty result means that no key was identified; the caller then leaves the key out of its
    // log line.
    return {};
}

// Collects the top-level keys in insertion order, which ordered_json preserves; keys of nested
// objects are not included.
std::vector<std::string> keysOf(const nlohmann::ordered_json& payload) {
    std::vector<std::string> keys;
    // For an array, items() would yield the indexes as keys, so anything but an object gives an
    // empty list.
    if (!payload.is_object()) return keys;
    keys.reserve(payload.size());
    for (const auto& [key, value] : payload.items()) {
        (void)value;
        keys.push_back(key);
    }
    return keys;
}

}  // namespace

void AbstractAnalyticManager::initialize(std::shared_ptr<const AnalyticConfiguration> configuration) {
    configuration_ = std::move(configuration);
    // Clearing comes before the null test, so initialize with a null configuration leaves no
    // converters from an earlier call.
    converters_.clear();
    if (!configuration_) return;
    // The order of these three lines is the order in which convert runs them, and a later
    // converter sees what an earlier one added.
    if (configuration_->useGoogleAnalytic) converters_.push_back(std::make_shared<ga::GoogleAnalyticEventConverter>());
    if (configuration_->useTapjoy) converters_.push_back(std::make_shared<tapjoy::TapjoyEventConverter>());
    if (configuration_->useGoogleAnalyticMobile) converters_.push_back(std::make_shared<gamobile::GAMEventConverter>());
    // The new converters know nothing of a custom converter set earlier, so it is handed on here.
    // Together with setCustomEventConverter this lets the two calls come in either order.
    for (const auto& converter : converters_) converter->setCustomEventConverter(customEventConverter_);
}

void AbstractAnalyticManager::setCustomEventConverter(std::shared_ptr<ICustomEventConverter> converter) {
    customEventConverter_ = std::move(converter);
    // Reaches the converters already built; the member kept above serves those that a later
    // initialize builds. A null pointer is passed on as well.
    for (const auto& each : converters_) each->setCustomEventConverter(customEventConverter_);
}

// Replaces the whole set and does not merge it with the previous one. Null is accepted, and
// withCommonParams then puts an empty list in its place.
void AbstractAnalyticManager::commonParams(CommonParams params) {
    commonParams_ = std::move(params);
}

// Asked for again on each report and not stored. In the methods that use convert this happens
// after the converters have run, so they have done their work even if the tracker is then
// unavailable.
sdk::TrackingManager& AbstractAnalyticManager::tracker() {
    return sdk::Events::track();
}

// The caller's payload is never changed. With payload {"a":1,"b":2} and a common parameter a=9 the
// result is {"a":9,"b":2}: the common value wins, and the key keeps its place.
IAnalyticManager::Payload AbstractAnalyticManager::withCommonParams(const Payload& payload) {
    if (!commonParams_) commonParams_ = std::make_shared<std::vector<KeyValuePair>>();
    // Null becomes an object so that a report without parameters still carries {} and not null.
    Payload copy = payload.is_null() ? Payload::object() : payload;
    // If a key occurs twice in the list, the later pair wins. On a payload that is neither null
    // nor an object, such as an array, indexing by key throws.
    for (const auto& pair : *commonParams_) copy[pair.key()] = pair.value();
    return copy;
}

// call is invoked once per converter, so it may move its payload argument but must not move
// anything it captured. An exception from it leaves before report is reached, and nothing is sent.
template <class Call>
IAnalyticManager::Payload AbstractAnalyticManager::convert(const Payload& payload, Call call) {
    Payload current = withCommonParams(payload);
    // Each result replaces the input for the next converter. With an empty list the payload leaves
    // with just the common parameters added.
    for (const auto& converter : converters_) current = call(*converter, std::move(current));
    return current;
}

// track runs once, before this method returns, which is why the callers' lambdas may capture their
// arguments by reference. The listener runs later and therefore owns copies of all it needs.
template <class Track>
IAnalyticManager::Action AbstractAnalyticManager::report(Payload payload, std::string eventName, Track track) {
    // Must come before the next line, which moves the payload away. The list covers the caller's
    // keys, the common ones and those the converters added.
    auto keys = keysOf(payload);
    Action action = track(std::move(payload));
    // An action that is missing or no longer in progress is returned as it is, without a listener.
    // Statuses are compared by address, as each stands for one shared object.
    if (!action || &action->status() != &sdk::AsyncStatus::Started()) return action;
    // The limit is read now and copied into the listener, so a later initialize does not affect
    // reports under way. It only helps to find the key for the log line.
    const std::int32_t maxKeyLength = configuration_ && configuration_->taInfo
                                          ? configuration_->taInfo->settings().maxPayloadKeyLength
                                          : Settings::Default().maxPayloadKeyLength;
    // The listener lives in the action and only the action calls it, so the pointer is alive whenever it runs.
    sdk::IAsyncAction* raw = action.get();
    // Capturing the owning pointer instead of raw would make the action hold itself through its
    // own listener and never be released.
    action->addEventListener(sdk::IAsyncAction::COMPLETE, [raw, name = std::move(eventName), keys = std::move(keys),
                                                           maxKeyLength](platform::events::Event&) {
        // COMPLETE also arrives for a successful report, so the status is checked first. The null
        // test is needed because rethrowing a null exception pointer is undefined behaviour.
        if (&raw->status() != &sdk::AsyncStatus::Exception() || !raw->exception()) return;
        // Rethrowing is the way to get at the concrete type behind an exception_ptr. Both handlers
        // together let nothing escape into the event dispatch.
        try {
            std::rethrow_exception(raw->exception());
        } catch (const std::invalid_argument& refused) {
            const std::string key = offendingKey(refused.what(), keys, maxKeyLength);
            // Gives for example "Analytics: event EndSession refused, key level: " followed by the
            // message.
            Logger::log("Analytics: event " + name + " refused" + (key.empty() ? "" : ", key " + key) + ": " +
                        refused.what());
        } catch (...) {  // other failures stay the action's own
        }
    });
    return action;
}

IAnalyticManager::Action AbstractAnalyticManager::userIdentity(std::string_view identity,
                                                               std::string_view identityProvider,
                                                               const Payload& payload, std::int32_t importanceValue) {
    // The name final is an ordinary variable here; the word is special only in class and virtual
    // function declarations.
    auto final = convert(payload, [&](IAnalyticEventConverter& c, Payload p) {
        return c.userIdentity(identity, identityProvider, std::move(p), importanceValue);
    });
    return report(std::move(final), "UserIdentity", [&](Payload p) {
        // The views may point at text that ends with the caller's statement, so the tracker gets
        // strings of its own. The other methods do the same.
        return tracker().userIdentity(sdk::UserIdentity{std::string(identity), std::string(identityProvider)},
                                      std::move(p));
    });
}

IAnalyticManager::Action AbstractAnalyticManager::beginSession(const Payload& payload, std::int32_t importanceValue) {
    auto final = convert(
        payload, [&](IAnalyticEventConverter& c, Payload p) { return c.beginSession(std::move(p), importanceValue); });
    // Logs what the tracker will receive, after the converters. It has to stand before the next
    // statement, which moves the payload out.
    Logger::log("--- AnalyticManager. BeginSession. payload=" + jsonText(final));
    return report(std::move(final), "BeginSession", [&](Payload p) { return tracker().beginSession(std::move(p)); });
}

IAnalyticManager::Action AbstractAnalyticManager::endSession(const Payload& payload, std::int32_t importanceValue) {
    auto final = convert(
        payload, [&](IAnalyticEventConverter& c, Payload p) { return c.endSession(std::move(p), importanceValue); });
    return report(std::move(final), "EndSession", [&](Payload p) { return tracker().endSession(std::move(p)); });
}

IAnalyticManager::Action AbstractAnalyticManager::beginGamePlay(std::string_view gamePlayId, std::string_view level,
                                                                bool isReplay, const Text& gameMode,
                                                                const Text& gameSubMode, const Payload& payload,
                                                                std::int32_t importanceValue) {
    auto final = convert(payload, [&](IAnalyticEventConverter& c, Payload p) {
        // The game modes are optional and pass through untouched, so an absent mode stays distinct
        // from an empty one.
        return c.beginGamePlay(gamePlayId, level, isReplay, gameMode, gameSubMode, std::move(p), importanceValue);
    });
    return report(std::move(final), "BeginGamePlay", [&](Payload p) {
        return tracker().beginGamePlay(std::string(gamePlayId), std::string(level), isReplay, gameMode, gameSubMode,
                                       std::move(p));
    });
}

IAnalyticManager::Action AbstractAnalyticManager::pauseGamePlay(std::string_view gamePlayId, std::string_view level,
                                                                double score, const Payload& payload,
                                                                std::int32_t importanceValue) {
    auto final = convert(payload, [&](IAnalyticEventConverter& c, Payload p) {
        return c.pauseGamePlay(gamePlayId, level, score, std::move(p), importanceValue);
    });
    return report(std::move(final), "PauseGamePlay", [&](Payload p) {
        return tracker().pauseGamePlay(std::string(gamePlayId), std::string(level), score, std::move(p));
    });
}

IAnalyticManager::Action AbstractAnalyticManager::resumeGamePlay(std::string_view gamePlayId, std::string_view level,
                                                                 const Text& gameMode, const Text& gameSubMode,
                                                                 const Payload& payload, std::int32_t importanceValue) {
    auto final = convert(payload, [&](IAnalyticEventConverter& c, Payload p) {
        return c.resumeGamePlay(gamePlayId, level, gameMode, gameSubMode, std::move(p), importanceValue);
    });
    return report(std::move(final), "ResumeGamePlay", [&](Payload p) {
        return tracker().resumeGamePlay(std::string(gamePlayId), std::string(level), gameMode, gameSubMode,
                                        std::move(p));
    });
}

IAnalyticManager::Action AbstractAnalyticManager::endGamePlay(std::string_view gamePlayId, std::string_view level,
                                                              double score, EndState endState, const Payload& payload,
                                                              std::int32_t importanceValue) {
    // The state is mapped once, so the converters and the tracker see the same SDK object.
    const sdk::EndState* state = &sdkEndState(endState);
    auto final = convert(payload, [&](IAnalyticEventConverter& c, Payload p) {
        return c.endGamePlay(gamePlayId, level, score, state, std::move(p), importanceValue);
    });
    return report(std::move(final), "EndGamePlay", [&](Payload p) {
        return tracker().endGamePlay(std::string(gamePlayId), std::string(level), score, state, std::move(p));
    });
}

IAnalyticManager::Action AbstractAnalyticManager::pageView(std::string_view pageName, const Text& gaPageView,
                                                           std::int32_t stepNumber, const Payload& payload,
                                                           std::int32_t importanceValue) {
    // Written before the conversion, so the page shows in the log even when a converter throws.
    Logger::log("Analytics: pageView " + std::string(pageName));
    auto final = convert(payload, [&](IAnalyticEventConverter& c, Payload p) {
        // gaPageView ends here: the converters get it, the tracker does not.
        return c.pageView(pageName, gaPageView, stepNumber, std::move(p), importanceValue);
    });
    // The page name is part of the label, so a refusal of page "Shop" is logged as "PageView
    // Shop".
    return report(std::move(final), "PageView " + std::string(pageName),
                  [&](Payload p) { return tracker().pageView(std::string(pageName), stepNumber, std::move(p)); });
}

IAnalyticManager::Action AbstractAnalyticManager::purchase(const std::optional<sdk::TransactionInfo>& transaction,
                                                           const std::optional<sdk::ItemInfo>& purchaseItem,
                                                           const std::optional<sdk::PriceInfo>& priceInfo,
                                                           const Text& location, const Payload& payload,
                                                           std::int32_t importanceValue) {
    auto final = convert(payload, [&](IAnalyticEventConverter& c, Payload p) {
        return c.purchase(transaction, purchaseItem, priceInfo, location, std::move(p), importanceValue);
    });
    return report(std::move(final), "Purchase", [&](Payload p) {
        // The optional parts are handed on as they came, absent ones included; nothing is checked
        // or filled in here.
        return tracker().purchase(transaction, purchaseItem, priceInfo, location, std::move(p));
    });
}

// Differs from purchase in that the payment is itself an item and not a price.
IAnalyticManager::Action AbstractAnalyticManager::purchaseVirtual(
    const std::optional<sdk::TransactionInfo>& transaction, const std::optional<sdk::ItemInfo>& purchaseItem,
    const std::optional<sdk::ItemInfo>& paymentItem, const Text& location, const Payload& payload,
    std::int32_t importanceValue) {
    auto final = convert(payload, [&](IAnalyticEventConverter& c, Payload p) {
        return c.purchaseVirtual(transaction, purchaseItem, paymentItem, location, std::move(p), importanceValue);
    });
    return report(std::move(final), "PurchaseVirtual", [&](Payload p) {
        return tracker().purchaseVirtual(transaction, purchaseItem, paymentItem, location, std::move(p));
    });
}

IAnalyticManager::Action AbstractAnalyticManager::adImpression(std::string_view adProvider,
                                                               std::string_view adDimensions, std::string_view ad,
                                                               const Payload& payload, std::int32_t importanceValue) {
    auto final = convert(payload, [&](IAnalyticEventConverter& c, Payload p) {
        return c.adImpression(adProvider, adDimensions, ad, std::move(p), importanceValue);
    });
    return report(std::move(final), "AdImpression", [&](Payload p) {
        return tracker().adImpression(std::string(adProvider), std::string(adDimensions), std::string(ad),
                                      std::move(p));
    });
}

IAnalyticManager::Action AbstractAnalyticManager::adClick(std::string_view adProvider, std::string_view adDimensions,
                                                          std::string_view ad, const Payload& payload,
                                                          std::int32_t importanceValue) {
    auto final = convert(payload, [&](IAnalyticEventConverter& c, Payload p) {
        return c.adClick(adProvider, adDimensions, ad, std::move(p), importanceValue);
    });
    return report(std::move(final), "AdClick", [&](Payload p) {
        return tracker().adClick(std::string(adProvider), std::string(adDimensions), std::string(ad), std::move(p));
    });
}

IAnalyticManager::Action AbstractAnalyticManager::customEvent(std::string_view eventName, bool important,
                                                              const Payload& payload, std::int32_t importanceValue) {
    // Two log lines frame the conversion: this one is written even if a converter throws, the
    // second shows the finished payload.
    Logger::log("Analytics: customEvent " + std::string(eventName));
    auto final = convert(payload, [&](IAnalyticEventConverter& c, Payload p) {
        return c.customEvent(eventName, important, std::move(p), importanceValue);
    });
    Logger::log("--- AnalyticManager. customEvent. payload=" + jsonText(final));
    // The event's own name serves as the label, so a refusal can be traced to the custom event
    // that caused it.
    return report(std::move(final), std::string(eventName),
                  [&](Payload p) { return tracker().customEvent(std::string(eventName), important, std::move(p)); });
}

IAnalyticManager::Action AbstractAnalyticManager::inventoryUpdate(
    const std::optional<sdk::ItemInfo>& item, const std::optional<sdk::InventoryTransactionInfo>& transaction,
    const Payload& payload, std::int32_t importanceValue) {
    auto final = convert(payload, [&](IAnalyticEventConverter& c, Payload p) {
        return c.inventoryUpdate(item, transaction, std::move(p), importanceValue);
    });
    return report(std::move(final), "InventoryUpdate",
                  [&](Payload p) { return tracker().inventoryUpdate(item, transaction, std::move(p)); });
}

// The gender is a plain pointer that is passed along without being read, so null gets through to
// the converters and the tracker.
IAnalyticManager::Action AbstractAnalyticManager::userGender(const sdk::Gender* gender, const Payload& payload,
                                                             std::int32_t importanceValue) {
    auto final = convert(payload, [&](IAnalyticEventConverter& c, Payload p) {
        return c.userGender(gender, std::move(p), importanceValue);
    });
    return report(std::move(final), "UserGender",
                  [&](Payload p) { return tracker().userGender(gender, std::move(p)); });
}

IAnalyticManager::Action AbstractAnalyticManager::userDateOfBirth(double dateOfBirth, const Payload& payload,
                                                                  std::int32_t importanceValue) {
    auto final = convert(payload, [&](IAnalyticEventConverter& c, Payload p) {
        // The number goes to both sides unchanged, with no conversion of unit or time zone.
        return c.userDateOfBirth(dateOfBirth, std::move(p), importanceValue);
    });
    return report(std::move(final), "UserDateOfBirth",
                  [&](Payload p) { return tracker().userDateOfBirth(dateOfBirth, std::move(p)); });
}

IAnalyticManager::Action AbstractAnalyticManager::userLocation(std::string_view location, const Payload& payload,
                                                               std::int32_t importanceValue) {
    auto final = convert(payload, [&](IAnalyticEventConverter& c, Payload p) {
        return c.userLocation(location, std::move(p), importanceValue);
    });
    return report(std::move(final), "UserLocation",
                  [&](Payload p) { return tracker().userLocation(std::string(location), std::move(p)); });
}

IAnalyticManager::Action AbstractAnalyticManager::userLocationByGPS(double latitude, double longitude, double accuracy,
                                                                    const Payload& payload,
                                                                    std::int32_t importanceValue) {
    auto final = convert(payload, [&](IAnalyticEventConverter& c, Payload p) {
        return c.userLocationByGPS(latitude, longitude, accuracy, std::move(p), importanceValue);
    });
    return report(std::move(final), "UserLocationByGPS",
                  [&](Payload p) { return tracker().userLocationByGPS(latitude, longitude, accuracy, std::move(p)); });
}

// Adds the common parameters but bypasses convert, so no provider's data is attached. A refusal is
// still logged, because report is used.
IAnalyticManager::Action AbstractAnalyticManager::ping(const Payload& payload, std::int32_t /*importanceValue*/) {
    return report(withCommonParams(payload), "Ping", [&](Payload p) { return tracker().ping(std::move(p)); });
}

IAnalyticManager::Action AbstractAnalyticManager::error(std::string_view message, std::exception_ptr exception,
                                                        const Payload& payload, std::int32_t importanceValue) {
    auto final = convert(payload, [&](IAnalyticEventConverter& c, Payload p) {
        // The exception pointer is copied and not moved, since several converters and then the
        // tracker each need it.
        return c.error(message, exception, std::move(p), importanceValue);
    });
    return report(std::move(final), "Error",
                  [&](Payload p) { return tracker().error(std::string(message), exception, std::move(p)); });
}

IAnalyticManager::Action AbstractAnalyticManager::awardEarned(std::string_view award, const Payload& payload,
                                                              std::int32_t importanceValue) {
    auto final = convert(payload, [&](IAnalyticEventConverter& c, Payload p) {
        return c.awardEarned(award, std::move(p), importanceValue);
    });
    return report(std::move(final), "AwardEarned",
                  [&](Payload p) { return tracker().awardEarned(std::string(award), std::move(p)); });
}

// Nothing comes back to wait for: the result is always null, so callers must test it before use.
IAnalyticManager::Action AbstractAnalyticManager::activity(std::int32_t /*importanceValue*/) {
    tracker().activity();
    return nullptr;
}

// Calls the tracker directly, so common parameters and converters play no part, and a refusal is
// not logged here.
IAnalyticManager::Action AbstractAnalyticManager::increaseCounter(std::string_view name, std::int32_t value,
                                                                  const Text& gamePlayId) {
    // The tracker takes the game play id first, ahead of the name, unlike this method's own
    // parameter list.
    return tracker().increaseCounter(gamePlayId, std::string(name), value);
}

}  // namespace services::analytics
