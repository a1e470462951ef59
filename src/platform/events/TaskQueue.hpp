// Work for a later turn of the loop: completions that must not run inside the call that started them.
#pragma once

#include <functional>
#include <vector>

namespace platform::events {

class TaskQueue {
public:
    using Task = std::function<void()>;

    /// Runs `task` on the next call of runPending (never inside post).
    void post(Task task);
    /// Runs the tasks posted before this call, in order; tasks they post wait for the next turn.
    /// A task that throws does not lose the ones after it: they run on the next turn.
    void runPending();
    [[nodiscard]] bool empty() const { return pending_.empty(); }
    [[nodiscard]] std::size_t size() const { return pending_.size(); }
    void clear() { pending_.clear(); }

private:
    std::vector<Task> pending_;
    std::vector<Task> running_;
};

}  // namespace platform::events
