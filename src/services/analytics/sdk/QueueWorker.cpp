/*
 * Moves messages from the queue to the sender and lets the answers decide what happens to them.
 * sendEvents takes a single message or a batch out through a transaction, and handleAnswer commits
 * it when the messages are done with or rolls it back when they must stay. A declined batch is
 * split into single resends, which go out before the next batch and remove their own messages from
 * the queue. When the service is out of reach, the environment is marked offline and pings are
 * repeated until one completes.
 */
#include "services/analytics/sdk/QueueWorker.hpp"

#include "core/common/Logger.hpp"
#include "platform/runtime/Runtime.hpp"
#include "services/analytics/sdk/DateUtils.hpp"
#include "services/analytics/sdk/EventCorruptedException.hpp"
#include "services/analytics/sdk/IEventSender.hpp"
#include "services/analytics/sdk/TransactionalQueue.hpp"

namespace services::analytics::sdk {

using core::common::Logger;

namespace {
constexpr std::string_view kNoAccess = "No access to server. Check your internet connection or server is down.";
}

/// One send or batch in flight.
struct QueueWorker::Attempt {
    std::shared_ptr<TransactionalQueue> transaction;
    // Kept beside the transaction so that a declined batch still knows what to resend after its
    // rollback.
    std::vector<EventMessagePtr> messages;
    bool batch = false;
    bool answered = false;
};

QueueWorker::QueueWorker(platform::runtime::Runtime& runtime, std::shared_ptr<IPersistentQueue> queue,
                         std::shared_ptr<IEventSender> sender, std::shared_ptr<IEnvironment> environment,
                         Settings settings, double sleepIntervalMs)
    : runtime_(runtime),
      queue_(std::move(queue)),
      sender_(std::move(sender)),
      environment_(std::move(environment)),
      settings_(std::move(settings)),
      sleepIntervalMs_(sleepIntervalMs),
      delays_(runtime.timers()) {}

QueueWorker::~QueueWorker() {
    dispose();
}

void QueueWorker::dispose() {
    delays_.cancelAll();
    // The sender's callbacks hold a raw this and a weak pointer to this token. Once it is reset,
    // late answers return before touching the worker, and sendEvents does nothing more.
    alive_.reset();
}

bool QueueWorker::checkPending() const {
    return delays_.isWaiting(kCheckKey);
}

std::string QueueWorker::now() const {
    return DateUtils::getTimeUtc(static_cast<double>(runtime_.clock().wallClockMs()));
}

// Changes the shared message itself, so the queued object carries these values too; a later
// attempt overwrites them.
void QueueWorker::prepare(EventMessage& message, const std::string& sentTime) const {
    message.hostId = environment_->hostId();
    message.appId = environment_->appId();
    message.sentTime = sentTime;
}

void QueueWorker::sendEvents() {
    if (!alive_ || environment_->isOffline()) return;
    while (!resends_.empty()) {
        auto message = resends_.front();
        // Taken off the list before the call, because resend puts the message back at the front
        // when the sender throws something unexpected.
        resends_.erase(resends_.begin());
        resend(message);
    }
    // The resent messages are still queued: a batch now would send them twice.
    if (resendsInFlight_ > 0 || waiting_ || queue_->count() == 0) return;
    // Set before sending so that a second call cannot start another transaction meanwhile. The
    // answer clears it, and so do the paths on which no request goes out.
    waiting_ = true;
    if (queue_->count() == 1) {
        sendOne();
    } else {
        sendBatch();
    }
}

void QueueWorker::resend(const EventMessagePtr& message) {
    prepare(*message, now());
    // Counts resends without an answer; no batch is made until it is back at 0. A throw from the
    // sender has to take it down as well, or batches would stop for good.
    ++resendsInFlight_;
    std::weak_ptr<int> alive = alive_;
    auto answered = std::make_shared<bool>(false);
    try {
        sender_->send(*message, [this, alive, answered, message](const std::string& word) {
            if (alive.expired() || *answered) return;
            *answered = true;
            --resendsInFlight_;
            if (word == IEventSender::COMPLETE) {
                environment_->setOffline(false);
                cancelCheck();
                removeQueued(message);
                return;
            }
            // This message was refused on its own, so it is the bad one and is given up; the good
            // ones of the same batch complete through their own resends.
            if (word == IEventSender::SERVER_DECLINE) removeQueued(message);
            // "error" keeps the message queued for a later step.
            startCheck();
            Logger::log("Can't re-send message to the analytics server ");
        });
    } catch (const EventCorruptedException& e) {
        --resendsInFlight_;
        Logger::log(std::string("Can't re-send a corrupted message, removing it: ") + e.what());
        // A message without id or name would be refused at every attempt, so it is taken out of
        // the queue.
        removeQueued(message);
    } catch (...) {
        --resendsInFlight_;
        // Back at the front, so the next sendEvents begins with it and the order of the resends is
        // kept.
        resends_.insert(resends_.begin(), message);
        throw;
    }
}

void QueueWorker::sendOne() {
    auto attempt = std::make_shared<Attempt>();
    attempt->transaction = std::make_shared<TransactionalQueue>(queue_);
    std::weak_ptr<int> alive = alive_;
    try {
        auto message = attempt->transaction->dequeue();
        if (!message) {
            waiting_ = false;
            return;
        }
        attempt->messages.push_back(message);
        prepare(*message, now());
        sender_->send(*message, [this, alive, attempt](const std::string& word) {
            if (!alive.expired()) handleAnswer(attempt, word);
        });
    } catch (const EventCorruptedException&) {
        Logger::log("Can't send events because of event was corrupted");
        attempt->transaction->rollback();
        waiting_ = false;
    } catch (const std::exception& e) {
        Logger::log(std::string("Can't send events because of: ") + e.what());
        attempt->transaction->rollback();
        waiting_ = false;
    }
}

void QueueWorker::sendBatch() {
    auto attempt = std::make_shared<Attempt>();
    attempt->batch = true;
    attempt->transaction = std::make_shared<TransactionalQueue>(queue_);
    std::weak_ptr<int> alive = alive_;
    try {
        EventMessageBatch batch;
        batch.sentTime = now();
        // At least 1: a setting of 0 would give an empty batch, which the sender refuses, and a
        // negative one would turn into a huge size_t.
        const auto limit = static_cast<std::size_t>(std::max(1, settings_.batchMessagesCount()));
        while (batch.eventMessages.size() < limit) {
            auto message = attempt->transaction->dequeue();
            if (!message) break;
            // Must come before the copy into the batch below, or the copy would lack the host,
            // application and sent time.
            prepare(*message, *batch.sentTime);
            attempt->messages.push_back(message);
            batch.eventMessages.push_back(*message);
        }
        sender_->sendBatch(batch, [this, alive, attempt](const std::string& word) {
            if (!alive.expired()) handleAnswer(attempt, word);
        });
    } catch (const EventCorruptedException&) {
        Logger::log("Can't send events because of event was corrupted");
        attempt->transaction->rollback();
        waiting_ = false;
    } catch (const std::exception& e) {
        Logger::log(std::string("Can't send events because of: ") + e.what());
        attempt->transaction->rollback();
        waiting_ = false;
    }
}

void QueueWorker::handleAnswer(const std::shared_ptr<Attempt>& attempt, std::string_view word) {
    // A repeated answer must not commit or roll back the same transaction twice.
    if (attempt->answered) return;
    attempt->answered = true;
    waiting_ = false;
    if (word == IEventSender::COMPLETE) {
        // Done before the commit, whose removals may reach a LimitedQueue: sharing this
        // environment, it then sees the device online and logs its drops.
        environment_->setOffline(false);
        cancelCheck();
        attempt->transaction->commit();
    } else if (word == IEventSender::SERVER_DECLINE) {
        // With a single message it is clear what was refused, so it can go at once; a refused
        // batch does not tell which of its messages was at fault.
        if (!attempt->batch) {
            Logger::log("Server can't process a message, will remove it.");
            attempt->transaction->commit();
            return;
        }
        // The messages stay queued, and in the store, until their own resends are answered.
        Logger::log("Server can't process some messages from batch, will try send them.");
        attempt->transaction->rollback();
        resends_.insert(resends_.end(), attempt->messages.begin(), attempt->messages.end());
    } else if (word == IEventSender::ERROR) {
        // From here sendEvents returns at once, until a completed ping or request clears the flag.
        environment_->setOffline(true);
        startCheck();
        Logger::log(std::string(kNoAccess));
        attempt->transaction->rollback();
    }
}

// Looks for the very same object first and only then for an equal eventId, so that a different
// message with the same id is not removed while the right one is queued. Returning straight after
// removeAt keeps the count read at the start valid.
bool QueueWorker::removeQueued(const EventMessagePtr& message) {
    const std::int32_t count = queue_->count();
    for (std::int32_t i = 0; i < count; ++i) {
        if (queue_->take(i).get() == message.get()) {
            queue_->removeAt(i);
            return true;
        }
    }
    if (!message->eventId) return false;
    for (std::int32_t i = 0; i < count; ++i) {
        const auto queued = queue_->take(i);
        if (queued && queued->eventId == message->eventId) {
            queue_->removeAt(i);
            return true;
        }
    }
    return false;
}

// Plans one ping after the sleep interval. Repetition comes from ping itself, which plans the next
// one while the service stays out of reach.
void QueueWorker::startCheck() {
    delays_.call(std::string(kCheckKey), sleepIntervalMs_, alive_, [this] { ping(); });
}

void QueueWorker::cancelCheck() {
    delays_.cancel(kCheckKey);
}

void QueueWorker::ping() {
    std::weak_ptr<int> alive = alive_;
    auto answered = std::make_shared<bool>(false);
    try {
        sender_->sendPing([this, alive, answered](const std::string& word) {
            if (alive.expired() || *answered) return;
            *answered = true;
            cancelCheck();
            // Anything but COMPLETE counts as offline here, a server's refusal included.
            environment_->setOffline(word != IEventSender::COMPLETE);
            if (environment_->isOffline()) startCheck();
        });
    } catch (const std::exception& e) {
        Logger::log(std::string("Can't send events because of: ") + e.what());
        // A ping that could not be sent gets no answer to plan the next one. Without this call the
        // checks would end, and an offline worker could stay idle.
        startCheck();
    }
}

}  // namespace services::analytics::sdk
