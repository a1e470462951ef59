/*
 * Looks at the environment whenever the queue changes: enqueue drops the new message when offline
 * at the limit, and a change that goes through first logs the drops of a spell that has ended.
 */
#include "services/analytics/sdk/LimitedQueue.hpp"

#include <string>

#include "core/common/Logger.hpp"
#include "services/analytics/sdk/IEnvironment.hpp"

namespace services::analytics::sdk {

LimitedQueue::LimitedQueue(std::shared_ptr<IPersistentQueue> queue, std::shared_ptr<IEnvironment> environment,
                           const Settings& settings)
    : PersistentQueueProxy(std::move(queue)),
      environment_(std::move(environment)),
      offlineMessagesCount_(settings.offlineMessagesCount()) {}

LimitedQueue::~LimitedQueue() {
    if (droppedInSpell_ > 0) logSpell();
}

void LimitedQueue::logSpell() {
    core::common::Logger::log("LimitedQueue => enqueue :: dropped " + std::to_string(droppedInSpell_) +
                              " messages while offline");
    // Zeroed so that the next spell counts from the start; droppedTotal_ keeps the overall sum.
    droppedInSpell_ = 0;
}

void LimitedQueue::endSpellIfOnline() {
    if (droppedInSpell_ > 0 && !environment_->isOffline()) logSpell();
}

void LimitedQueue::enqueue(EventMessagePtr message) {
    // With a limit of 100, a message arriving at count 99 is still taken and one arriving at 100
    // is dropped. What is already queued stays, so the older messages win.
    if (environment_->isOffline() && wrapped().count() >= offlineMessagesCount_) {
        ++droppedInSpell_;
        ++droppedTotal_;
        return;
    }
    endSpellIfOnline();
    PersistentQueueProxy::enqueue(std::move(message));
}

EventMessagePtr LimitedQueue::dequeue() {
    endSpellIfOnline();
    return PersistentQueueProxy::dequeue();
}

void LimitedQueue::removeAt(std::int32_t index) {
    endSpellIfOnline();
    PersistentQueueProxy::removeAt(index);
}

}  // namespace services::analytics::sdk
