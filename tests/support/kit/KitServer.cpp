/*
 * Runs an HTTPS server on loopback whose routes can be told to misbehave. Each request goes
 * through respond(), which under one mutex records it, picks the route and takes at most one
 * planned fault, then outside the lock calls the listener and either applies the fault or runs the
 * handler. Start and stop can repeat on the same port; stopping wakes the waiting faults before
 * the server thread is joined. The helpers at the top compare names and hide secret values for the
 * log line.
 */
#include "support/kit/KitServer.hpp"

#include <arpa/inet.h>
#include <httplib.h>
#include <netinet/in.h>
#include <stdlib.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <nlohmann/json.hpp>
#include <optional>
#include <random>
#include <system_error>

namespace kit {

namespace {

using namespace std::chrono_literals;

// Caps one write of filler. The oversized bodies send at most this much per provider call, so a
// stop is noticed between chunks.
constexpr std::size_t kChunk = 64 * 1024;

bool sameText(std::string_view a, std::string_view b) {
    // The characters are taken as unsigned because std::tolower is undefined for negative values
    // other than EOF.
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](unsigned char x, unsigned char y) {
               return std::tolower(x) == std::tolower(y);
           });
}

// Gives what follows the first "?", still encoded, or an empty string when there is none.
std::string queryOf(const std::string& target) {
    const auto mark = target.find('?');
    return mark == std::string::npos ? std::string{} : target.substr(mark + 1);
}

void writeFiller(httplib::DataSink& sink, std::size_t count) {
    static const std::string filler(kChunk, 'a');
    // Larger counts go out in pieces of the one shared buffer: 150000 bytes are written as 65536,
    // 65536 and 18928.
    while (count > 0) {
        const std::size_t n = std::min(count, filler.size());
        sink.write(filler.data(), n);
        count -= n;
    }
}

/// Request fields that carry a secret: a log line keeps their length only.
bool isSecretName(std::string_view name) {
    static constexpr std::string_view kNames[] = {
        "userAuthToken",         "userSessionKey",     "sign",      "password",
        "externalUserAuthToken", "fb_app_accesstoken", "AuthToken", "token",
        "access_token",          "accessToken"};
    // Matches whole names without regard to case: "SIGN" is secret, "signature" is not.
    return std::any_of(std::begin(kNames), std::end(kNames), [&](std::string_view n) { return sameText(n, name); });
}

std::string redacted(std::size_t length) {
    return "[redacted, " + std::to_string(length) + " characters]";
}

std::string redacted(const nlohmann::ordered_json& value) {
    // A string counts its own bytes without quotes; other values count their serialized form, so
    // the number 12345 gives 5.
    return redacted(value.is_string() ? value.get<std::string>().size() : value.dump().size());
}

/// Replaces every secret member, and the "Value" of a {"Name": secret, "Value"} pair, in place; true when any was.
bool redactSecrets(nlohmann::ordered_json& value) {
    bool changed = false;
    if (value.is_object()) {
        const auto name = value.find("Name");
        // Covers name and value pairs: {"Name": "password", "Value": "abc"} keeps its Name, and
        // Value becomes "[redacted, 3 characters]".
        const bool secretPair = name != value.end() && name->is_string() && isSecretName(name->get<std::string>());
        for (auto& [key, member] : value.items()) {
            if (isSecretName(key) || (secretPair && key == "Value")) {
                // A null stays null, so the log still shows that no value was given.
                if (!member.is_null()) {
                    member = redacted(member);
                    changed = true;
                }
            } else {
                // The recursive call stands left of the "||" so that it runs even when changed is
                // already true; swapped, later members would be skipped after the first hit.
                changed = redactSecrets(member) || changed;
            }
        }
    } else if (value.is_array()) {
        for (auto& item : value) changed = redactSecrets(item) || changed;
    }
    return changed;
}

/// The query with the values of secret names replaced by their length.
std::string redactedQuery(std::string_view query) {
    std::string out;
    std::size_t start = 0;
    for (;;) {
        const auto amp = query.find('&', start);
        // Without a further "&" the npos is passed on as the length, which takes the rest of the
        // query.
        const std::string_view pair = query.substr(start, amp == std::string_view::npos ? amp : amp - start);
        const auto eq = pair.find('=');
        // "a=1&sign=abcd" becomes "a=1&sign=[redacted, 4 characters]"; the name and the order of
        // the pairs are kept.
        if (eq != std::string_view::npos && isSecretName(pair.substr(0, eq)))
            out += std::string(pair.substr(0, eq + 1)) + redacted(pair.size() - eq - 1);
        else
            out += pair;
        if (amp == std::string_view::npos) return out;
        out += '&';
        start = amp + 1;
    }
}

}  // namespace

std::string Recorded::header(std::string_view name) const {
    // The first header with that name wins, whatever its case; a missing one gives an empty
    // string, the same as an empty header.
    for (const auto& [key, value] : headers)
        if (sameText(key, name)) return value;
    return {};
}

std::string Recorded::logLine() const {
    nlohmann::ordered_json fields = nlohmann::ordered_json::object();
    for (const auto& [name, value] : headers) {
        if (!sameText(name, "Authorization")) {
            fields[name] = value;
            continue;
        }
        // The scheme is kept with its blank: "Bearer abc123" is logged as "Bearer [redacted, 6
        // characters]". Without a blank the whole value is replaced.
        const auto space = value.find(' ');
        const std::string scheme = space == std::string::npos ? std::string{} : value.substr(0, space + 1);
        fields[name] = scheme + "[redacted, " + std::to_string(value.size() - scheme.size()) + " characters]";
    }
    std::string shownBody = body;
    // The body is written anew only if a secret was replaced; otherwise its original text, spacing
    // included, goes into the line. Text that isn't JSON takes that way too.
    if (auto parsed = nlohmann::ordered_json::parse(body, nullptr, false);
        !parsed.is_discarded() && redactSecrets(parsed))
        shownBody = parsed.dump();
    nlohmann::ordered_json line{
        {"method", method}, {"path", path}, {"query", redactedQuery(query)}, {"headers", fields}, {"body", shownBody}};
    if (!fault.empty()) line["fault"] = fault;
    // Bytes that aren't UTF-8 would make dump() throw; this handler puts replacement characters in
    // their place.
    return line.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
}

KitServer::KitServer(int port) : authority_("Soliva Kit Authority"), port_(port) {
    char pattern[] = "/tmp/soliva-kit-XXXXXX";
    // Any failed step returns before ok_ is assigned from listen(), so a caller has to check for
    // success before using the server.
    if (mkdtemp(pattern) == nullptr) return;
    dir_ = pattern;
    // The certificate names localhost as well as the address, because the redirect to another host
    // leads to this same server as localhost by default.
    leaf_ = authority_.issueLeaf("IP:127.0.0.1,DNS:localhost");
    if (!leaf_.ok() || !authority_.writePem(caFile())) return;
    ok_ = listen();
}

KitServer::~KitServer() {
    // Comes first because the server's handlers and body providers use this object; they must be
    // finished before its members go.
    stopListening();
    std::error_code ignored;
    // The error code overload keeps a failed removal from throwing out of the destructor.
    if (!dir_.empty()) std::filesystem::remove_all(dir_, ignored);
}

std::string KitServer::origin() const {
    return "https://127.0.0.1:" + std::to_string(port_);
}

std::string KitServer::url(const std::string& path) const {
    return origin() + path;
}

void KitServer::route(const std::string& path, Handler handler) {
    const std::lock_guard lock(mutex_);
    // Replaces the handler alone; faults already planned for the path stay queued.
    exact_[path].handler = std::move(handler);
}

void KitServer::routePrefix(const std::string& prefix, Handler handler) {
    const std::lock_guard lock(mutex_);
    prefixes_[prefix].handler = std::move(handler);
}

void KitServer::serve(const std::string& path, Reply reply) {
    route(path, [reply = std::move(reply)](const Recorded&) { return reply; });
}

void KitServer::plan(const std::string& key, Fault fault, int times) {
    const std::lock_guard lock(mutex_);
    // A key registered as a prefix gets the fault for the whole prefix, any other key becomes an
    // exact path, created if needed. A prefix must therefore be routed before faults are planned
    // on it.
    Route& r = prefixes_.contains(key) ? prefixes_[key] : exact_[key];
    for (int i = 0; i < times; ++i) r.faults.push_back(fault);
}

void KitServer::clearPlan(const std::string& key) {
    const std::lock_guard lock(mutex_);
    if (auto it = exact_.find(key); it != exact_.end()) it->second.faults.clear();
    if (auto it = prefixes_.find(key); it != prefixes_.end()) it->second.faults.clear();
}

bool KitServer::takeDown() {
    // port_ keeps its value, so bringUp() returns to the address clients already know.
    stopListening();
    return !isUp();
}

bool KitServer::bringUp() {
    return isUp() || listen();
}

bool KitServer::isUp() const {
    return server_ && server_->is_running();
}

void KitServer::setListener(Listener listener) {
    const std::lock_guard lock(mutex_);
    listener_ = std::move(listener);
}

std::vector<Recorded> KitServer::requests() const {
    const std::lock_guard lock(mutex_);
    return heard_;
}

std::size_t KitServer::hits(const std::string& path) const {
    const std::lock_guard lock(mutex_);
    return static_cast<std::size_t>(
        std::count_if(heard_.begin(), heard_.end(), [&](const Recorded& r) { return r.path == path; }));
}

bool KitServer::waitFor(const std::function<bool()>& done, std::chrono::steady_clock::time_point deadline,
                        const std::function<void()>& pump) {
    for (;;) {
        // Pump and check run before the deadline is looked at, so the condition is tried at least
        // once even if the deadline has passed. The mutex isn't held here, which lets both
        // callbacks use requests() or hits().
        if (pump) pump();
        if (done()) return true;
        if (std::chrono::steady_clock::now() >= deadline) return false;
        std::unique_lock lock(mutex_);
        const std::size_t seen = heard_.size();
        // Wakes early on a new request and otherwise after 1 ms, so conditions that don't depend
        // on requests are polled too.
        heardSignal_.wait_for(lock, 1ms, [&] { return heard_.size() != seen; });
    }
}

int KitServer::closedPort() {
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    if (fd < 0) return 0;
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    int port = 0;
    // The address still has port 0, so the system picks a free one and getsockname() reads it
    // back. The socket never listens and is closed at once; 0 is returned if a step fails.
    if (::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0 &&
        ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length) == 0)
        port = ntohs(address.sin_port);
    ::close(fd);
    return port;
}

bool KitServer::listen() {
    // Each start builds a new server object; server_ is replaced only after the port is bound.
    auto server = std::make_unique<httplib::SSLServer>(leaf_.cert.get(), leaf_.key.get());
    if (!server->is_valid()) return false;
    // Stalled and dripping routes hold a worker each; keep-alive connections are let go soon.
    server->new_task_queue = [] { return new httplib::ThreadPool(32); };
    server->set_keep_alive_timeout(1);
    const auto handler = [this](const httplib::Request& request, httplib::Response& response) {
        respond(request, response);
    };
    server->Get(R"(/.*)", handler);
    server->Post(R"(/.*)", handler);
    server->Put(R"(/.*)", handler);
    server->Patch(R"(/.*)", handler);
    server->Delete(R"(/.*)", handler);
    // Port 0 holds just until the first successful bind, which stores the chosen number for later
    // restarts.
    if (port_ == 0) {
        port_ = server->bind_to_any_port("127.0.0.1");
        if (port_ <= 0) return false;
    } else if (!server->bind_to_port("127.0.0.1", port_)) {
        return false;
    }
    server_ = std::move(server);
    // The thread uses a raw pointer, which holds because stopListening() joins it before resetting
    // server_.
    thread_ = std::thread([server = server_.get()] { server->listen_after_bind(); });
    // Waits up to 2000 sleeps of 1 ms, about two seconds, until the server reports running;
    // otherwise isUp() could still be false right after a good start.
    for (int i = 0; i < 2000 && !server_->is_running(); ++i) std::this_thread::sleep_for(1ms);
    return server_->is_running();
}

void KitServer::stopListening() {
    {
        // The flag is set under the mutex so a pause about to wait can't miss it. The scope then
        // frees the mutex, since workers need it to finish before the join below.
        const std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    stopSignal_.notify_all();
    if (server_) server_->stop();
    if (thread_.joinable()) thread_.join();
    server_.reset();
    const std::lock_guard lock(mutex_);
    // Reset once the thread is gone; left set, each pause() after a restart would end at once.
    stopping_ = false;
}

bool KitServer::pause(std::chrono::milliseconds duration) {
    std::unique_lock lock(mutex_);
    // True when the full time passed, false when the server is stopping. With a duration of 0 it
    // simply tests the flag.
    return !stopSignal_.wait_for(lock, duration, [this] { return stopping_; });
}

// Runs on the server's worker threads, possibly several at once; the shared members are touched
// within the locked block.
void KitServer::respond(const httplib::Request& request, httplib::Response& response) {
    Recorded heard{request.method, request.path, queryOf(request.target), {}, request.body};
    for (const auto& [name, value] : request.headers) {
        // httplib files the connection's addresses among the headers; they were never sent.
        if (name == "REMOTE_ADDR" || name == "REMOTE_PORT" || name == "LOCAL_ADDR" || name == "LOCAL_PORT") continue;
        heard.headers.emplace_back(name, value);
    }

    Handler handler;
    std::optional<Fault> fault;
    Listener listener;
    {
        // Recording and taking the fault share one lock, so a planned fault goes to exactly one
        // request and heard_.back() below is still this one.
        const std::lock_guard lock(mutex_);
        heard_.push_back(heard);
        Route* exact = nullptr;
        if (auto it = exact_.find(request.path); it != exact_.end()) exact = &it->second;
        Route* prefixed = nullptr;
        std::size_t longest = 0;
        for (auto& [prefix, r] : prefixes_)
            if (request.path.starts_with(prefix) && prefix.size() >= longest) {
                longest = prefix.size();
                prefixed = &r;
            }
        // An exact path planned without a route of its own (one op of a prefix) keeps the prefix's handler.
        Route* found = exact != nullptr ? exact : prefixed;
        if (found != nullptr) {
            // After plan("/graph/me", ...) on a server with "/graph/" routed, the exact entry has
            // faults but no handler. Once they are used up, requests for it reach the prefix's
            // handler again.
            handler = found->handler ? found->handler : (prefixed != nullptr ? prefixed->handler : Handler());
            if (!found->faults.empty()) {
                // Faults are taken in the order they were planned, and only from the route found:
                // an exact entry hides those of its prefix.
                fault = found->faults.front();
                found->faults.pop_front();
                heard.fault = fault->describe();
                heard.faultStatus = fault->kind == Fault::Kind::Status ? fault->status : 0;
                heard_.back().fault = heard.fault;
                heard_.back().faultStatus = heard.faultStatus;
            }
        }
        // Listener and handler are copied out and called without the lock, so they may call the
        // server's own locking methods.
        listener = listener_;
    }
    // Signalled before the answer is made, so waitFor() can return while the client still waits
    // for its reply.
    heardSignal_.notify_all();
    if (listener) listener(heard);

    if (fault) {
        // A fault replaces the handler, so a fake behind the route doesn't see the request.
        applyFault(*fault, heard, response);
        return;
    }
    // Also reached by a path that was planned but has no handler, once its faults are used up.
    if (!handler) {
        response.status = 404;
        response.set_content(R"({"error":"no such route"})", "application/json");
        return;
    }
    // Handlers may run at the same time on several workers and must lock any state they share.
    const Reply reply = handler(heard);
    response.status = reply.status;
    for (const auto& [name, value] : reply.headers) response.set_header(name, value);
    if (!reply.body.empty()) response.set_content(reply.body, reply.contentType);
}

std::string Fault::describe() const {
    switch (kind) {
        case Kind::Stall:
            return "stall";
        case Kind::Drip:
            return "drip";
        case Kind::Status:
            return "status " + std::to_string(status);
        case Kind::HtmlPage:
            return "html page";
        case Kind::TruncatedJson:
            return "truncated json";
        case Kind::RandomBytes:
            return "random bytes";
        case Kind::EmptyBody:
            return "empty body";
        case Kind::WrongJson:
            return "wrong json";
        case Kind::OversizedDeclared:
            return "oversized, declared";
        case Kind::OversizedChunked:
            return "oversized, chunked";
        case Kind::ResetMidBody:
            return "reset mid-body";
        case Kind::RedirectPlainHttp:
            return "redirect to plain http";
        case Kind::RedirectOtherHost:
            return "redirect to another host";
    }
    return "fault";
}

void KitServer::applyFault(const Fault& fault, const Recorded& heard, httplib::Response& response) {
    using Kind = Fault::Kind;
    // Path and query are repeated in the redirect's address, so a client that follows it asks for
    // the same thing.
    const std::string target = heard.path + (heard.query.empty() ? "" : "?" + heard.query);
    switch (fault.kind) {
        case Kind::Stall:
            // A stopping server cuts the wait short, so the result is ignored and 504 is set in
            // both cases.
            pause(fault.duration);
            response.status = 504;
            return;
        case Kind::Drip:
            response.status = 200;
            // One byte goes out per interval under a declared length: 10 bytes at 500 ms take
            // about five seconds. The provider runs after this method returns, hence the interval
            // is captured by value. Returning false on a stop ends the connection.
            response.set_content_provider(
                fault.bytes, "application/octet-stream",
                [this, interval = fault.interval](std::size_t, std::size_t, httplib::DataSink& sink) {
                    if (!pause(interval)) return false;
                    sink.write("x", 1);
                    return true;
                });
            return;
        case Kind::Status:
            response.status = fault.status;
            response.set_content(R"({"error":"planned )" + std::to_string(fault.status) + "\"}", "application/json");
            return;
        case Kind::HtmlPage:
            response.status = 200;
            response.set_content(
                "<!DOCTYPE html><html><head><title>502 Bad Gateway</title></head>"
                "<body><h1>Bad Gateway</h1><p>The upstream server is not answering.</p></body></html>",
                "text/html");
            return;
        case Kind::TruncatedJson:
            response.status = 200;
            // Cut inside a string, so parsing must fail although status and type look right.
            response.set_content(R"({"token":"3f9a","messages":[{"id":1,"text":"hel)", "application/json");
            return;
        case Kind::RandomBytes: {
            // The seed depends on the size alone, so the same fault gives the same bytes in each
            // run.
            std::mt19937 noise(static_cast<unsigned>(fault.bytes) * 2654435761u);
            std::string bytes(fault.bytes, '\0');
            for (char& c : bytes) c = static_cast<char>(noise() & 0xff);
            response.status = 200;
            response.set_content(bytes, "application/json");
            return;
        }
        case Kind::EmptyBody:
            response.status = 200;
            response.set_header("Content-Type", "application/json");
            return;
        case Kind::WrongJson:
            response.status = 200;
            // Valid JSON, but an array with mixed members, for clients that check syntax and not
            // shape.
            response.set_content(R"([1,"two",{"three":3}])", "application/json");
            return;
        case Kind::OversizedDeclared:
            response.status = 200;
            response.set_content_provider(fault.bytes, "application/json",
                                          [this](std::size_t, std::size_t length, httplib::DataSink& sink) {
                                              if (!pause(0ms)) return false;
                                              // length is what remains of the declared body: 1 MiB
                                              // goes out in 16 calls of 64 KiB.
                                              writeFiller(sink, std::min(length, kChunk));
                                              return true;
                                          });
            return;
        case Kind::OversizedChunked:
            response.status = 200;
            response.set_chunked_content_provider(
                "application/json", [this, total = fault.bytes](std::size_t offset, httplib::DataSink& sink) {
                    if (!pause(0ms)) return false;
                    // Chunked bodies declare no length, so the end has to be told with done();
                    // until then offset counts what was sent.
                    if (offset >= total) {
                        sink.done();
                        return true;
                    }
                    writeFiller(sink, std::min(total - offset, kChunk));
                    return true;
                });
            return;
        case Kind::ResetMidBody:
            response.status = 200;
            response.set_content_provider(
                fault.bytes, "application/json",
                [half = fault.bytes / 2](std::size_t offset, std::size_t length, httplib::DataSink& sink) {
                    // With 65536 bytes declared, 32768 are sent before the drop, so the client
                    // sees a body shorter than announced.
                    if (offset >= half) return false;  // httplib drops the connection
                    writeFiller(sink, std::min(length, half - offset));
                    return true;
                });
            return;
        case Kind::RedirectPlainHttp:
            // Same address and port with the scheme changed to http; the client should refuse it
            // before connecting.
            response.set_redirect("http://127.0.0.1:" + std::to_string(port_) + target, 302);
            return;
        case Kind::RedirectOtherHost:
            response.set_redirect(
                (fault.target.empty() ? "https://localhost:" + std::to_string(port_) : fault.target) + target, 302);
            return;
    }
}

}  // namespace kit
