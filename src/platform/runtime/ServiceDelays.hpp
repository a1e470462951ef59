// Delayed calls of the services, by key, on the runtime's timers: no screen change purges them. Owned by whoever
// makes it (a service, a stand-in); it borrows the timer scheduler, which must outlive it.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "platform/runtime/Timer.hpp"

namespace platform::runtime {

class ServiceDelays {
public:
    explicit ServiceDelays(TimerScheduler& timers);
    explicit ServiceDelays(TimerScheduler&&) = delete;
    ~ServiceDelays();
    ServiceDelays(const ServiceDelays&) = delete;
    ServiceDelays& operator=(const ServiceDelays&) = delete;

    /// Calls `call` once, `delayMs` from now, from a later timer advance. A call already waiting under the key is
    /// cancelled first. `target` is held weakly: when it has gone by then, nothing runs. While the call runs it is
    /// held, so a token passed as `target` cannot tell inside the call that its owner has gone.
    void call(std::string key, double delayMs, std::weak_ptr<const void> target, std::function<void()> call);
    /// The waiting call under the key never runs; nothing when there is none.
    void cancel(std::string_view key);
    void cancelAll();
    [[nodiscard]] bool isWaiting(std::string_view key) const;
    [[nodiscard]] std::size_t waitingCount() const { return waiting_.size(); }

private:
    struct Waiting;
    TimerScheduler& timers_;
    std::map<std::string, std::unique_ptr<Waiting>, std::less<>> waiting_;
};

}  // namespace platform::runtime
