/*
 * Writes a trace line for each send and batch, then leaves the work to the SDK sender, which gets
 * its clients from the makeClient override here.
 */
#include "services/analytics/ta/TAEventSender.hpp"

#include <utility>

#include "platform/trace/Trace.hpp"

namespace services::analytics::ta {

void TAEventSender::send(const sdk::EventMessage& eventMessage, Callback callback) {
    // An unset event name is traced as "(null)"; the message is still passed on.
    platform::trace::Trace::write("TAEventSender: send " + eventMessage.eventName.value_or("(null)"));
    sdk::HttpEventSender::send(eventMessage, std::move(callback));
}

void TAEventSender::sendBatch(const sdk::EventMessageBatch& eventMessageBatch, Callback callback) {
    platform::trace::Trace::write("TAEventSender: sendBatch of " +
                                  std::to_string(eventMessageBatch.eventMessages.size()));
    sdk::HttpEventSender::sendBatch(eventMessageBatch, std::move(callback));
}

// HttpClient here is the TA package's class, returned as its SDK base.
std::shared_ptr<sdk::HttpClient> TAEventSender::makeClient(std::string requestUri) {
    return std::make_shared<HttpClient>(runtime(), std::move(requestUri));
}

}  // namespace services::analytics::ta
