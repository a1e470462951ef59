/*
 * Carries requests to a service and manages the token they need. call sends at once when a token
 * is held, and otherwise parks the request in queued_ until the sign-in has an answer; flushQueue
 * then sends the parked requests or fails them with the sign-in's error. Both routes, in process
 * and over the network, meet in send, where the answer is decoded the same way. Callbacks may
 * destroy the client, so alive_ is watched through weak pointers before members are touched again.
 */
#include "platform/ext/standin/StandInClient.hpp"

#include "platform/runtime/Runtime.hpp"
#include "platform/trace/Trace.hpp"

namespace platform::ext::standin {

namespace {

using Json = nlohmann::ordered_json;

// Invalid UTF-8 is replaced; by default dump would throw on it.
std::string dumped(const Json& value) {
    return value.dump(-1, ' ', false, Json::error_handler_t::replace);
}

std::string withoutTrailingSlash(std::string address) {
    while (!address.empty() && address.back() == '/') address.pop_back();
    return address;
}

}  // namespace

StandInClient::StandInClient(runtime::Runtime& runtime, std::string serviceName, std::string address)
    : runtime_(runtime), serviceName_(std::move(serviceName)), address_(withoutTrailingSlash(std::move(address))) {}

// serviceName_ is declared before service_, so the name is read before the pointer is moved away.
StandInClient::StandInClient(runtime::Runtime& runtime, std::shared_ptr<StandInService> service, bool persist)
    : runtime_(runtime), serviceName_(service->name()), service_(std::move(service)), persist_(persist) {
    if (!persist_) return;
    try {
        const auto store = runtime_.sharedObjects().getLocal(STORE_NAME);
        const auto* value = store->get(serviceName_);
        if (value == nullptr || std::holds_alternative<std::monostate>(*value)) return;
        const auto* text = std::get_if<std::string>(value);
        const Json state = text != nullptr ? Json::parse(*text, nullptr, false) : Json(nullptr);
        // Damaged text reaches restore as a discarded value, and a kept value that is not text as
        // null, so restore must cope with both.
        service_->restore(state);
        if (text == nullptr || state.is_discarded())
            trace::Trace::write("StandIns: the kept state of " + serviceName_ + " is damaged; starting afresh");
    } catch (const std::exception& e) {
        trace::Trace::write("StandIns: the kept state of " + serviceName_ + " could not be read: " + e.what());
    }
}

// Answers already posted for an in-process service are not cancelled here; they find alive_
// expired and do nothing.
StandInClient::~StandInClient() {
    for (const auto id : inFlight_) runtime_.http().cancel(id);
}

void StandInClient::signIn(Json body, Json againBody, Done done) {
    againBody_ = std::move(againBody);
    startSignIn(std::move(body), std::move(done));
}

void StandInClient::call(std::string op, Json body, Done done) {
    if (signingIn_ || token_.empty()) {
        queued_.push_back({std::move(op), std::move(body), std::move(done)});
        if (!signingIn_) startSignIn(againBody_, {});
        return;
    }
    sendWithToken(std::move(op), std::move(body), std::move(done), false);
}

void StandInClient::startSignIn(Json body, Done done) {
    signingIn_ = true;
    token_.clear();
    send(std::string(StandInService::SIGN_IN), std::move(body), [this, done](const StandInResult& result) {
        signingIn_ = false;
        if (result.ok) token_ = result.body["token"].get<std::string>();
        // done may destroy the client, so a local weak pointer is checked before the queue is
        // touched. The sign-in's own answer comes before those of the queued calls.
        const std::weak_ptr<bool> alive = alive_;
        if (done) done(result);
        if (alive.expired()) return;
        flushQueue(result.ok ? nullptr : &result);
    });
}

void StandInClient::sendWithToken(std::string op, Json body, Done done, bool retried) {
    // A copy for the second try is kept on the first try alone. A refused call goes back to
    // queued_, and flushQueue sends it with retried set, so a second refusal reaches done instead
    // of looping.
    Json again = retried ? Json() : body;
    std::string opAgain = retried ? std::string() : op;
    send(std::move(op), std::move(body),
         [this, done, retried, again = std::move(again), opAgain = std::move(opAgain)](const StandInResult& result) {
             if (result.unauthorized() && !retried) {
                 // The token expired or the service forgot it: sign in again once, then ask again.
                 token_.clear();
                 queued_.push_back({opAgain, again, done});
                 if (!signingIn_) startSignIn(againBody_, {});
                 return;
             }
             if (done) done(result);
         });
}

void StandInClient::flushQueue(const StandInResult* failure) {
    std::deque<Queued> waiting;
    // Taken out in one swap, so a call that a callback makes meanwhile lands in the new queue and
    // is not failed by this same loop.
    waiting.swap(queued_);
    const std::weak_ptr<bool> alive = alive_;
    while (!waiting.empty()) {
        Queued next = std::move(waiting.front());
        waiting.pop_front();
        if (failure != nullptr) {
            if (next.done) next.done(*failure);
            if (alive.expired()) return;
        } else {
            // Sent after a fresh sign-in: a refusal now is final.
            sendWithToken(std::move(next.op), std::move(next.body), std::move(next.done), true);
        }
    }
}

void StandInClient::send(std::string op, Json body, std::function<void(const StandInResult&)> then) {
    const std::weak_ptr<bool> alive = alive_;
    if (service_) {
        // The service takes the request now; its answer comes on a later turn, like one over the network.
        const StandInReply reply = service_->handle(op, token_, body);
        save();
        net::HttpResponse response;
        response.outcome = net::HttpOutcome::Completed;
        response.status = reply.status;
        response.body = dumped(reply.body);
        // The task copies the service name because the client may be gone by then; the callers'
        // callbacks capture the client, so alive has to be checked before then runs.
        runtime_.tasks().post([alive, service = serviceName_, op = std::move(op), response = std::move(response),
                               then = std::move(then)] {
            if (alive.expired()) return;
            then(decodeStandInReply(service, op, response));
        });
        return;
    }
    net::HttpRequest request;
    request.url = address_ + "/" + serviceName_ + "/" + op;
    request.method = net::HttpMethod::Post;
    request.contentType = "application/json";
    request.body = dumped(body);
    request.maxBodyBytes = kMaxStandInReplyBytes;
    request.followRedirects = false;
    if (op != StandInService::SIGN_IN && !token_.empty())
        request.headers.push_back({"Authorization", "Bearer " + token_});
    // The callback needs the id that send has yet to return, so both share this cell. The
    // transport must not answer from inside send: the erase would see 0, and the insert below
    // would keep a finished id.
    auto id = std::make_shared<net::IHttpTransport::RequestId>(0);
    *id = runtime_.http().send(
        std::move(request), [this, alive, id, op = std::move(op), then = std::move(then)](const net::HttpResponse& r) {
            if (alive.expired()) return;
            inFlight_.erase(*id);
            then(decodeStandInReply(serviceName_, op, r));
        });
    inFlight_.insert(*id);
}

void StandInClient::save() {
    if (!persist_) return;
    try {
        const auto store = runtime_.sharedObjects().getLocal(STORE_NAME);
        store->set(serviceName_, dumped(service_->state()));
        store->flush();
    } catch (const std::exception& e) {
        trace::Trace::write("StandIns: the state of " + serviceName_ + " was not kept: " + e.what());
    }
}

}  // namespace platform::ext::standin
