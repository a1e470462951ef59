/*
 * Turns tracking calls into event messages and puts them in an important or an other queue, from
 * which a worker sends them. A tracking call wraps its work in run(), which passes it to the
 * dispatcher; the work builds a message with the shared keys, adds its own keys and enqueues it.
 * The environment holds the state that links events: session, event and step numbers, and the game
 * play contexts with their counters. flushEvents() drives delivery separately, one step per call,
 * over a combined view of both queues.
 */
#include "services/analytics/sdk/TrackingManager.hpp"

#include <algorithm>
#include <cctype>
#include <stdexcept>
#include <utility>

#include "core/common/Logger.hpp"
#include "core/common/util/Utf16.hpp"
#include "platform/runtime/Runtime.hpp"
#include "platform/runtime/UniqueIds.hpp"
#include "platform/time/Clock.hpp"
#include "services/analytics/sdk/AnalyticsException.hpp"
#include "services/analytics/sdk/DateUtils.hpp"
#include "services/analytics/sdk/EventCorruptedException.hpp"
#include "services/analytics/sdk/IEventSender.hpp"
#include "services/analytics/sdk/MixedQueue.hpp"
#include "services/analytics/sdk/QueueWorker.hpp"

namespace services::analytics::sdk {

namespace {

using Json = nlohmann::ordered_json;

// True for an absent, empty or whitespace-only text. The character is taken as unsigned because
// std::isspace is undefined for negative values, which bytes of UTF-8 text can be.
bool isBlank(const std::optional<std::string>& text) {
    return !text || std::all_of(text->begin(), text->end(), [](unsigned char c) { return std::isspace(c) != 0; });
}

// Keeps the key in the payload with a JSON null when the text is absent; an empty text stays an
// empty string.
Json textOrNull(const std::optional<std::string>& text) {
    return text ? Json(*text) : Json(nullptr);
}

// Returns a reference into the argument, so the optional must outlive its use. The callers pass
// values captured by the running work. The exception is raised inside that work, so where it
// surfaces depends on the dispatcher.
template <class T>
const T& required(const std::optional<T>& value, const char* what) {
    if (!value) {
        throw AnalyticsException(std::string(what) + " must be specified.");
    }
    return *value;
}

// The same check for enumeration values passed by pointer, where null means not given.
template <class T>
const T& required(const T* value, const char* what) {
    if (value == nullptr) {
        throw AnalyticsException(std::string(what) + " must be specified.");
    }
    return *value;
}

// The prefix lets one payload hold two items: "Item" gives ItemKey and "PaymentItem" gives
// PaymentItemKey.
void putItem(Json& payload, const ItemInfo& item, const std::string& prefix) {
    payload[prefix + "Key"] = item.key;
    payload[prefix + "Name"] = item.name;
    payload[prefix + "Type"] = item.type;
    payload[prefix + "Quantity"] = item.quantity;
}

void putTransaction(Json& payload, const TransactionInfo& transaction) {
    payload["TransactionId"] = transaction.id;
    payload["TransactionProvider"] = transaction.provider;
    // A transaction can be present and still lack its result, so this is checked apart from the
    // transaction itself.
    payload["TransactionResult"] = required(transaction.result, "Transaction result").toString();
}

void putViral(Json& payload, const ViralType* type, const std::string& viralItem,
              const std::optional<std::string>& requestId) {
    // The type is checked before anything is written; the request id has already been checked by
    // both callers.
    payload["ViralType"] = required(type, "Viral type").toString();
    payload["ViralItem"] = viralItem;
    payload["ViralRequestId"] = textOrNull(requestId);
}

// The pointer must not be null, since rethrowing a null one is undefined. Rethrowing is how the
// text is reached: what() for standard exceptions, an empty text for other thrown types.
std::string errorText(const std::exception_ptr& error) {
    try {
        std::rethrow_exception(error);
    } catch (const std::exception& e) {
        return e.what();
    } catch (...) {
        return {};
    }
}

// Limits the length in UTF-16 code units, not bytes: "é" takes two bytes in UTF-8 but counts as
// one unit, and an emoji outside the basic plane counts as two. A text within the limit is
// returned as it came, without converting it back.
std::string cutToUnits(const std::string& text, std::size_t units) {
    const std::u16string wide = core::common::util::Utf16::fromUtf8(text);
    if (wide.size() <= units) {
        return text;
    }
    return core::common::util::Utf16::toUtf8(std::u16string_view(wide).substr(0, units));
}

}  // namespace

// Maps an operation to its event name, its own payload keys and its queue. Sending reads the name
// and the queue from here; the keys are written by the operations themselves, so a changed key has
// to be changed in both places.
const std::vector<TrackingManager::CatalogueEntry>& TrackingManager::catalogue() {
    using Q = Queue;
    // An empty event name means that the caller supplies it (customEvent) or that the operation
    // queues no message (increaseCounter, activity).
    static const std::vector<CatalogueEntry> table = {
        {"beginSession", "BeginSession", {}, Q::Important},
        {"endSession", "EndSession", {}, Q::Important},
        {"beginGamePlay", "BeginGamePlay", {"Level", "IsReplay"}, Q::Important},
        {"pauseGamePlay", "PauseGamePlay", {"Level", "Score"}, Q::Important},
        {"resumeGamePlay", "ResumeGamePlay", {"Level"}, Q::Important},
        {"endGamePlay", "EndGamePlay", {"Level", "Score", "EndState"}, Q::Important},
        {"increaseCounter", "", {}, Q::None},
        {"purchase",
         "Purchase",
         {"TransactionId", "TransactionProvider", "TransactionResult", "ItemKey", "ItemName", "ItemType",
          "ItemQuantity", "Price", "Amount", "TaxAmount", "CurrencyCode", "Location"},
         Q::Important},
        {"purchaseVirtual",
         "PurchaseVirtual",
         {"TransactionId", "TransactionProvider", "TransactionResult", "ItemKey", "ItemName", "ItemType",
          "ItemQuantity", "PaymentItemKey", "PaymentItemName", "PaymentItemType", "PaymentItemQuantity", "Location"},
         Q::Important},
        {"inventoryUpdate",
         "InventoryUpdate",
         {"ItemKey", "ItemName", "ItemType", "ItemQuantity", "TransactionId", "TransactionProvider", "TransactionType"},
         Q::Important},
        {"userGender", "UserGender", {"Gender"}, Q::Important},
        {"userDateOfBirth", "UserDateOfBirth", {"DateOfBirth"}, Q::Important},
        {"userLocation", "UserLocation", {"Location"}, Q::Important},
        {"userLocationByGPS",
         "UserLocationByGPS",
         {"LocationLatitude", "LocationLongitude", "LocationAccuracy"},
         Q::Important},
        {"userIdentity", "UserIdentity", {"Identity", "IdentityProvider"}, Q::Important},
        {"ping", "Ping", {}, Q::Important},
        {"error", "Error", {"Message", "Exception"}, Q::Important},
        {"customEvent", "", {}, Q::ImportantOrOther},
        {"awardEarned", "AwardEarned", {"Award"}, Q::Important},
        {"adImpression", "AdImpression", {"AdProvider", "AdDimensions", "Ad"}, Q::Important},
        {"adClick", "AdClick", {"AdProvider", "AdDimensions", "Ad"}, Q::Important},
        {"pageView", "PageView", {"PageName", "Step"}, Q::Important},
        {"viralRequest",
         "ViralRequest",
         {"ViralType", "ViralItem", "ViralRequestId", "SentUserId", "IdentityProvider"},
         Q::Important},
        {"viralResponse", "ViralResponse", {"ViralType", "ViralItem", "ViralRequestId"}, Q::Important},
        {"activity", "", {}, Q::None},
    };
    return table;
}

namespace {

// Searches by exact, case-sensitive name. The reference stays valid because the table is static. A
// misspelt operation is a programming error and surfaces as std::logic_error when the work runs,
// not at compile time.
const TrackingManager::CatalogueEntry& entryOf(std::string_view operation) {
    for (const auto& entry : TrackingManager::catalogue()) {
        if (entry.operation == operation) {
            return entry;
        }
    }
    throw std::logic_error("no catalogue entry for " + std::string(operation));
}

std::string nameOf(std::string_view operation) {
    return std::string(entryOf(operation).eventName);
}

}  // namespace

// The queue and environment parameters are moved into members first, so mixedQueue_ and
// queueWorker_ are built from the members. Members are initialised in the order of their
// declaration, which must therefore keep the queues and environment_ ahead of these two. The
// worker gets the same combined queue that flushEvents() later repairs.
TrackingManager::TrackingManager(platform::runtime::Runtime& runtime, std::shared_ptr<IEnvironment> environment,
                                 std::shared_ptr<IPersistentQueue> importantQueue,
                                 std::shared_ptr<IPersistentQueue> otherQueue,
                                 std::shared_ptr<IEventSender> eventSender, std::shared_ptr<IDispatcher> dispatcher,
                                 const Settings& settings)
    : runtime_(runtime),
      environment_(std::move(environment)),
      importantQueue_(std::move(importantQueue)),
      otherQueue_(std::move(otherQueue)),
      dispatcher_(std::move(dispatcher)),
      settings_(settings),
      mixedQueue_(std::make_shared<MixedQueue>(importantQueue_, otherQueue_)),
      queueWorker_(std::make_unique<QueueWorker>(runtime, mixedQueue_, std::move(eventSender), environment_, settings,
                                                 CHECK_CONNECTION_INTERVAL)),
      self_(std::make_shared<TrackingManager*>(this)) {
    // Gives the time a value before the first event or activity() call.
    lastEventTime_ = now();
}

// Stops the worker before the members go. The destruction of self_ then makes work still held by
// the dispatcher do nothing.
TrackingManager::~TrackingManager() {
    queueWorker_->dispose();
}

double TrackingManager::now() const {
    return static_cast<double>(runtime_.clock().wallClockMs());
}

// Upper-cases the runtime's id; event, session and generated game play ids all come from here.
std::string TrackingManager::newId() {
    std::string id = runtime_.ids().next();
    std::transform(id.begin(), id.end(), id.begin(),
                   [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    return id;
}

// The work captures a raw this, so it is guarded by a weak handle to self_: if the manager is gone
// when the dispatcher gets to it, the work is skipped. The check does not keep the manager alive,
// so destruction must not run at the same time as the work.
TrackingManager::Action TrackingManager::run(Work work) {
    std::weak_ptr<TrackingManager*> alive = self_;
    return dispatcher_->invoke([alive, work = std::move(work)] {
        if (!alive.expired()) {
            work();
        }
    });
}

// The flag counts only for ImportantOrOther entries. A customEvent with important false goes to
// otherQueue_, whereas a ping goes to importantQueue_ whatever the flag says.
void TrackingManager::enqueue(std::string_view operation, const std::shared_ptr<EventMessage>& message,
                              bool important) {
    const Queue queue = entryOf(operation).queue;
    const bool toImportant = queue == Queue::Important || (queue == Queue::ImportantOrOther && important);
    (toImportant ? importantQueue_ : otherQueue_)->enqueue(message);
}

// Falls back to the environment's current id when the given one is blank. That one may be blank
// too, so callers check the result again before using it.
TrackingManager::Id TrackingManager::resolveGamePlayId(const Id& gamePlayId) const {
    return isBlank(gamePlayId) ? environment_->gamePlayId() : gamePlayId;
}

// Builds a complete message but does not queue it. It also changes state: the event number moves
// on and lastEventTime_ is renewed, so call it once per event and at the right point among other
// changes to the environment.
std::shared_ptr<EventMessage> TrackingManager::createEventMessage(const std::string& eventName, const Payload& payload,
                                                                  const Id& gamePlayId) {
    auto message = std::make_shared<EventMessage>();
    message->eventName = eventName;
    message->eventId = newId();
    // One clock reading serves both the text and the numeric time, so the two cannot disagree.
    const double time = now();
    message->eventTime = DateUtils::getTimeUtc(time);
    message->createTimeNumber = time;
    message->appId = environment_->appId();
    message->hostId = environment_->hostId();
    message->SDK = environment_->SDK();

    Json& keys = message->payload;
    // A payload that is not a JSON object, such as null, is replaced by an empty object. The
    // caller's keys go in first, so the shared keys below overwrite those of the same name.
    keys = payload.is_object() ? payload : Json::object();
    keys["UserId"] = environment_->userId();
    keys["DeviceId"] = environment_->deviceId();
    keys["AppVersion"] = environment_->appVersion();
    keys["AppInstanceId"] = environment_->appInstanceId();
    keys["SessionId"] = environment_->sessionId();
    keys["IsOffline"] = environment_->isOffline();
    // The message carries the number before the increase: with 7 stored, this event gets 7 and the
    // next one 8.
    const std::int32_t number = environment_->eventNumber();
    keys["EventNumber"] = number;
    environment_->setEventNumber(number + 1);

    // Only an absent id falls back here; a given one is used as it is. Operations that must reject
    // blank ids do so before this call.
    const Id id = gamePlayId ? gamePlayId : environment_->gamePlayId();
    keys["GamePlayId"] = textOrNull(id);
    if (id) {
        if (const auto context = environment_->getGamePlayContext(id)) {
            // A missing mode adds no key at all, unlike GamePlayId, which is then written as null.
            // A GameMode from the caller's payload thus survives.
            if (context->gameMode) {
                keys["GameMode"] = *context->gameMode;
            }
            if (context->gameSubMode) {
                keys["GameSubMode"] = *context->gameSubMode;
            }
        }
    }
    lastEventTime_ = now();
    return message;
}

// The common path for events that need nothing beyond their own keys. The operation name is
// captured as a view, so it must outlive the queued work; the callers pass string literals.
TrackingManager::Action TrackingManager::simple(std::string_view operation, Payload payload,
                                                std::function<void(Json&)> writeKeys) {
    return run([this, operation, payload = std::move(payload), writeKeys = std::move(writeKeys)] {
        auto message = createEventMessage(nameOf(operation), payload);
        if (writeKeys) {
            // Runs after the shared keys are set, so an operation's own keys win over both these
            // and the caller's. If it throws, the message is not queued, though its event number
            // is already used.
            writeKeys(message->payload);
        }
        enqueue(operation, message);
    });
}

// Copies the counters of the game play into the payload under their own names. Since it runs after
// the fixed keys, a counter called "Score" would replace the score. Without a context nothing is
// added.
void TrackingManager::putCounters(EventMessage& message, const std::string& gamePlayId) const {
    if (const auto context = environment_->getGamePlayContext(gamePlayId)) {
        for (const auto& [name, value] : context->stats) {
            message.payload[name] = value;
        }
    }
}

// Adds no keys and leaves the session id alone; the id for a following session is set by
// endSession().
TrackingManager::Action TrackingManager::beginSession(Payload payload) {
    return simple("beginSession", std::move(payload));
}

// The message is made first so that it still carries the id and event number of the session being
// closed. Only then does the environment get a new session id and zeroed counts, so the next event
// is number 0 of the new session.
TrackingManager::Action TrackingManager::endSession(Payload payload) {
    return run([this, payload = std::move(payload)] {
        auto message = createEventMessage(nameOf("endSession"), payload);
        environment_->setSessionId(newId());
        environment_->setStepNumber(0);
        environment_->setEventNumber(0);
        enqueue("endSession", message);
    });
}

TrackingManager::Action TrackingManager::beginGamePlay(Id gamePlayId, std::string level, bool isReplay, Text gameMode,
                                                       Text gameSubMode, Payload payload) {
    return run([=, this, level = std::move(level), payload = std::move(payload)] {
        const std::string id = isBlank(gamePlayId) ? newId() : *gamePlayId;
        // The context must be stored before the message is made, because createEventMessage()
        // looks up the game modes in it and the id is read back from the environment.
        environment_->setGamePlayContext(std::make_shared<GamePlayContext>(id, gameMode, gameSubMode));
        auto message = createEventMessage(nameOf("beginGamePlay"), payload, environment_->gamePlayId());
        message->payload["Level"] = level;
        message->payload["IsReplay"] = isReplay;
        enqueue("beginGamePlay", message);
    });
}

// Reports the counters gathered so far and then empties them, so a later pause or end sends just
// what was added since. With 5 counted before the pause and 2 after it, the pause sends 5 and the
// end sends 2.
TrackingManager::Action TrackingManager::pauseGamePlay(Id gamePlayId, std::string level, double score,
                                                       Payload payload) {
    return run([=, this, level = std::move(level), payload = std::move(payload)] {
        const Id id = resolveGamePlayId(gamePlayId);
        if (isBlank(id)) {
            throw AnalyticsException(std::string(GAME_PLAY_ID_MISSING));
        }
        auto message = createEventMessage(nameOf("pauseGamePlay"), payload, id);
        message->payload["Level"] = level;
        message->payload["Score"] = score;
        putCounters(*message, *id);
        enqueue("pauseGamePlay", message);
        // Clearing comes after queueing: if enqueue() throws, the counts are kept.
        if (const auto context = environment_->getGamePlayContext(id)) {
            context->stats.clear();
        }
    });
}

// A given id installs a new context with the modes passed here, before the message looks them up.
// With a blank id the current game play goes on, its context is kept, and the mode arguments are
// not used.
TrackingManager::Action TrackingManager::resumeGamePlay(Id gamePlayId, std::string level, Text gameMode,
                                                        Text gameSubMode, Payload payload) {
    return run([=, this, level = std::move(level), payload = std::move(payload)] {
        if (!isBlank(gamePlayId)) {
            environment_->setGamePlayContext(std::make_shared<GamePlayContext>(*gamePlayId, gameMode, gameSubMode));
        }
        const Id id = resolveGamePlayId(gamePlayId);
        if (isBlank(id)) {
            throw AnalyticsException(std::string(GAME_PLAY_ID_MISSING));
        }
        auto message = createEventMessage(nameOf("resumeGamePlay"), payload, id);
        message->payload["Level"] = level;
        enqueue("resumeGamePlay", message);
    });
}

// The end state is captured as a pointer, not copied, so the object must live until the work has
// run. A null one throws before anything is queued, and the context then remains.
TrackingManager::Action TrackingManager::endGamePlay(Id gamePlayId, std::string level, double score,
                                                     const EndState* endState, Payload payload) {
    return run([=, this, level = std::move(level), payload = std::move(payload)] {
        const Id id = resolveGamePlayId(gamePlayId);
        if (isBlank(id)) {
            throw AnalyticsException(std::string(GAME_PLAY_ID_MISSING));
        }
        auto message = createEventMessage(nameOf("endGamePlay"), payload, id);
        message->payload["Level"] = level;
        message->payload["Score"] = score;
        message->payload["EndState"] = required(endState, "End state").toString();
        putCounters(*message, *id);
        enqueue("endGamePlay", message);
        // Last, because both createEventMessage() and putCounters() still read this context.
        environment_->clearGamePlayContext(*id);
    });
}

// Queues no message and uses no event number; the sum travels with the next pauseGamePlay() or
// endGamePlay() of that game play. Counting needs an existing context, so a known id alone is not
// enough.
TrackingManager::Action TrackingManager::increaseCounter(Id gamePlayId, std::string name, std::int32_t value) {
    return run([=, this, name = std::move(name)] {
        const Id id = resolveGamePlayId(gamePlayId);
        if (isBlank(id)) {
            throw AnalyticsException(std::string(COUNTER_GAME_PLAY_ID_MISSING));
        }
        const auto context = environment_->getGamePlayContext(id);
        if (!context) {
            throw AnalyticsException(std::string(COUNTER_CONTEXT_MISSING));
        }
        // Adds to the count, so two calls with 3 and 4 raise it by 7, and a negative value lowers
        // it.
        context->stats[name] += value;
    });
}

// The transaction, item and price are optional in the signature but required in the work; the
// first one missing throws and the event is not queued. The lambda holds copies, so the caller's
// objects need not live on.
TrackingManager::Action TrackingManager::purchase(std::optional<TransactionInfo> transaction,
                                                  std::optional<ItemInfo> purchaseItem,
                                                  std::optional<PriceInfo> priceInfo, Text location, Payload payload) {
    return simple("purchase", std::move(payload), [=](Json& keys) {
        putTransaction(keys, required(transaction, "Transaction"));
        putItem(keys, required(purchaseItem, "Purchase item"), "Item");
        const PriceInfo& price = required(priceInfo, "Price info");
        keys["Price"] = price.price;
        keys["Amount"] = price.amount;
        keys["TaxAmount"] = price.taxAmount;
        // A blank currency code leaves its key out, while an absent location is written as null.
        if (!isBlank(price.currencyCode)) {
            keys["CurrencyCode"] = *price.currencyCode;
        }
        keys["Location"] = textOrNull(location);
    });
}

// Like purchase(), but what is paid is a second item instead of a price, so it is written under
// its own prefix.
TrackingManager::Action TrackingManager::purchaseVirtual(std::optional<TransactionInfo> transaction,
                                                         std::optional<ItemInfo> purchaseItem,
                                                         std::optional<ItemInfo> paymentItem, Text location,
                                                         Payload payload) {
    return simple("purchaseVirtual", std::move(payload), [=](Json& keys) {
        putTransaction(keys, required(transaction, "Transaction"));
        putItem(keys, required(purchaseItem, "Purchase item"), "Item");
        putItem(keys, required(paymentItem, "Payment item"), "PaymentItem");
        keys["Location"] = textOrNull(location);
    });
}

// Only the item is required. Without a transaction its three keys are still written, as null, so
// the payload keeps the same shape.
TrackingManager::Action TrackingManager::inventoryUpdate(std::optional<ItemInfo> item,
                                                         std::optional<InventoryTransactionInfo> transaction,
                                                         Payload payload) {
    return simple("inventoryUpdate", std::move(payload), [=](Json& keys) {
        putItem(keys, required(item, "Item"), "Item");
        keys["TransactionId"] = transaction ? Json(transaction->id) : Json(nullptr);
        keys["TransactionProvider"] = transaction ? Json(transaction->provider) : Json(nullptr);
        keys["TransactionType"] = transaction ? Json(transaction->type) : Json(nullptr);
    });
}

// The pointer is kept until the work runs, so the value it points to must live that long.
TrackingManager::Action TrackingManager::userGender(const Gender* gender, Payload payload) {
    return simple("userGender", std::move(payload),
                  [=](Json& keys) { keys["Gender"] = required(gender, "Gender").toString(); });
}

// Takes milliseconds and formats them with the same function as the event time.
TrackingManager::Action TrackingManager::userDateOfBirth(double dateOfBirth, Payload payload) {
    return simple("userDateOfBirth", std::move(payload),
                  [=](Json& keys) { keys["DateOfBirth"] = DateUtils::getTimeUtc(dateOfBirth); });
}

TrackingManager::Action TrackingManager::userLocation(std::string location, Payload payload) {
    return simple("userLocation", std::move(payload),
                  [location = std::move(location)](Json& keys) { keys["Location"] = location; });
}

TrackingManager::Action TrackingManager::userLocationByGPS(double latitude, double longitude, double accuracy,
                                                           Payload payload) {
    return simple("userLocationByGPS", std::move(payload), [=](Json& keys) {
        keys["LocationLatitude"] = latitude;
        keys["LocationLongitude"] = longitude;
        keys["LocationAccuracy"] = accuracy;
    });
}

TrackingManager::Action TrackingManager::userIdentity(std::optional<UserIdentity> userIdentity, Payload payload) {
    return simple("userIdentity", std::move(payload), [=](Json& keys) {
        // Checked here and not with required(), because this case has its own message text.
        if (!userIdentity) {
            throw AnalyticsException(std::string(USER_IDENTITY_MISSING));
        }
        keys["Identity"] = userIdentity->id;
        keys["IdentityProvider"] = userIdentity->provider;
    });
}

// Sends the shared keys and the caller's payload alone.
TrackingManager::Action TrackingManager::ping(Payload payload) {
    return simple("ping", std::move(payload));
}

// The exception pointer keeps the exception alive until the work turns it into text. That text is
// cut to the longest allowed payload value; the message is passed on uncut. Without an exception
// the key is null.
TrackingManager::Action TrackingManager::error(std::string message, std::exception_ptr exception, Payload payload) {
    return simple("error", std::move(payload), [message = std::move(message), exception](Json& keys) {
        keys["Message"] = message;
        keys["Exception"] =
            exception
                ? Json(cutToUnits(errorText(exception), static_cast<std::size_t>(Settings::maxPayloadValueLength)))
                : Json(nullptr);
    });
}

// The name comes from the caller and is not looked up; the catalogue entry is used just to choose
// the queue by the important flag.
TrackingManager::Action TrackingManager::customEvent(std::string eventName, bool important, Payload payload) {
    return run([=, this, eventName = std::move(eventName), payload = std::move(payload)] {
        enqueue("customEvent", createEventMessage(eventName, payload), important);
    });
}

// Differs from the overload above by the order of its last two arguments, which is what makes the
// inner call pick the other one. The action is dropped, so the caller cannot follow or cancel the
// work.
void TrackingManager::customEvent(const std::string& eventName, const nlohmann::ordered_json& payload, bool important) {
    (void)customEvent(eventName, important, payload);
}

TrackingManager::Action TrackingManager::awardEarned(std::string award, Payload payload) {
    return simple("awardEarned", std::move(payload), [award = std::move(award)](Json& keys) { keys["Award"] = award; });
}

// Writes the same three keys as adClick(); the event name tells the two apart.
TrackingManager::Action TrackingManager::adImpression(std::string adProvider, std::string adDimensions, std::string ad,
                                                      Payload payload) {
    return simple("adImpression", std::move(payload), [=](Json& keys) {
        keys["AdProvider"] = adProvider;
        keys["AdDimensions"] = adDimensions;
        keys["Ad"] = ad;
    });
}

TrackingManager::Action TrackingManager::adClick(std::string adProvider, std::string adDimensions, std::string ad,
                                                 Payload payload) {
    return simple("adClick", std::move(payload), [=](Json& keys) {
        keys["AdProvider"] = adProvider;
        keys["AdDimensions"] = adDimensions;
        keys["Ad"] = ad;
    });
}

// A step of -1 asks for automatic numbering from the environment. Another number is sent as given
// and leaves the stored step untouched.
TrackingManager::Action TrackingManager::pageView(std::string pageName, std::int32_t stepNumber, Payload payload) {
    return simple("pageView", std::move(payload), [this, pageName = std::move(pageName), stepNumber](Json& keys) {
        keys["PageName"] = pageName;
        if (stepNumber != -1) {
            keys["Step"] = stepNumber;
        } else {
            // With 3 stored, this page gets step 3 and 4 is stored for the next; endSession() sets
            // it back to 0.
            const std::int32_t step = environment_->stepNumber();
            keys["Step"] = step;
            environment_->setStepNumber(step + 1);
        }
    });
}

// An absent or empty request id is refused before other keys are written. The recipient is
// optional, and without one its two keys are left out, not set to null.
TrackingManager::Action TrackingManager::viralRequest(Text requestId, const ViralType* type, std::string viralItem,
                                                      std::optional<UserIdentity> sentUserInfo, Payload payload) {
    return simple("viralRequest", std::move(payload), [=, viralItem = std::move(viralItem)](Json& keys) {
        if (!requestId || requestId->empty()) {
            throw AnalyticsException(std::string(REQUEST_ID_INVALID));
        }
        putViral(keys, type, viralItem, requestId);
        if (sentUserInfo) {
            keys["SentUserId"] = sentUserInfo->id;
            keys["IdentityProvider"] = sentUserInfo->provider;
        }
    });
}

// Carries the same viral keys as the request, so an answer can be matched to it by the request id.
TrackingManager::Action TrackingManager::viralResponse(Text requestId, const ViralType* type, std::string viralItem,
                                                       Payload payload) {
    return simple("viralResponse", std::move(payload), [=, viralItem = std::move(viralItem)](Json& keys) {
        if (!requestId || requestId->empty()) {
            throw AnalyticsException(std::string(REQUEST_ID_INVALID));
        }
        putViral(keys, type, viralItem, requestId);
    });
}

// Renews the time directly, without the dispatcher, and creates no message.
void TrackingManager::activity() {
    lastEventTime_ = now();
}

// Does nothing while an answer or a resend is outstanding, so repeated calls do not start
// overlapping sends. Exceptions other than EventCorruptedException pass through to the caller.
void TrackingManager::flushEvents() {
    if (queueWorker_->isWaiting()) {
        return;
    }
    try {
        queueWorker_->sendEvents();
    } catch (const EventCorruptedException& e) {
        // Only the message the sender refused leaves, and only when it really lacks its id or name.
        if (e.index >= 0 && e.index < mixedQueue_->count()) {
            // The index refers to the combined queue, so it must be used before that queue
            // changes.
            const auto message = mixedQueue_->take(e.index);
            if (!message || !message->eventId || !message->eventName) {
                // A null entry is removed as well. A message that has both its id and name stays
                // queued for a later flush.
                mixedQueue_->removeAt(e.index);
            }
        }
        core::common::Logger::log(std::string("TrackingManager => flushEvents :: ") + e.what());
    }
}

}  // namespace services::analytics::sdk
