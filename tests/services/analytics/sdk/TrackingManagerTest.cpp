// The tracking manager: the event catalogue, the common keys, game-play ids and counters, the checks, page steps,
// sessions, the error text and flushing.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <regex>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "platform/files/PrivateFiles.hpp"
#include "platform/trace/Trace.hpp"
#include "services/analytics/SessionInfo.hpp"
#include "services/analytics/Settings.hpp"
#include "services/analytics/sdk/AirEnvironment.hpp"
#include "services/analytics/sdk/AnalyticsException.hpp"
#include "services/analytics/sdk/EventCorruptedException.hpp"
#include "services/analytics/sdk/IEventSender.hpp"
#include "services/analytics/sdk/MemoryQueue.hpp"
#include "services/analytics/sdk/TrackingManager.hpp"
#include "support/ManualRuntime.hpp"

namespace {

namespace fs = std::filesystem;
using nlohmann::ordered_json;
using services::analytics::SessionInfo;
using services::analytics::Settings;
using namespace services::analytics::sdk;
using Queue = TrackingManager::Queue;

// Keeps the work until the test runs it, as the background worker would on its next tick.
class HeldAction final : public IAsyncAction {
public:
    explicit HeldAction(std::function<void()> work) : work_(std::move(work)) {}
    [[nodiscard]] const AsyncStatus& status() const override { return *status_; }
    [[nodiscard]] std::exception_ptr exception() const override { return error_; }
    // Whatever the work throws is stored, not passed on, so one failing action cannot stop the
    // others in the same runAll. The status changes to Completed after the work has returned, or
    // to Exception once the error is stored.
    void execute() override {
        try {
            work_();
            status_ = &AsyncStatus::Completed();
        } catch (...) {
            error_ = std::current_exception();
            status_ = &AsyncStatus::Exception();
        }
    }
    void cancel() override { status_ = &AsyncStatus::Canceled(); }
    // Swapping in an empty function releases whatever the work had captured. A later execute then
    // does nothing and ends as Completed.
    void destroy() override {
        work_ = [] {};
    }

private:
    std::function<void()> work_;
    // Points at one of the shared AsyncStatus objects and is never null. It stays at Started until
    // execute or cancel moves it on.
    const AsyncStatus* status_ = &AsyncStatus::Started();
    std::exception_ptr error_;
};

// Stands in for the worker thread: invoke only queues, and runAll does the work on the test's own
// thread. A test thus decides what happens between a manager call and its effect.
class HeldDispatcher final : public IDispatcher {
public:
    // The action is shared between this list and the caller, so a test may ignore the returned
    // pointer and the work still runs, or keep it to look at the status afterwards.
    std::shared_ptr<IAsyncAction> invoke(std::function<void()> function) override {
        auto action = std::make_shared<HeldAction>(std::move(function));
        held_.push_back(action);
        return action;
    }
    void runAll() {
        // The list is moved out before anything runs. Work that dispatches more work then adds to
        // a fresh list, which waits for the next runAll and does not disturb the loop. Actions run
        // in the order they were dispatched.
        auto held = std::move(held_);
        held_.clear();
        for (auto& action : held) action->execute();
    }

private:
    std::vector<std::shared_ptr<HeldAction>> held_;
};

// Answers only when told; a test may make the next send throw.
class QuietSender final : public IEventSender {
public:
    // The callback is dropped, so a single send is never answered and the manager goes on waiting.
    // The flush test depends on that.
    void send(const EventMessage& message, Callback) override {
        // The id is noted before the hook may throw, so a failing send is counted too. A message
        // without an id is noted as an empty string.
        sent.push_back(message.eventId.value_or(""));
        // The hook is taken out before it is called, so it fires for one send even though it
        // leaves by an exception. The sends after it go through.
        if (throwOnSend) std::exchange(throwOnSend, nullptr)();
    }
    // Keeps just the latest callback; a second batch before answerBatch would replace the first
    // one's.
    void sendBatch(const EventMessageBatch&, Callback callback) override {
        ++batches;
        batchAnswer = std::move(callback);
    }
    void sendPing(Callback) override {}
    // Needs a batch that is still unanswered, since calling an empty std::function throws
    // std::bad_function_call. The callback is moved out first, so a new batch started from within
    // the answer can store its own.
    void answerBatch(const std::string& word) {
        auto answer = std::move(batchAnswer);
        answer(word);
    }

    std::vector<std::string> sent;
    int batches = 0;
    Callback batchAnswer;
    std::function<void()> throwOnSend;
};

// The keys that addedKeys filters out. GameMode and GameSubMode are not among them although
// messages may carry them, so the catalogue rows start their game-plays without a mode; otherwise
// these would show up as added keys.
const std::vector<std::string> kCommonKeys = {"UserId",    "DeviceId",  "AppVersion",  "AppInstanceId",
                                              "SessionId", "IsOffline", "EventNumber", "GamePlayId"};

// Wires a real manager and environment to memory queues, a held dispatcher and a quiet sender. A
// manager call leaves work in dispatcher_, drain runs it and collects the messages from a queue,
// and flushEvents hands queued messages to sender_. Time moves only when a test advances the clock
// in world_.
class TrackingManagerTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Must be a writable array and not a pointer to a literal, because mkdtemp writes the
        // chosen name over the six X characters.
        char pattern[] = "/tmp/soliva-tracking-XXXXXX";
        // A fatal failure here makes the framework skip the test body, so no test runs without its
        // directory.
        ASSERT_NE(mkdtemp(pattern), nullptr);
        root_ = pattern;
        files_ = std::make_unique<platform::files::PrivateFiles>(root_);
        environment_ = std::make_shared<AirEnvironment>(
            SessionInfo("1.0.37", "APP-ID", "HOST-ID", "session-1"), *files_, world_.runtime->ids(),
            AirEnvironment::DeviceFacts{"Android 13", "1080x2400", "de", "AndroidPlayer version=AND 1,0"});
        // With 1 as the second value a flush goes through send; the declined-batch test rebuilds
        // with 20, and its two messages then go out together through sendBatch.
        rebuild(Settings(100, 1, 1000, std::nullopt));
    }
    // Replaces only the manager. The environment, queues, sender and dispatcher are shared, so
    // ids, queued messages and recorded sends carry over to the new one.
    void rebuild(const Settings& settings) {
        // Without this reset the new manager would be built while the old one still exists, as the
        // assignment destroys the old one last.
        manager_.reset();
        manager_ = std::make_unique<TrackingManager>(*world_.runtime, environment_, important_, other_, sender_,
                                                     dispatcher_, settings);
    }
    void TearDown() override {
        // The manager goes before its directory is deleted, so nothing it does on the way out
        // finds the files gone.
        manager_.reset();
        fs::remove_all(root_);
    }

    // Runs the held work and empties the queue into the returned list.
    std::vector<EventMessagePtr> drain(IPersistentQueue& queue) {
        // Runs everything held, including work meant for the other queue; that queue is left as it
        // is. A null pointer from dequeue marks the end, and messages come out in queue order.
        dispatcher_->runAll();
        std::vector<EventMessagePtr> out;
        while (auto message = queue.dequeue()) out.push_back(message);
        return out;
    }
    // For tests that expect exactly one important message since the last drain. The size check is
    // a non-fatal EXPECT because ASSERT cannot be used in a function that returns a value. An
    // empty message replaces a missing one, so the caller never gets null.
    EventMessagePtr only() {
        auto messages = drain(*important_);
        EXPECT_EQ(messages.size(), 1U);
        return messages.empty() ? std::make_shared<EventMessage>() : messages.front();
    }
    // Turns the outcome of an action into text that can be compared. The action must have run:
    // before that its exception pointer is null, which std::rethrow_exception does not accept.
    static std::string failure(const std::shared_ptr<IAsyncAction>& action) {
        if (action->status() == AsyncStatus::Completed()) return "completed";
        try {
            std::rethrow_exception(action->exception());
        } catch (const AnalyticsException& e) {
            return e.what();
        } catch (const std::exception& e) {
            // The prefix keeps an unexpected exception type from passing as an expected failure,
            // even if its text happens to be the same.
            return std::string("other: ") + e.what();
        }
    }

    // Members are destroyed in reverse order, so the manager goes first and this runtime, which
    // the manager and the environment were built from, goes last. Keep new members in order of
    // dependency.
    testing_support::ManualRuntime world_;
    fs::path root_;
    std::unique_ptr<platform::files::PrivateFiles> files_;
    std::shared_ptr<AirEnvironment> environment_;
    std::shared_ptr<MemoryQueue> important_ = std::make_shared<MemoryQueue>();
    std::shared_ptr<MemoryQueue> other_ = std::make_shared<MemoryQueue>();
    std::shared_ptr<QuietSender> sender_ = std::make_shared<QuietSender>();
    std::shared_ptr<HeldDispatcher> dispatcher_ = std::make_shared<HeldDispatcher>();
    std::unique_ptr<TrackingManager> manager_;
};

// Returns the payload's keys without the common ones, in payload order. Comparing the result with
// a row therefore checks the order of the keys as well as their names.
std::vector<std::string> addedKeys(const EventMessage& message) {
    std::vector<std::string> keys;
    for (const auto& [key, value] : message.payload.items()) {
        if (std::find(kCommonKeys.begin(), kCommonKeys.end(), key) == kCommonKeys.end()) keys.push_back(key);
    }
    return keys;
}

// One expected catalogue entry, plus the call that should produce such a message. The call is null
// where the catalogue names no event, and then just the entry itself is compared.
struct CatalogueRow {
    const char* operation;
    const char* eventName;
    std::vector<std::string> addedKeys;
    Queue queue;
    std::function<void(TrackingManager&)> call;
};

// Checks each entry twice: against the table below, and against the message the manager really
// builds. A key added to an operation must therefore be added to both the catalogue and this
// table.
TEST_F(TrackingManagerTest, CatalogueNamesEveryOperationsEventKeysAndQueue) {
    const TransactionInfo transaction{"T-1", "store", &TransactionResult::Success()};
    const ItemInfo item{"gems", "Gems", "currency", 5};
    // Order matters, since rows are matched to the catalogue by index and share one manager, so
    // the begin row runs before pause, resume and end. Optional parts still show as keys:
    // purchaseVirtual lists Location and inventoryUpdate lists the transaction keys, although
    // neither call passes them.
    const std::vector<CatalogueRow> rows = {
        {"beginSession", "BeginSession", {}, Queue::Important, [](auto& m) { m.beginSession(); }},
        {"endSession", "EndSession", {}, Queue::Important, [](auto& m) { m.endSession(); }},
        {"beginGamePlay",
         "BeginGamePlay",
         {"Level", "IsReplay"},
         Queue::Important,
         [](auto& m) { m.beginGamePlay("GP", "L1", false); }},
        {"pauseGamePlay",
         "PauseGamePlay",
         {"Level", "Score"},
         Queue::Important,
         [](auto& m) { m.pauseGamePlay("GP", "L1", 10); }},
        {"resumeGamePlay",
         "ResumeGamePlay",
         {"Level"},
         Queue::Important,
         [](auto& m) { m.resumeGamePlay("GP", "L1"); }},
        {"endGamePlay",
         "EndGamePlay",
         {"Level", "Score", "EndState"},
         Queue::Important,
         [](auto& m) { m.endGamePlay("GP", "L1", 10, &EndState::Succeeded()); }},
        {"increaseCounter", "", {}, Queue::None, nullptr},
        {"purchase",
         "Purchase",
         {"TransactionId", "TransactionProvider", "TransactionResult", "ItemKey", "ItemName", "ItemType",
          "ItemQuantity", "Price", "Amount", "TaxAmount", "CurrencyCode", "Location"},
         Queue::Important,
         [&](auto& m) {
             // CurrencyCode is expected although no currency is given here, because PriceInfo
             // brings its own default. A blank code would leave the key out.
             m.purchase(transaction, item, PriceInfo{1.99, 1, 0.2}, "shop");
         }},
        {"purchaseVirtual",
         "PurchaseVirtual",
         {"TransactionId", "TransactionProvider", "TransactionResult", "ItemKey", "ItemName", "ItemType",
          "ItemQuantity", "PaymentItemKey", "PaymentItemName", "PaymentItemType", "PaymentItemQuantity", "Location"},
         Queue::Important,
         [&](auto& m) { m.purchaseVirtual(transaction, item, item); }},
        {"inventoryUpdate",
         "InventoryUpdate",
         {"ItemKey", "ItemName", "ItemType", "ItemQuantity", "TransactionId", "TransactionProvider", "TransactionType"},
         Queue::Important,
         [&](auto& m) { m.inventoryUpdate(item); }},
        {"userGender", "UserGender", {"Gender"}, Queue::Important, [](auto& m) { m.userGender(&Gender::Female()); }},
        {"userDateOfBirth",
         "UserDateOfBirth",
         {"DateOfBirth"},
         Queue::Important,
         [](auto& m) { m.userDateOfBirth(0); }},
        {"userLocation", "UserLocation", {"Location"}, Queue::Important, [](auto& m) { m.userLocation("Berlin"); }},
        {"userLocationByGPS",
         "UserLocationByGPS",
         {"LocationLatitude", "LocationLongitude", "LocationAccuracy"},
         Queue::Important,
         [](auto& m) { m.userLocationByGPS(52.5, 13.4, 10); }},
        {"userIdentity",
         "UserIdentity",
         {"Identity", "IdentityProvider"},
         Queue::Important,
         [](auto& m) {
             m.userIdentity(UserIdentity{"U", "fb"});
         }},
        {"ping", "Ping", {}, Queue::Important, [](auto& m) { m.ping(); }},
        {"error", "Error", {"Message", "Exception"}, Queue::Important, [](auto& m) { m.error("boom", nullptr); }},
        {"customEvent", "", {}, Queue::ImportantOrOther, nullptr},
        {"awardEarned", "AwardEarned", {"Award"}, Queue::Important, [](auto& m) { m.awardEarned("star"); }},
        {"adImpression",
         "AdImpression",
         {"AdProvider", "AdDimensions", "Ad"},
         Queue::Important,
         [](auto& m) { m.adImpression("net", "320x50", "banner"); }},
        {"adClick",
         "AdClick",
         {"AdProvider", "AdDimensions", "Ad"},
         Queue::Important,
         [](auto& m) { m.adClick("net", "320x50", "banner"); }},
        {"pageView", "PageView", {"PageName", "Step"}, Queue::Important, [](auto& m) { m.pageView("Intro"); }},
        {"viralRequest",
         "ViralRequest",
         {"ViralType", "ViralItem", "ViralRequestId", "SentUserId", "IdentityProvider"},
         Queue::Important,
         [](auto& m) {
             // The identity passed here is the receiver's: its two parts become SentUserId and
             // IdentityProvider, whereas UserId remains the common key filled from the
             // environment.
             m.viralRequest("R-1", &ViralType::Gift(), "heart", UserIdentity{"F", "fb"});
         }},
        {"viralResponse",
         "ViralResponse",
         {"ViralType", "ViralItem", "ViralRequestId"},
         Queue::Important,
         [](auto& m) { m.viralResponse("R-1", &ViralType::Gift(), "heart"); }},
        {"activity", "", {}, Queue::None, nullptr},
    };

    const auto& catalogue = TrackingManager::catalogue();
    // Fatal, because the loop indexes both lists with the same counter and would read past the end
    // of a shorter catalogue.
    ASSERT_EQ(catalogue.size(), rows.size());
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const auto& row = rows[i];
        const auto& entry = catalogue[i];
        SCOPED_TRACE(row.operation);
        EXPECT_EQ(entry.operation, row.operation);
        EXPECT_EQ(entry.eventName, row.eventName);
        EXPECT_EQ(std::vector<std::string>(entry.addedKeys.begin(), entry.addedKeys.end()), row.addedKeys);
        EXPECT_EQ(entry.queue, row.queue);
        // These rows name no event of their own: a counter and activity queue nothing, and a
        // custom event takes its name and queue from the caller, which the next test covers.
        if (!row.call) continue;
        row.call(*manager_);
        // Also empties the important queue, so the next row again finds just its own message.
        const auto message = only();
        EXPECT_EQ(message->eventName, row.eventName);
        EXPECT_EQ(addedKeys(*message), row.addedKeys);
        EXPECT_EQ(other_->count(), 0);
    }
}

// The second argument picks the queue: false sends the event to the other queue, and leaving it
// out, as for Loud, means important.
TEST_F(TrackingManagerTest, CustomEventGoesToTheQueueItsImportanceNames) {
    manager_->customEvent("Quiet", false);
    dispatcher_->runAll();
    EXPECT_EQ(important_->count(), 0);
    ASSERT_EQ(other_->count(), 1);
    EXPECT_EQ(other_->take(0)->eventName, "Quiet");
    manager_->customEvent("Loud");
    dispatcher_->runAll();
    EXPECT_EQ(important_->count(), 1);
}

TEST_F(TrackingManagerTest, MessageCarriesTheCommonKeysInOrderOverACopyOfTheCallersMap) {
    // Two of the three keys collide on purpose. UserId must lose to the environment and Level to
    // the method's own argument, while Extra has no rival and survives.
    const ordered_json callers = {{"Extra", 1}, {"UserId", "forged"}, {"Level", "forged"}};
    manager_->resumeGamePlay("GP", "L3", "arcade", std::nullopt, callers);
    const auto message = only();

    // The manager worked on a copy: the caller's map still holds its own value after the message
    // has been built.
    EXPECT_EQ(callers["UserId"], "forged");
    EXPECT_EQ(message->payload["Extra"], 1);
    EXPECT_EQ(message->payload["UserId"], environment_->userId());
    EXPECT_EQ(message->payload["Level"], "L3");
    EXPECT_EQ(message->payload["DeviceId"], environment_->deviceId());
    EXPECT_EQ(message->payload["SessionId"], "session-1");
    EXPECT_EQ(message->payload["IsOffline"], false);
    EXPECT_EQ(message->payload["EventNumber"], 0);
    EXPECT_EQ(message->payload["GamePlayId"], "GP");
    EXPECT_EQ(message->payload["GameMode"], "arcade");
    // An absent mode leaves the key out altogether and does not write a null.
    EXPECT_FALSE(message->payload.contains("GameSubMode"));
    EXPECT_EQ(message->appId, "APP-ID");
    EXPECT_EQ(message->hostId, "HOST-ID");
    EXPECT_TRUE(
        std::regex_match(*message->eventId, std::regex("[0-9A-F]{8}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{12}")))
        << *message->eventId;

    std::vector<std::string> order;
    // Built directly, without the dispatcher, and without a caller's map, since a key already in
    // such a map would keep its earlier place and blur the order. GameMode comes last because the
    // resume above made GP current, with mode arcade.
    const auto bare = manager_->createEventMessage("Bare");
    for (const auto& [key, value] : bare->payload.items()) order.push_back(key);
    EXPECT_EQ(order, (std::vector<std::string>{"UserId", "DeviceId", "AppVersion", "AppInstanceId", "SessionId",
                                               "IsOffline", "EventNumber", "GamePlayId", "GameMode"}));
}

// The session id is changed between the call and the run, and the message carries the new one.
// Common keys are read when the work runs, so a caller cannot rely on the values at the time of
// the call.
TEST_F(TrackingManagerTest, WorkRunsWhenDispatchedNotWhenCalled) {
    manager_->pageView("A");
    environment_->setSessionId("later");
    EXPECT_EQ(important_->count(), 0);
    EXPECT_EQ(only()->payload["SessionId"], "later");
}

// Follows the current id through its three states: an empty string before any game-play, the id
// while one is current, and null after an end.
TEST_F(TrackingManagerTest, GamePlayIdBeforeDuringAndAfterAGamePlay) {
    manager_->pageView("Before");
    auto before = only();
    EXPECT_EQ(before->payload["GamePlayId"], "");
    EXPECT_FALSE(before->payload.contains("GameMode"));

    // The begin message itself already carries the new id and both modes, which is why the loop
    // below can treat both messages alike.
    manager_->beginGamePlay("GP", "L1", false, "classic", "easy");
    manager_->pageView("During");
    auto during = drain(*important_);
    ASSERT_EQ(during.size(), 2U);
    for (const auto& message : during) {
        EXPECT_EQ(message->payload["GamePlayId"], "GP");
        EXPECT_EQ(message->payload["GameMode"], "classic");
        EXPECT_EQ(message->payload["GameSubMode"], "easy");
    }

    // No id is given, so the end falls back on the current one. It is cleared only after the end
    // message has been built: that message still says GP, and the page view after it has null.
    manager_->endGamePlay(std::nullopt, "L1", 5, &EndState::Quit());
    manager_->pageView("After");
    auto after = drain(*important_);
    ASSERT_EQ(after.size(), 2U);
    EXPECT_EQ(after[0]->payload["GamePlayId"], "GP");
    EXPECT_EQ(after[0]->payload["EndState"], "Quit");
    EXPECT_TRUE(after[1]->payload["GamePlayId"].is_null());
}

// Missing, empty and whitespace-only ids count as blank alike. The id made for them becomes the
// current one in the environment, so the page view that follows carries it too.
TEST_F(TrackingManagerTest, BeginWithABlankIdMakesOneThatLaterMessagesCarry) {
    for (const std::optional<std::string>& blank :
         {std::optional<std::string>(), std::optional<std::string>(""), std::optional<std::string>(" \t ")}) {
        manager_->beginGamePlay(blank, "L1", true);
        manager_->pageView("Next");
        const auto messages = drain(*important_);
        ASSERT_EQ(messages.size(), 2U);
        const auto id = messages[0]->payload["GamePlayId"].get<std::string>();
        // The length of the usual id form: 32 hexadecimal digits and 4 hyphens.
        EXPECT_EQ(id.size(), 36U);
        EXPECT_EQ(id, environment_->gamePlayId());
        EXPECT_EQ(messages[1]->payload["GamePlayId"], id);
        EXPECT_EQ(messages[0]->payload["IsReplay"], true);
    }
}

// The first call uses the default step of 1 and the second adds 2, so the first pause reports 3.
// That pause clears the counters, and the second pause has no Moves key at all.
TEST_F(TrackingManagerTest, CountersAddUpAreReportedByAPauseAndReset) {
    manager_->beginGamePlay("GP", "L1", false);
    manager_->increaseCounter(std::nullopt, "Moves");
    manager_->increaseCounter("GP", "Moves", 2);
    manager_->pauseGamePlay(std::nullopt, "L1", 10);
    manager_->pauseGamePlay(std::nullopt, "L1", 10);
    const auto pauses = drain(*important_);
    // The begin and two pauses; counters queue no message. The begin is at index 0, so the pauses
    // are at 1 and 2.
    ASSERT_EQ(pauses.size(), 3U);
    EXPECT_EQ(pauses[1]->payload["Moves"], 3);
    EXPECT_EQ(pauses[1]->payload["EventNumber"], 1) << "counters draw no event number";
    EXPECT_FALSE(pauses[2]->payload.contains("Moves"));

    manager_->increaseCounter("GP", "Moves", 4);
    manager_->endGamePlay("GP", "L1", 20, &EndState::Succeeded());
    const auto end = only();
    // Counting began again after the pause, so this is 4 and not 3 + 4 = 7.
    EXPECT_EQ(end->payload["Moves"], 4);
    EXPECT_EQ(environment_->getGamePlayContext("GP")->stats.at("Moves"), 4) << "an end keeps the counters";
}

// Without an id the current record is kept, and its mode classic shows in the message. With an id
// a new record is made from the arguments, even for the same game-play, so the mode and the
// counted move are both gone by the final pause.
TEST_F(TrackingManagerTest, ResumeWithAnIdReplacesTheRecordAndWithoutOneKeepsIt) {
    manager_->beginGamePlay("GP", "L1", false, "classic");
    manager_->increaseCounter("GP", "Moves");
    manager_->resumeGamePlay(std::nullopt, "L1");
    manager_->resumeGamePlay("GP", "L1");
    manager_->pauseGamePlay(std::nullopt, "L1", 0);
    const auto messages = drain(*important_);
    ASSERT_EQ(messages.size(), 4U);
    EXPECT_EQ(messages[1]->payload["GameMode"], "classic");
    EXPECT_FALSE(messages[2]->payload.contains("GameMode"));
    EXPECT_FALSE(messages[3]->payload.contains("Moves"));
}

// An operation can fail before or after its message is built. Building takes an event number and
// updates the last event time even if the message is never queued, so a failure after that leaves
// a gap in the numbers.
TEST_F(TrackingManagerTest, ChecksFailWithTheirMessagesAndSpendNumbersOnlyAfterBuilding) {
    struct Row {
        const char* what;
        std::function<std::shared_ptr<IAsyncAction>(TrackingManager&)> call;
        std::string_view message;
        // Is 0 when the check comes before building, as for the game-play ids and counters, and 1
        // when it comes after, as for the identity and request ids.
        int numbersSpent;
    };
    const std::vector<Row> rows = {
        {"pause", [](auto& m) { return m.pauseGamePlay(std::nullopt, "L1", 0); }, TrackingManager::GAME_PLAY_ID_MISSING,
         0},
        {"resume", [](auto& m) { return m.resumeGamePlay("  ", "L1"); }, TrackingManager::GAME_PLAY_ID_MISSING, 0},
        {"end", [](auto& m) { return m.endGamePlay("", "L1", 0, &EndState::Failed()); },
         TrackingManager::GAME_PLAY_ID_MISSING, 0},
        {"counter without id", [](auto& m) { return m.increaseCounter(std::nullopt, "Moves"); },
         TrackingManager::COUNTER_GAME_PLAY_ID_MISSING, 0},
        {"counter of an unknown game-play", [](auto& m) { return m.increaseCounter("nobody", "Moves"); },
         TrackingManager::COUNTER_CONTEXT_MISSING, 0},
        {"identity", [](auto& m) { return m.userIdentity(std::nullopt); }, TrackingManager::USER_IDENTITY_MISSING, 1},
        {"viral request", [](auto& m) { return m.viralRequest("", &ViralType::Invite(), "x"); },
         TrackingManager::REQUEST_ID_INVALID, 1},
        {"viral response", [](auto& m) { return m.viralResponse(std::nullopt, &ViralType::Invite(), "x"); },
         TrackingManager::REQUEST_ID_INVALID, 1},
    };
    // Before any game-play the current id is empty; after an end it is none. Both fail the same way.
    for (const bool afterEnd : {false, true}) {
        if (afterEnd) {
            // Leaves no current game-play behind. The two messages are drained so that the count
            // of 0 below holds, and the numbers they used do not matter, as each row reads its own
            // starting number.
            manager_->beginGamePlay("GP", "L1", false);
            manager_->endGamePlay("GP", "L1", 0, &EndState::Quit());
            (void)drain(*important_);
        }
        for (const auto& row : rows) {
            SCOPED_TRACE(std::string(row.what) + (afterEnd ? " after an end" : " before any begin"));
            const int before = environment_->eventNumber();
            const double lastBefore = manager_->lastEventTime();
            // Moves the clock on so that a message built now gets a later time than lastBefore.
            // Without it the comparison below could not tell a built message from none.
            world_.clock->advance(1000);
            const auto action = row.call(*manager_);
            dispatcher_->runAll();
            EXPECT_EQ(action->status(), AsyncStatus::Exception());
            EXPECT_EQ(failure(action), row.message);
            EXPECT_EQ(important_->count(), 0);
            EXPECT_EQ(environment_->eventNumber(), before + row.numbersSpent);
            EXPECT_EQ(manager_->lastEventTime() > lastBefore, row.numbersSpent > 0);
        }
    }
}

// Covers a missing transaction, item, price partner or named value such as a gender or end state.
// Only the Exception status is checked, not the text.
TEST_F(TrackingManagerTest, MissingRecordsAndNamedValuesFailTheAction) {
    const std::vector<std::function<std::shared_ptr<IAsyncAction>(TrackingManager&)>> calls = {
        [](auto& m) { return m.purchase(std::nullopt, ItemInfo{}, PriceInfo{}); },
        [](auto& m) {
            return m.purchase(TransactionInfo{"T", "p", nullptr}, ItemInfo{}, PriceInfo{});
        },
        [](auto& m) { return m.purchaseVirtual(TransactionInfo{}, ItemInfo{}, std::nullopt); },
        [](auto& m) { return m.inventoryUpdate(std::nullopt); },
        [](auto& m) { return m.userGender(nullptr); },
        [](auto& m) { return m.viralResponse("R", nullptr, "x"); },
    };
    manager_->beginGamePlay("GP", "L1", false);
    std::vector<std::shared_ptr<IAsyncAction>> actions;
    for (const auto& call : calls) actions.push_back(call(*manager_));
    actions.push_back(manager_->endGamePlay("GP", "L1", 0, nullptr));
    // The begin and the failing actions run in one go. Since each action keeps its own error, the
    // later ones still run and can be checked one by one.
    dispatcher_->runAll();
    for (std::size_t i = 0; i < actions.size(); ++i) {
        EXPECT_EQ(actions[i]->status(), AsyncStatus::Exception()) << "call " << i;
    }
    EXPECT_EQ(important_->count(), 1) << "only the begin";
}

// Views A and B take steps 0 and 1. C gives its own step 7, which does not touch the counter, so D
// gets 2.
TEST_F(TrackingManagerTest, PageStepsCountPerSessionAndEndSessionStartsTheNext) {
    manager_->pageView("A");
    manager_->pageView("B");
    manager_->pageView("C", 7);
    manager_->pageView("D");
    manager_->endSession();
    manager_->pageView("E");
    const auto messages = drain(*important_);
    ASSERT_EQ(messages.size(), 6U);
    EXPECT_EQ(messages[0]->payload["Step"], 0);
    EXPECT_EQ(messages[1]->payload["Step"], 1);
    EXPECT_EQ(messages[2]->payload["Step"], 7);
    EXPECT_EQ(messages[3]->payload["Step"], 2);

    const auto& ending = messages[4]->payload;
    EXPECT_EQ(ending["SessionId"], "session-1");
    // Four page views took the numbers 0 to 3, so the end takes 4 and still belongs to the old
    // session. The new session id and the restart of both counters come after that message is
    // built.
    EXPECT_EQ(ending["EventNumber"], 4);
    const auto& next = messages[5]->payload;
    EXPECT_NE(next["SessionId"], "session-1");
    EXPECT_EQ(next["SessionId"].get<std::string>().size(), 36U);
    EXPECT_EQ(next["EventNumber"], 0);
    EXPECT_EQ(next["Step"], 0);

    manager_->beginSession();
    const auto begin = only();
    EXPECT_EQ(begin->payload["SessionId"], next["SessionId"]) << "a begin changes no id";
    // The page view E took 0 in the new session and this begin takes 1, so beginSession does not
    // restart the numbering either.
    EXPECT_EQ(begin->payload["EventNumber"], 1);
}

// The limit counts UTF-16 units, not bytes. The 300 signs are 900 bytes and must shrink to 255
// signs, or 765 bytes; a limit in bytes would have stopped after 85 signs.
TEST_F(TrackingManagerTest, ErrorTextIsCutTo255Units) {
    std::string euros;
    for (int i = 0; i < 300; ++i) euros += "\xE2\x82\xAC";  // one unit, three bytes each
    std::string cut;
    for (int i = 0; i < 255; ++i) cut += "\xE2\x82\xAC";
    // Exactly at the limit, so it must come through whole.
    const std::string exact(255, 'x');

    manager_->error("long", std::make_exception_ptr(std::runtime_error(euros)));
    manager_->error("exact", std::make_exception_ptr(std::runtime_error(exact)));
    manager_->error("none", nullptr);
    const auto messages = drain(*important_);
    ASSERT_EQ(messages.size(), 3U);
    EXPECT_EQ(messages[0]->payload["Exception"], cut);
    EXPECT_EQ(messages[0]->payload["Message"], "long");
    EXPECT_EQ(messages[1]->payload["Exception"], exact);
    EXPECT_TRUE(messages[2]->payload["Exception"].is_null());
}

// A code of only spaces drops the key, no code at all gives the default USD, and a real code is
// passed on.
TEST_F(TrackingManagerTest, CurrencyCodeAndMissingInventoryTransaction) {
    const TransactionInfo transaction{"T", "store", &TransactionResult::Cancel()};
    PriceInfo blank{1, 1};
    blank.currencyCode = "  ";
    PriceInfo euro{1, 1};
    euro.currencyCode = "EUR";
    manager_->purchase(transaction, ItemInfo{}, blank);
    manager_->purchase(transaction, ItemInfo{}, PriceInfo{1, 1});
    manager_->purchase(transaction, ItemInfo{}, euro);
    manager_->inventoryUpdate(ItemInfo{"k", "n", "t", 2});
    const auto messages = drain(*important_);
    ASSERT_EQ(messages.size(), 4U);
    EXPECT_FALSE(messages[0]->payload.contains("CurrencyCode"));
    EXPECT_EQ(messages[1]->payload["CurrencyCode"], "USD");
    EXPECT_EQ(messages[2]->payload["CurrencyCode"], "EUR");
    EXPECT_EQ(messages[0]->payload["TransactionResult"], "Cancel");
    // The catalogue test lists these keys for an update without a transaction; here their values
    // are shown to be null.
    for (const char* key : {"TransactionId", "TransactionProvider", "TransactionType"}) {
        EXPECT_TRUE(messages[3]->payload[key].is_null()) << key;
    }
}

TEST_F(TrackingManagerTest, LastEventTimeFollowsBuiltMessagesAndActivityButNotCounters) {
    const double start = manager_->lastEventTime();
    // A new manager starts at the current time, not at zero. The clock has not moved since SetUp,
    // so the two are equal.
    EXPECT_EQ(start, static_cast<double>(world_.clock->wallClockMs()));
    manager_->beginGamePlay("GP", "L1", false);
    world_.clock->advance(50);
    dispatcher_->runAll();
    // The begin was called at the start but ran 50 ms later, and the later time counts, because it
    // is set when the message is built.
    EXPECT_EQ(manager_->lastEventTime(), start + 50);
    world_.clock->advance(50);
    manager_->increaseCounter("GP", "Moves");
    dispatcher_->runAll();
    // The counter ran at start + 100 and left the time alone, since it builds no message.
    EXPECT_EQ(manager_->lastEventTime(), start + 50);
    // Takes effect at once, with no runAll in between, unlike the calls that go through the
    // dispatcher.
    manager_->activity();
    EXPECT_EQ(manager_->lastEventTime(), start + 100);
}

// The dispatcher can outlive the manager with work still held. Such work must notice that its
// manager is gone and return without queueing.
TEST_F(TrackingManagerTest, WorkHeldPastTheManagerDoesNothing) {
    manager_->pageView("Late");
    manager_.reset();
    dispatcher_->runAll();
    EXPECT_EQ(important_->count(), 0);
}

// The sender never answers, so the second flush finds the first one still pending and must not
// send the message again.
TEST_F(TrackingManagerTest, FlushSendsOnceUntilAnswered) {
    manager_->pageView("A");
    dispatcher_->runAll();
    manager_->flushEvents();
    manager_->flushEvents();
    EXPECT_EQ(sender_->sent.size(), 1U) << "waiting for the first answer";
}

// A declined batch leaves its messages for resends one by one; what those resends raise decides the rest.
TEST_F(TrackingManagerTest, FlushAfterADeclinedBatch) {
    struct Row {
        const char* what;
        std::function<void()> resendFails;
        bool passesOn;
        // How many of the two queued messages remain after the resend.
        int left;
    };
    const std::vector<Row> rows = {
        {"a corrupt resend is dropped by itself",
         [] { throw EventCorruptedException("EventMessage must be not empty."); }, false, 1},
        {"another error reaches the caller and keeps the message", [] { throw std::runtime_error("wire"); }, true, 2},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.what);
        // A fresh manager for each row, so the declined batch of one row does not affect the next.
        // The larger second value makes both messages go out as one batch.
        rebuild(Settings(100, 20, 1000, std::nullopt));
        // The sender is shared by all rows, so its count would otherwise carry over and fail the
        // check below.
        sender_->batches = 0;
        manager_->pageView("A");
        manager_->pageView("B");
        dispatcher_->runAll();
        manager_->flushEvents();
        ASSERT_EQ(sender_->batches, 1);
        sender_->answerBatch("server_decline");
        // A decline removes nothing: both messages must still be there for the next flush, which
        // resends them singly.
        EXPECT_EQ(important_->count(), 2);

        sender_->throwOnSend = row.resendFails;
        if (row.passesOn) {
            EXPECT_THROW(manager_->flushEvents(), std::runtime_error);
        } else {
            EXPECT_NO_THROW(manager_->flushEvents());
        }
        EXPECT_EQ(important_->count(), row.left);
        if (row.left == 1) {
            EXPECT_EQ(important_->take(0)->payload["PageName"], "B") << "the head went, alone";
        }
        // Sending already takes the hook out; this covers a flush that never reached send.
        sender_->throwOnSend = nullptr;
        // The queue outlives the manager, so leftovers would be counted in the next row.
        while (important_->dequeue()) {
        }
    }
}

}  // namespace
