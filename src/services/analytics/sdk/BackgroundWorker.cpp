/*
 * Queues work and runs it oldest first on a repeating timer tick, so outside debug mode invoke
 * returns before the work is done. The tick, the stage's "deactivate" event and finish() drain the
 * same queue through runOne. Once destroyed_ is set, none of them runs anything more.
 */
#include "services/analytics/sdk/BackgroundWorker.hpp"

#include "platform/runtime/Runtime.hpp"

namespace services::analytics::sdk {

BackgroundWorker::BackgroundWorker(platform::runtime::Runtime& runtime, bool debug, double budgetMs, double tickMs,
                                   std::function<void()> beforeTick)
    : runtime_(runtime),
      debug_(debug),
      budgetMs_(budgetMs),
      tickMs_(tickMs),
      beforeTick_(std::move(beforeTick)),
      delays_(runtime.timers()) {
    deactivate_ = runtime_.stage().subscribe("deactivate", [this](platform::events::Event&) { runAll(); });
    schedule();
}

BackgroundWorker::~BackgroundWorker() {
    destroy();
}

std::shared_ptr<IAsyncAction> BackgroundWorker::invoke(std::function<void()> function) {
    auto action = std::make_shared<BackgroundAction>(std::move(function));
    // After destroy() the caller still gets an action, but it is neither queued nor run here.
    if (destroyed_) return action;
    if (!debug_) {
        waiting_.push_back(action);
        return action;
    }
    action->execute();
    if (&action->status() == &AsyncStatus::Exception()) std::rethrow_exception(action->exception());
    return action;
}

void BackgroundWorker::destroy() {
    destroyed_ = true;
    deactivate_.reset();
    delays_.cancelAll();
    waiting_.clear();
}

void BackgroundWorker::finish() {
    if (destroyed_) return;
    if (beforeTick_) beforeTick_();
    runAll();
    destroy();
}

void BackgroundWorker::schedule() {
    delays_.call(std::string(kKey), tickMs_, alive_, [this] { tick(); });
}

void BackgroundWorker::tick() {
    if (destroyed_) return;
    // Booked before any work, so an error thrown by beforeTick_ does not end the ticks.
    schedule();
    if (beforeTick_) beforeTick_();
    const double start = runtime_.clock().nowMs();
    while (!waiting_.empty() && !destroyed_) {
        runOne();
        // Checked after each piece: with a 30 ms budget and 20 ms pieces two run, since 20 is
        // within it and 40 is not.
        if (runtime_.clock().nowMs() - start > budgetMs_) break;
    }
}

void BackgroundWorker::runAll() {
    while (!waiting_.empty() && !destroyed_) runOne();
}

void BackgroundWorker::runOne() {
    auto action = std::move(waiting_.front());
    // Taken off before it runs, so work that calls invoke or destroy() can change the queue.
    waiting_.pop_front();
    action->execute();
    action->destroy();
}

}  // namespace services::analytics::sdk
