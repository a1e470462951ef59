/*
 * Runs posted tasks in batches: swapping the two vectors fixes the batch, so tasks posted
 * meanwhile collect in pending_.
 */
#include "platform/events/TaskQueue.hpp"

namespace platform::events {

void TaskQueue::post(Task task) {
    if (task) pending_.push_back(std::move(task));
}

void TaskQueue::runPending() {
    if (pending_.empty()) return;
    running_.swap(pending_);
    std::size_t i = 0;
    try {
        for (; i < running_.size(); ++i) {
            Task task = std::move(running_[i]);
            task();
        }
    } catch (...) {
        // Put the unrun tasks back in front of anything posted meanwhile.
        std::vector<Task> rest;
        // With five tasks and a throw at i = 2, two are left to requeue (5 - 2 - 1); the one that
        // threw is not retried.
        rest.reserve(running_.size() - i - 1 + pending_.size());
        for (std::size_t j = i + 1; j < running_.size(); ++j) rest.push_back(std::move(running_[j]));
        for (auto& t : pending_) rest.push_back(std::move(t));
        pending_.swap(rest);
        running_.clear();
        throw;
    }
    running_.clear();
}

}  // namespace platform::events
