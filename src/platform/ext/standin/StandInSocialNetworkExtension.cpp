/*
 * Runs login, graph requests and request dialogs as asynchronous steps that end in events. A login
 * goes from overlay to answerLogin(), then through the client to finishLogin(), which stores the
 * token and its two expiry times. Graph traffic passes through graph(), which adds that token and
 * records the request in inFlight_ so that the destructor can cancel it. Refusals known at once
 * are posted with later(), while replies are dispatched directly with send(). Handlers that may
 * run late hold a weak reference to alive_ and do nothing once it has expired.
 */
#include "platform/ext/standin/StandInSocialNetworkExtension.hpp"

#include <algorithm>

#include "platform/net/PercentEncode.hpp"
#include "platform/runtime/Runtime.hpp"
#include "platform/trace/Trace.hpp"

namespace platform::ext::standin {

namespace {

using Json = nlohmann::ordered_json;

constexpr std::string_view kNotLoggedIn = "not logged in";
constexpr std::size_t kMaxErrorChars = 200;
constexpr std::size_t kMaxPathChars = 512;
constexpr std::string_view kMeFields = "id,name,first_name,last_name,locale,gender,picture";

std::string withoutTrailingSlash(std::string address) {
    while (!address.empty() && address.back() == '/') address.pop_back();
    return address;
}

/// Outside text cut for a log line: one line, at most kMaxErrorChars bytes.
std::string oneLine(std::string text) {
    if (text.size() > kMaxErrorChars) text.resize(kMaxErrorChars);
    // The cast matters where char is signed: bytes from 0x80 up would be negative, compare below
    // 0x20, and blank out all UTF-8 text.
    for (char& c : text)
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) c = ' ';
    return text;
}

/// A transport's reason as one short line, every address in it without its query (the token rides there).
std::string withoutQueries(const std::string& text) {
    std::string out;
    bool inQuery = false;
    for (const char c : text) {
        if (c == '?') inQuery = true;
        if (c == ' ') inQuery = false;
        if (!inQuery) out.push_back(c);
    }
    return oneLine(std::move(out));
}

// No parts gives nullopt, not an empty string, so that openDialog() can leave "to" out of the
// request altogether.
std::optional<std::string> joined(const std::vector<std::string>& parts) {
    if (parts.empty()) return std::nullopt;
    std::string out;
    for (const auto& part : parts) out += (out.empty() ? "" : ",") + part;
    return out;
}

// Empty items are skipped: ",a,,b," gives "a" and "b". After a trailing comma start equals the
// size, which the loop condition allows; find() then returns npos and the loop ends.
std::vector<std::string> split(const std::optional<std::string>& list) {
    std::vector<std::string> out;
    if (!list) return out;
    std::size_t start = 0;
    while (start <= list->size()) {
        const auto comma = list->find(',', start);
        const auto end = comma == std::string::npos ? list->size() : comma;
        if (end > start) out.push_back(list->substr(start, end - start));
        if (comma == std::string::npos) break;
        start = comma + 1;
    }
    return out;
}

// The match is exact, so "get" is as unknown as "PUT", and graphRequest() refuses both.
std::optional<net::HttpMethod> methodOf(const std::string& method) {
    if (method == "GET") return net::HttpMethod::Get;
    if (method == "POST") return net::HttpMethod::Post;
    if (method == "DELETE") return net::HttpMethod::Delete;
    return std::nullopt;
}

}  // namespace

StandInSocialNetworkExtension::StandInSocialNetworkExtension(runtime::Runtime& runtime, std::string standIn,
                                                             Options options)
    : runtime_(runtime), options_(std::move(options)) {
    standIn = withoutTrailingSlash(std::move(standIn));
    if (options_.graphUrl.empty()) options_.graphUrl = standIn + "/graph";
    options_.graphUrl = withoutTrailingSlash(std::move(options_.graphUrl));
    client_ =
        std::make_unique<StandInClient>(runtime, std::string(SocialNetworkStandInService::NAME), std::move(standIn));
}

StandInSocialNetworkExtension::StandInSocialNetworkExtension(runtime::Runtime& runtime,
                                                             std::shared_ptr<SocialNetworkStandInService> service,
                                                             Options options)
    : runtime_(runtime),
      options_(std::move(options)),
      client_(std::make_unique<StandInClient>(runtime, std::move(service), false)) {
    options_.graphUrl = withoutTrailingSlash(std::move(options_.graphUrl));
}

StandInSocialNetworkExtension::~StandInSocialNetworkExtension() {
    // Must come before the cancels: a handler that still runs then returns at its alive check,
    // before it would erase from inFlight_ under the loop below.
    alive_.reset();
    for (const auto id : inFlight_) runtime_.http().cancel(id);
    overlays_.clear();  // off the stage without answering
}

// The pointers stay owned by the extension and dangle once an answer has swept the closed overlay
// out, so callers should fetch them afresh and not keep them.
std::vector<StandInOverlay*> StandInSocialNetworkExtension::overlays() const {
    std::vector<StandInOverlay*> out;
    for (const auto& overlay : overlays_) out.push_back(overlay.get());
    return out;
}

// A listener may destroy the extension during the dispatch. Callers therefore make this their last
// step, or check a weak copy of alive_ before touching a member again.
void StandInSocialNetworkExtension::send(std::string_view type, Data data) {
    SocialNetworkExtensionEvent event(std::string(type), std::move(data));
    dispatchEvent(event);
}

// Posts the event as a task, so that a caller such as authenticate() can return before its
// listeners hear the result. The type is copied into a string because the view need not outlive
// this call.
void StandInSocialNetworkExtension::later(std::string_view type, Data data) {
    const std::weak_ptr<bool> alive = alive_;
    runtime_.tasks().post([this, alive, type = std::string(type), data = std::move(data)]() mutable {
        if (!alive.expired()) send(type, std::move(data));
    });
}

void StandInSocialNetworkExtension::init(const std::string& appId, const std::string&) {
    appId_ = appId;
}

// Expiry clears nothing: an outdated token_ stays stored, and this check is what hides it from
// accessToken(), accessTokenExpiry() and new requests.
bool StandInSocialNetworkExtension::isAuthenticated() const {
    return !token_.empty() && deadlineMs_ > runtime_.clock().nowMs();
}

std::string StandInSocialNetworkExtension::accessToken() const {
    return isAuthenticated() ? token_ : std::string();
}

// In whole seconds of the wall clock, unlike deadlineMs_, which is in milliseconds of nowMs(); 0
// means no live login.
long long StandInSocialNetworkExtension::accessTokenExpiry() const {
    return isAuthenticated() ? expiry_ : 0;
}

void StandInSocialNetworkExtension::authenticate(const std::string& permissions) {
    // A live login is confirmed again without an overlay, and the permissions passed in are not
    // looked at.
    if (isAuthenticated()) {
        later(LOGGED_IN, {});
        return;
    }
    if (loggingIn_) return;  // the login under way answers
    // Stays set from the overlay until a cancel or finishLogin() clears it. A path that ended the
    // login without clearing it would make every later authenticate() return silently once the
    // token is gone.
    loggingIn_ = true;
    StandInOverlay::Content content;
    content.title = "Social Network";
    content.rows = {"Log in to the social network?", "The desktop stand-in logs you in;",
                    "no real account is reached."};
    content.buttons = {{"Cancel", std::string(StandInOverlay::CANCEL)},
                       {"Log in", std::string(StandInOverlay::ACCEPT)}};
    content.backAnswer = std::string(StandInOverlay::CANCEL);
    // Only the exact cancel answer cancels; any other configured text, a misspelt one included,
    // counts as accept.
    content.headlessAnswer = options_.standInAnswer == StandInOverlay::CANCEL ? std::string(StandInOverlay::CANCEL)
                                                                              : std::string(StandInOverlay::ACCEPT);
    overlays_.push_back(std::make_unique<StandInOverlay>(
        runtime_, std::move(content),
        [this, permissions](const std::string& answer) { answerLogin(answer, permissions); }));
}

void StandInSocialNetworkExtension::answerLogin(const std::string& answer, const std::string& permissions) {
    std::erase_if(overlays_, [](const auto& overlay) { return !overlay->isOpen(); });
    if (answer != StandInOverlay::ACCEPT) {
        loggingIn_ = false;
        later(LOGIN_CANCELLED, {});
        return;
    }
    // The service decides how the login ends; pressing "Log in" only starts the call, and
    // loggingIn_ remains set until the reply.
    client_->call(std::string(SocialNetworkStandInService::LOGIN), Json{{"permissions", permissions}},
                  [this](const StandInResult& result) { finishLogin(result); });
}

// Ends a login in one event: LOGIN_FAILED for a failed call, otherwise whatever the service's
// outcome says. loggingIn_ is cleared first, so a listener may call authenticate() again from
// inside that event.
void StandInSocialNetworkExtension::finishLogin(const StandInResult& result) {
    loggingIn_ = false;
    if (!result.ok) {
        trace::Trace::write("SocialNetwork: the login failed: " + oneLine(result.error));
        Data data;
        data.errorMessage = oneLine(result.error);
        data.userErrorMessage = "The social network cannot be reached.";
        send(LOGIN_FAILED, std::move(data));
        return;
    }
    // Reads without checks because `ok` vouches for the body's shape. On a const JSON object,
    // operator[] with a missing key is undefined, so a field read here must be one the decoder has
    // checked.
    const auto& outcome = result.body["outcome"].get_ref<const std::string&>();
    if (outcome == SocialNetworkStandInService::SUCCESS) {
        token_ = result.body["accessToken"].get<std::string>();
        const auto seconds = result.body["expiresIn"].get<long long>();
        // One lifetime on two clocks. With expiresIn 3600, a wall clock of 1700000000000 ms gives
        // expiry_ 1700003600, and nowMs() of 5000 gives deadlineMs_ 3605000. The first is reported
        // to callers, the second decides isAuthenticated().
        expiry_ = runtime_.clock().wallClockMs() / 1000 + seconds;
        deadlineMs_ = runtime_.clock().nowMs() + static_cast<double>(seconds) * 1000.0;
        // Sent after token and times are stored, so a listener can start a graph request at once.
        send(LOGGED_IN, {});
    } else if (outcome == SocialNetworkStandInService::CANCEL) {
        send(LOGIN_CANCELLED, {});
    } else {
        // Every other outcome is a failure in the service's own words, cut to one line each.
        Data data;
        data.errorMessage = oneLine(result.body["errorMessage"].get<std::string>());
        data.userErrorMessage = oneLine(result.body["userErrorMessage"].get<std::string>());
        data.shouldNotify = result.body["shouldNotify"].get<bool>();
        send(LOGIN_FAILED, std::move(data));
    }
}

// Keeps a caller's path from changing the address it is put into. "me/friends" passes; "/me",
// "me/", "a//b", "me/../x" and "me?x=1" do not. The dot rules are wider than ".." alone: a segment
// that starts with a dot, or ends with one before a slash, is refused too.
bool StandInSocialNetworkExtension::isGraphPath(std::string_view path) {
    if (path.empty() || path.size() > kMaxPathChars || path.front() == '/' || path.back() == '/') return false;
    std::size_t segment = 0;
    for (const char c : path) {
        if (c == '/') {
            // Catches an empty segment between two slashes; the first line has already ruled out
            // empty ones at either end.
            if (segment == 0) return false;
            segment = 0;
            continue;
        }
        const bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' ||
                        c == '-' || c == '.' || c == ':';
        if (!ok) return false;
        ++segment;
    }
    // "." and ".." would climb out of the graph's base.
    return path != "." && path != ".." && path.find("./") == std::string_view::npos &&
           path.find("/.") == std::string_view::npos && !path.starts_with(".");
}

std::string StandInSocialNetworkExtension::percentEncoded(std::string_view text) {
    return net::percentEncode(text);
}

std::string StandInSocialNetworkExtension::graphError(const net::HttpResponse& response, int* code) {
    // With exceptions off, malformed text gives a discarded value, which the next line treats as
    // holding no error.
    const Json body = Json::parse(response.body, nullptr, false);
    if (body.is_discarded() || !body.is_object()) return {};
    const auto error = body.find("error");
    if (error == body.end() || !error->is_object()) return {};
    if (code != nullptr) {
        const auto c = error->find("code");
        // *code is written only for an integer, so the caller must set it beforehand.
        // {"error":{"message":"Expired","code":190}} returns "Expired" and sets 190.
        if (c != error->end() && c->is_number_integer()) *code = c->get<int>();
    }
    const auto message = error->find("message");
    // An error object without a text message still returns something, because an empty result
    // tells callers to fall back to the HTTP status.
    return message != error->end() && message->is_string() ? oneLine(message->get<std::string>())
                                                           : std::string("graph error");
}

// Expects a path that is already checked and a live token, since it tests neither. Params that are
// not an object are sent as none.
void StandInSocialNetworkExtension::graph(const std::string& path, net::HttpMethod method, const Json& params,
                                          Answer done) {
    std::string form;
    if (params.is_object())
        for (const auto& [name, value] : params.items()) {
            // Strings go in bare, other values as compact JSON: {"limit":5,"ids":[1,2]} becomes
            // "limit=5&ids=%5B1%2C2%5D". The replace handler keeps dump() from throwing on invalid
            // UTF-8 inside a nested value.
            const std::string text = value.is_string() ? value.get<std::string>()
                                                       : value.dump(-1, ' ', false, Json::error_handler_t::replace);
            form += (form.empty() ? "" : "&") + percentEncoded(name) + "=" + percentEncoded(text);
        }
    const std::string token = "access_token=" + percentEncoded(token_);
    net::HttpRequest request;
    request.method = method;
    request.url = options_.graphUrl + "/" + path + "?" + token;
    // The token rides in the query for every method. POST puts the parameters in the body; GET and
    // DELETE append them after the token.
    if (method == net::HttpMethod::Post) {
        request.body = form;
    } else if (!form.empty()) {
        request.url += "&" + form;
    }
    request.maxBodyBytes = kMaxGraphReplyBytes;
    // A redirect thus comes back as a reply with a status other than 200, and ends as a failed
    // request.
    request.followRedirects = false;
    const std::weak_ptr<bool> alive = alive_;
    // The handler needs the id that send() returns only after the handler has been built, so both
    // share this cell.
    auto id = std::make_shared<net::IHttpTransport::RequestId>(0);
    *id = runtime_.http().send(std::move(request),
                               [this, alive, id, done = std::move(done)](const net::HttpResponse& response) {
                                   if (alive.expired()) return;
                                   inFlight_.erase(*id);
                                   done(response);
                               });
    inFlight_.insert(*id);
}

// An empty `reason` marks success throughout; each branch that finds a fault must fill it, or the
// reply goes out as RAW_RESPONSE.
void StandInSocialNetworkExtension::answerGraph(const std::string& path, const net::HttpResponse& response) {
    Data data;
    data.kind = path;
    std::string reason;
    int code = 0;
    if (response.outcome != net::HttpOutcome::Completed) {
        reason = response.errorText.empty() ? std::string("no reply") : withoutQueries(response.errorText);
    } else if (response.status != 200) {
        reason = graphError(response, &code);
        if (reason.empty()) reason = "status " + std::to_string(response.status);
    } else {
        data.data = Json::parse(response.body, nullptr, false);
        if (data.data.is_discarded() || !data.data.is_object()) reason = "the graph's reply is not a JSON object";
    }
    if (reason.empty()) {
        send(RAW_RESPONSE, std::move(data));
        return;
    }
    // The path alone: the address carries the token.
    trace::Trace::write("SocialNetwork: the graph request " + path + " failed: " + reason);
    // Replaces a discarded or non-object value, so listeners of a failure find null here.
    data.data = nullptr;
    data.errorMessage = reason;
    const bool expired = code == 190;
    // Taken before the event because a listener may destroy the extension, after which alive_
    // itself could not be read.
    const std::weak_ptr<bool> alive = alive_;
    send(REQUEST_FAILED, std::move(data));
    // Error code 190 also ends the login, after the request's own failure is told. When several
    // requests fail this way, the first clears token_ and the others find it empty, so LOGGED_OUT
    // is not repeated. The state is cleared before the event so that listeners already see no
    // login.
    if (expired && !alive.expired() && !token_.empty()) {
        token_.clear();
        expiry_ = 0;
        deadlineMs_ = 0;
        send(LOGGED_OUT, {});
    }
}

// Has no reply path of its own: the profile arrives as RAW_RESPONSE with ME_PATH as its kind, and
// a missing login is refused as for any graph request.
void StandInSocialNetworkExtension::requestMe() {
    graphRequest(std::string(ME_PATH), "GET", Json{{"fields", kMeFields}}, {});
}

// The checks run in order and the first to fail names the reason, so a request without a login
// never reports a bad method or path. Only a request that passes all three reaches graph(). The
// last parameter is ignored.
void StandInSocialNetworkExtension::graphRequest(const std::string& path, const std::string& method, const Json& params,
                                                 const std::string&) {
    Data failed;
    failed.kind = path;
    const auto verb = methodOf(method);
    if (!isAuthenticated()) {
        failed.errorMessage = std::string(kNotLoggedIn);
    } else if (!verb) {
        failed.errorMessage = "unknown method";
    } else if (!isGraphPath(path)) {
        // A refused path is arbitrary caller text, so neither the event nor the trace repeats it.
        failed.kind = "";
        failed.errorMessage = "not a graph path";
        trace::Trace::write("SocialNetwork: a graph request with a path that is not one was refused");
    } else {
        // The path is captured by value because the reply comes after this call's arguments may
        // have gone. Capturing `this` relies on graph() checking alive_ before it calls the
        // handler.
        graph(path, *verb, params, [this, path](const net::HttpResponse& response) { answerGraph(path, response); });
        return;
    }
    later(REQUEST_FAILED, std::move(failed));
}

void StandInSocialNetworkExtension::showGameRequestDialog(const std::string& message, const std::string& title,
                                                          const std::string& data,
                                                          const std::optional<std::string>& filters,
                                                          const std::optional<std::string>& toUsers,
                                                          const std::optional<std::string>& excludeUsers) {
    openDialog(message, title, data, filters, toUsers, excludeUsers);
}

void StandInSocialNetworkExtension::showRequestDialog(const std::string& message, const std::string& title,
                                                      const std::string& data,
                                                      const std::optional<std::string>& filters,
                                                      const std::optional<std::string>& toUsers,
                                                      const std::optional<std::string>& excludeUsers) {
    openDialog(message, title, data, filters, toUsers, excludeUsers);
}

void StandInSocialNetworkExtension::openDialog(const std::string& message, const std::string& title,
                                               const std::string& data, const std::optional<std::string>& filters,
                                               const std::optional<std::string>& toUsers,
                                               const std::optional<std::string>& excludeUsers) {
    if (!isAuthenticated()) {
        Data failed;
        failed.kind = std::string(DIALOG_APP_REQUESTS);
        failed.errorMessage = std::string(kNotLoggedIn);
        later(DIALOG_FAILED, std::move(failed));
        return;
    }
    // Splitting and joining again tidies the list: "12,,34," shows as "To: 2 friends" and is sent
    // as "12,34".
    const auto recipients = split(toUsers);
    StandInOverlay::Content content;
    content.title = title.empty() ? std::string("Send a request") : title;
    content.rows = {message};
    content.rows.push_back(recipients.empty() ? std::string("To: friends you choose")
                                              : "To: " + std::to_string(recipients.size()) + " friend" +
                                                    (recipients.size() == 1 ? "" : "s"));
    content.buttons = {{"Cancel", std::string(StandInOverlay::CANCEL)}, {"Send", std::string(StandInOverlay::ACCEPT)}};
    content.backAnswer = std::string(StandInOverlay::CANCEL);
    content.headlessAnswer = options_.standInAnswer == StandInOverlay::CANCEL ? std::string(StandInOverlay::CANCEL)
                                                                              : std::string(StandInOverlay::ACCEPT);
    // Carries the title as given, even when it is empty and the overlay shows its default. The
    // optional fields are added only when present, so an absent filter is not sent as an empty
    // one.
    Json params = {{"message", message}, {"title", title}, {"data", data}};
    if (const auto to = joined(recipients)) params["to"] = *to;
    if (filters) params["filters"] = *filters;
    if (excludeUsers) params["exclude_ids"] = *excludeUsers;
    overlays_.push_back(std::make_unique<StandInOverlay>(
        runtime_, std::move(content), [this, params = std::move(params)](const std::string& answer) {
            std::erase_if(overlays_, [](const auto& overlay) { return !overlay->isOpen(); });
            Data result;
            result.kind = std::string(DIALOG_APP_REQUESTS);
            if (answer != StandInOverlay::ACCEPT) {
                later(DIALOG_CANCELLED, std::move(result));
                return;
            }
            // Asked again because the login may have expired, or been ended by a failed graph
            // request, while the dialog stood open.
            if (!isAuthenticated()) {
                result.errorMessage = std::string(kNotLoggedIn);
                later(DIALOG_FAILED, std::move(result));
                return;
            }
            // The fixed path needs no isGraphPath() check. The reply is handled here and not in
            // answerGraph(), so that it ends in dialog events with the dialog's kind.
            graph("me/apprequests", net::HttpMethod::Post, params, [this](const net::HttpResponse& response) {
                Data done;
                done.kind = std::string(DIALOG_APP_REQUESTS);
                int code = 0;
                if (response.outcome == net::HttpOutcome::Completed && response.status == 200) {
                    done.data = Json::parse(response.body, nullptr, false);
                    // Only a JSON object with status 200 finishes the dialog; anything else falls
                    // through to the shared failure steps below.
                    if (!done.data.is_discarded() && done.data.is_object()) {
                        send(DIALOG_FINISHED, std::move(done));
                        return;
                    }
                    done.errorMessage = "the graph's reply is not JSON";
                } else if (response.outcome == net::HttpOutcome::Completed) {
                    done.errorMessage = graphError(response, &code);
                    if (done.errorMessage.empty()) done.errorMessage = "status " + std::to_string(response.status);
                } else {
                    done.errorMessage =
                        response.errorText.empty() ? std::string("no reply") : withoutQueries(response.errorText);
                }
                trace::Trace::write("SocialNetwork: the request could not be sent: " + done.errorMessage);
                // The parse may have left a discarded value or an array here; the failure event
                // carries null instead.
                done.data = nullptr;
                send(DIALOG_FAILED, std::move(done));
            });
        }));
}

}  // namespace platform::ext::standin
