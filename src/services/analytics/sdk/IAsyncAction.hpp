// The result of every tracking operation: its state, its error, and a "complete" event once it ends. The
// action owns its work and its listeners until destroy().
#pragma once

#include <exception>
#include <string_view>

#include "platform/events/EventDispatcher.hpp"
#include "services/analytics/sdk/AsyncStatus.hpp"

namespace services::analytics::sdk {

/// "complete" listeners are told once when the action reaches Completed, Exception or Canceled, then dropped;
/// one added after that is told at once.
class IAsyncAction : public platform::events::EventDispatcher {
public:
    static constexpr std::string_view kQualifiedName = "analytics.sdk::IAsyncAction";
    static constexpr std::string_view COMPLETE = "complete";

    /// Started until the work ran; Completed or Exception after it; Canceled after cancel().
    [[nodiscard]] virtual const AsyncStatus& status() const = 0;
    /// The failed work's error; null otherwise.
    [[nodiscard]] virtual std::exception_ptr exception() const = 0;
    /// Runs the work.
    virtual void execute() = 0;
    /// Canceled, and the listeners told; the work still runs in its turn, without a second notice.
    virtual void cancel() = 0;
    /// Drops the work and the listeners.
    virtual void destroy() = 0;
};

}  // namespace services::analytics::sdk
