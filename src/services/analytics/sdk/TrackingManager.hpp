// The SDK's event factory: one operation per analytics event, each building a message with the common keys and
// queueing it from a background action. Borrows the runtime, which must outlive it; shares the environment, the
// queues, the sender and the dispatcher; owns its queue worker. The actions it returns are shared.
#pragma once

#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "services/analytics/Settings.hpp"
#include "services/analytics/sdk/EndState.hpp"
#include "services/analytics/sdk/Gender.hpp"
#include "services/analytics/sdk/IAsyncAction.hpp"
#include "services/analytics/sdk/IComponentTarget.hpp"
#include "services/analytics/sdk/IDispatcher.hpp"
#include "services/analytics/sdk/IEnvironment.hpp"
#include "services/analytics/sdk/IPersistentQueue.hpp"
#include "services/analytics/sdk/InventoryTransactionInfo.hpp"
#include "services/analytics/sdk/ItemInfo.hpp"
#include "services/analytics/sdk/PriceInfo.hpp"
#include "services/analytics/sdk/TransactionInfo.hpp"
#include "services/analytics/sdk/UserIdentity.hpp"
#include "services/analytics/sdk/ViralType.hpp"

namespace platform::runtime {
class Runtime;
}

namespace services::analytics::sdk {

class IEventSender;
class MixedQueue;
class QueueWorker;

class TrackingManager final : public IComponentTarget {
public:
    /// A caller's extra keys: an object, or null for none.
    using Payload = nlohmann::ordered_json;
    using Work = std::function<void()>;

    enum class Queue : std::uint8_t { None, Important, Other, ImportantOrOther };

    /// One row of the event catalogue: the keys an operation adds beside the common ones.
    struct CatalogueEntry {
        std::string_view operation;
        /// Empty where the caller names the event or no event is made.
        std::string_view eventName;
        std::vector<std::string_view> addedKeys;
        Queue queue;
    };

    static constexpr std::int32_t CHECK_CONNECTION_INTERVAL = 60000;
    static constexpr std::string_view GAME_PLAY_ID_MISSING =
        "GamePlayId must be specified for this method. Make sure that you specified GamePlayId for this method or "
        "method BeginGamePlay was called before this method.";
    static constexpr std::string_view COUNTER_GAME_PLAY_ID_MISSING =
        "Current gamePlayId could not detected. Please check that you specified valid GamePlayId or you have called "
        "BeginGamePlay before.";
    static constexpr std::string_view COUNTER_CONTEXT_MISSING =
        "GamePlayContext for the specified gamePlayId could not be found. Please check you called BeginGamePlay or "
        "ResumeGamePlay before.";
    static constexpr std::string_view USER_IDENTITY_MISSING = "User identity should be specified.";
    static constexpr std::string_view REQUEST_ID_INVALID = "Parameter 'requestId' must be valid, not empty GUID.";

    /// The catalogue in the order of the operations.
    [[nodiscard]] static const std::vector<CatalogueEntry>& catalogue();

    /// Builds the queue worker over both queues, important messages first. Ids and time come from the runtime.
    TrackingManager(platform::runtime::Runtime& runtime, std::shared_ptr<IEnvironment> environment,
                    std::shared_ptr<IPersistentQueue> importantQueue, std::shared_ptr<IPersistentQueue> otherQueue,
                    std::shared_ptr<IEventSender> eventSender, std::shared_ptr<IDispatcher> dispatcher,
                    const Settings& settings);
    ~TrackingManager() override;
    TrackingManager(const TrackingManager&) = delete;
    TrackingManager& operator=(const TrackingManager&) = delete;

    using Id = std::optional<std::string>;
    using Text = std::optional<std::string>;
    using Action = std::shared_ptr<IAsyncAction>;

    Action beginSession(Payload payload = nullptr);
    Action endSession(Payload payload = nullptr);
    Action beginGamePlay(Id gamePlayId, std::string level, bool isReplay, Text gameMode = std::nullopt,
                         Text gameSubMode = std::nullopt, Payload payload = nullptr);
    Action pauseGamePlay(Id gamePlayId, std::string level, double score, Payload payload = nullptr);
    Action resumeGamePlay(Id gamePlayId, std::string level, Text gameMode = std::nullopt,
                          Text gameSubMode = std::nullopt, Payload payload = nullptr);
    Action endGamePlay(Id gamePlayId, std::string level, double score, const EndState* endState,
                       Payload payload = nullptr);
    Action increaseCounter(Id gamePlayId, std::string name, std::int32_t value = 1);
    Action purchase(std::optional<TransactionInfo> transaction, std::optional<ItemInfo> purchaseItem,
                    std::optional<PriceInfo> priceInfo, Text location = std::nullopt, Payload payload = nullptr);
    Action purchaseVirtual(std::optional<TransactionInfo> transaction, std::optional<ItemInfo> purchaseItem,
                           std::optional<ItemInfo> paymentItem, Text location = std::nullopt,
                           Payload payload = nullptr);
    Action inventoryUpdate(std::optional<ItemInfo> item,
                           std::optional<InventoryTransactionInfo> transaction = std::nullopt,
                           Payload payload = nullptr);
    Action userGender(const Gender* gender, Payload payload = nullptr);
    /// The date in milliseconds since 1970-01-01 UTC; written as a time text.
    Action userDateOfBirth(double dateOfBirth, Payload payload = nullptr);
    Action userLocation(std::string location, Payload payload = nullptr);
    Action userLocationByGPS(double latitude, double longitude, double accuracy, Payload payload = nullptr);
    Action userIdentity(std::optional<UserIdentity> userIdentity, Payload payload = nullptr);
    Action ping(Payload payload = nullptr);
    /// "Exception" is the error's text cut to maxPayloadValueLength UTF-16 units, null without an error.
    Action error(std::string message, std::exception_ptr exception, Payload payload = nullptr);
    Action customEvent(std::string eventName, bool important = true, Payload payload = nullptr);
    /// The components' report: customEvent without its action.
    void customEvent(const std::string& eventName, const nlohmann::ordered_json& payload, bool important) override;
    Action awardEarned(std::string award, Payload payload = nullptr);
    Action adImpression(std::string adProvider, std::string adDimensions, std::string ad, Payload payload = nullptr);
    Action adClick(std::string adProvider, std::string adDimensions, std::string ad, Payload payload = nullptr);
    Action pageView(std::string pageName, std::int32_t stepNumber = -1, Payload payload = nullptr);
    Action viralRequest(Text requestId, const ViralType* type, std::string viralItem,
                        std::optional<UserIdentity> sentUserInfo = std::nullopt, Payload payload = nullptr);
    Action viralResponse(Text requestId, const ViralType* type, std::string viralItem, Payload payload = nullptr);
    /// Refreshes lastEventTime; no event.
    void activity();

    /// Asks the queue worker to send unless it waits for an answer. A corrupt message it meets is dropped and
    /// logged; other errors pass on.
    void flushEvents() override;
    /// A new message with the common keys, not queued; draws an event number.
    [[nodiscard]] std::shared_ptr<EventMessage> createEventMessage(const std::string& eventName,
                                                                   const Payload& payload = nullptr,
                                                                   const Id& gamePlayId = std::nullopt);
    [[nodiscard]] const std::shared_ptr<IEnvironment>& environment() const { return environment_; }
    /// Milliseconds since 1970-01-01 UTC of the last built message or activity, else of construction.
    [[nodiscard]] double lastEventTime() const override { return lastEventTime_; }
    [[nodiscard]] QueueWorker& queueWorker() const { return *queueWorker_; }

private:
    [[nodiscard]] Action run(Work work);
    void enqueue(std::string_view operation, const std::shared_ptr<EventMessage>& message, bool important = true);
    [[nodiscard]] Id resolveGamePlayId(const Id& gamePlayId) const;
    [[nodiscard]] std::string newId();
    [[nodiscard]] double now() const;
    void putCounters(EventMessage& message, const std::string& gamePlayId) const;
    Action simple(std::string_view operation, Payload payload,
                  std::function<void(nlohmann::ordered_json&)> writeKeys = {});

    platform::runtime::Runtime& runtime_;
    std::shared_ptr<IEnvironment> environment_;
    std::shared_ptr<IPersistentQueue> importantQueue_;
    std::shared_ptr<IPersistentQueue> otherQueue_;
    std::shared_ptr<IDispatcher> dispatcher_;
    Settings settings_;
    std::shared_ptr<MixedQueue> mixedQueue_;
    std::unique_ptr<QueueWorker> queueWorker_;
    double lastEventTime_ = 0;
    /// Work handed out holds this weakly and does nothing once the manager is gone.
    std::shared_ptr<TrackingManager*> self_;
};

}  // namespace services::analytics::sdk
