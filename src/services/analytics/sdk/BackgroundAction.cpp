/*
 * Runs one function, keeps how it ended and tells the complete listeners, which are dropped after
 * that one call. A listener that comes late is served from the kept status.
 */
#include "services/analytics/sdk/BackgroundAction.hpp"

#include "platform/events/Event.hpp"

namespace services::analytics::sdk {

void BackgroundAction::execute() {
    if (!function_) return;
    // Taken out before the call, so a second execute(), even from inside the function, finds
    // nothing to run.
    auto function = std::move(function_);
    function_ = nullptr;
    try {
        function();
        status_ = &AsyncStatus::Completed();
    } catch (...) {
        exception_ = std::current_exception();
        status_ = &AsyncStatus::Exception();
    }
    notify();
}

void BackgroundAction::cancel() {
    status_ = &AsyncStatus::Canceled();
    notify();
}

// The status and the exception stay readable for callers that still hold the action.
void BackgroundAction::destroy() {
    for (auto id : listeners_) removeEventListener(id);
    listeners_.clear();
    function_ = nullptr;
}

void BackgroundAction::addCompleteListener(Callback listener) {
    listeners_.push_back(addEventListener(COMPLETE, std::move(listener)));
    if (status_ != &AsyncStatus::Started()) notify();
}

void BackgroundAction::notify() {
    platform::events::Event event{std::string(COMPLETE)};
    dispatchEvent(event);
    for (auto id : listeners_) removeEventListener(id);
    listeners_.clear();
}

}  // namespace services::analytics::sdk
