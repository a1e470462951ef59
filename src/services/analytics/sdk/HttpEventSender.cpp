/*
 * Turns messages, batches and pings into HTTP requests and reports how each one ends. Every
 * request gets its own client, kept in the in-flight list with its callback. When the client
 * dispatches a result word, finished removes the entry, dispatches the word to the sender's own
 * listeners and then runs the callback.
 */
#include "services/analytics/sdk/HttpEventSender.hpp"

#include <algorithm>
#include <utility>

#include "platform/trace/Trace.hpp"
#include "services/analytics/sdk/EventCorruptedException.hpp"

namespace services::analytics::sdk {

namespace {

// Invalid UTF-8 is replaced instead of making dump throw, so one bad text does not stop the whole
// request.
std::string jsonText(const nlohmann::ordered_json& json) {
    return json.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
}

}  // namespace

HttpEventSender::HttpEventSender(platform::runtime::Runtime& runtime, std::string baseAddress)
    : runtime_(runtime), baseAddress_(std::move(baseAddress)) {}

HttpEventSender::~HttpEventSender() {
    // The listeners capture this sender, so they are removed in case a client is still held
    // elsewhere.
    for (auto& entry : inFlight_) {
        entry.client->removeEventListenersOf(this);
        entry.client->destroy();
    }
}

void HttpEventSender::send(const EventMessage& eventMessage, Callback callback) {
    // Thrown before a request exists, so the callback is not run for a rejected message.
    if (!eventMessage.eventId || !eventMessage.eventName)
        throw EventCorruptedException("EventMessage must be not empty.");
    start(TRACK_PATH, jsonText(eventMessage.toJson()), platform::net::HttpMethod::Post, std::move(callback));
}

void HttpEventSender::sendBatch(const EventMessageBatch& eventMessageBatch, Callback callback) {
    if (eventMessageBatch.eventMessages.empty()) throw EventCorruptedException("EventMessageBatch must be not empty.");
    start(BATCH_PATH, jsonText(eventMessageBatch.toJson()), platform::net::HttpMethod::Post, std::move(callback));
}

void HttpEventSender::sendPing(Callback callback) {
    start(PING_PATH, {}, platform::net::HttpMethod::Get, std::move(callback));
}

std::shared_ptr<HttpClient> HttpEventSender::makeClient(std::string requestUri) {
    return std::make_shared<HttpClient>(runtime_, std::move(requestUri));
}

void HttpEventSender::start(std::string_view path, std::string body, platform::net::HttpMethod method,
                            Callback callback) {
    auto client = makeClient(baseAddress_ + std::string(path));
    // The listeners capture a raw pointer used just for comparison; a shared one would make the
    // client own itself through its listeners.
    const HttpClient* key = client.get();
    for (const auto word : {HttpClient::COMPLETE, HttpClient::SERVER_DECLINE, HttpClient::ERROR})
        client->addEventListener(
            word, [this, key](platform::events::Event& event) { finished(key, event.type()); }, this);
    if (method == platform::net::HttpMethod::Post)
        platform::trace::Trace::write("Analytics request " + std::string(path) + ": " + body);
    // Filed before sending, so that finished can find the entry by its client.
    inFlight_.push_back({client, std::move(callback)});
    client->send(std::move(body), method);
}

void HttpEventSender::finished(const HttpClient* client, std::string_view word) {
    const auto it = std::find_if(inFlight_.begin(), inFlight_.end(),
                                 [client](const InFlight& entry) { return entry.client.get() == client; });
    if (it == inFlight_.end()) return;
    // Moved out and erased before anything is notified, because a listener or callback may start
    // another request and change the vector. The local entry also keeps the client and callback
    // alive until the end.
    InFlight entry = std::move(*it);
    inFlight_.erase(it);
    entry.client->removeEventListenersOf(this);

    const std::string result(word);
    // A listener may destroy the sender during the dispatch. The weak pointer then expires, and
    // the callback is skipped without touching any member.
    const std::weak_ptr<bool> alive = alive_;
    dispatchEventType(result);
    if (alive.expired()) return;
    if (entry.callback) entry.callback(result);
}

}  // namespace services::analytics::sdk
