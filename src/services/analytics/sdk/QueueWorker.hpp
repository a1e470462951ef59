// Delivers the combined queue's messages through the event sender and turns its answers into commits,
// rollbacks, resends and reachability pings. Shares the queue, the sender and the environment; borrows the
// runtime, which must outlive it.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/runtime/ServiceDelays.hpp"
#include "services/analytics/Settings.hpp"
#include "services/analytics/sdk/IEnvironment.hpp"
#include "services/analytics/sdk/IPersistentQueue.hpp"

namespace platform::runtime {
class Runtime;
}

namespace services::analytics::sdk {

class IEventSender;

/// A message leaves the queue (and the store) only when its send is answered "complete" or "server_decline".
/// The messages of a declined batch stay queued and are resent one by one; until those answers come, nothing
/// else is sent. While offline nothing is sent and the sender is pinged every sleep interval.
class QueueWorker {
public:
    static constexpr double kDefaultSleepIntervalMs = 60000;

    QueueWorker(platform::runtime::Runtime& runtime, std::shared_ptr<IPersistentQueue> queue,
                std::shared_ptr<IEventSender> sender, std::shared_ptr<IEnvironment> environment, Settings settings,
                double sleepIntervalMs = kDefaultSleepIntervalMs);
    ~QueueWorker();
    QueueWorker(const QueueWorker&) = delete;
    QueueWorker& operator=(const QueueWorker&) = delete;

    /// One delivery step. A corrupt message met on a resend is removed with its file; other errors a send
    /// raises at once are rethrown, after rolling back.
    void sendEvents();
    /// From a send or batch until its answer, and while resends are unanswered.
    [[nodiscard]] bool isWaiting() const { return waiting_ || resendsInFlight_ > 0; }
    /// Whether a reachability ping is scheduled.
    [[nodiscard]] bool checkPending() const;
    /// Messages waiting to be resent alone.
    [[nodiscard]] std::size_t resendCount() const { return resends_.size(); }
    /// Nothing more is sent and no answer is acted on afterwards.
    void dispose();

private:
    struct Attempt;
    static constexpr std::string_view kCheckKey = "analytics.reachability";

    void resend(const EventMessagePtr& message);
    void sendOne();
    void sendBatch();
    void prepare(EventMessage& message, const std::string& sentTime) const;
    void handleAnswer(const std::shared_ptr<Attempt>& attempt, std::string_view word);
    /// Removes the message, found by identity, from the queue; false when it is not queued any more.
    bool removeQueued(const EventMessagePtr& message);
    void startCheck();
    void cancelCheck();
    void ping();
    [[nodiscard]] std::string now() const;

    platform::runtime::Runtime& runtime_;
    std::shared_ptr<IPersistentQueue> queue_;
    std::shared_ptr<IEventSender> sender_;
    std::shared_ptr<IEnvironment> environment_;
    Settings settings_;
    double sleepIntervalMs_;
    bool waiting_ = false;
    std::int32_t resendsInFlight_ = 0;
    std::vector<EventMessagePtr> resends_;
    platform::runtime::ServiceDelays delays_;
    std::shared_ptr<int> alive_ = std::make_shared<int>(0);
};

}  // namespace services::analytics::sdk
