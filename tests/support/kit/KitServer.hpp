// A loopback https server for tests and tools/fake-services: 127.0.0.1, its own thread, a certificate from a
// throw-away authority made per server, a handler per route, a fault plan per route, and a record of every
// request. The server owns its thread, its authority and its files; all end with it.
#pragma once

#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <deque>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "support/kit/TestAuthority.hpp"

namespace httplib {
class SSLServer;
struct Request;
struct Response;
}  // namespace httplib

namespace kit {

/// One request the server heard, as it arrived.
struct Recorded {
    std::string method;
    std::string path;
    std::string query;  ///< the raw text after "?", empty when none
    std::vector<std::pair<std::string, std::string>> headers;
    std::string body;
    /// The planned fault that answered it in the route's place ("status 503", "stall", ...); empty when the
    /// route's handler did. `faultStatus`: the status of a Status fault, else 0.
    std::string fault{};
    int faultStatus = 0;

    /// The first header of that name (case-insensitive); empty when absent.
    [[nodiscard]] std::string header(std::string_view name) const;
    /// One JSON line for a request log; an Authorization value keeps its scheme and the secret's length only, and
    /// so do tokens, signatures and passwords in the query and in a JSON body (also as {"Name", "Value"} pairs).
    [[nodiscard]] std::string logLine() const;
};

/// What a route answers when no fault is planned.
struct Reply {
    int status = 200;
    std::string body{};
    std::string contentType = "application/json";
    std::vector<std::pair<std::string, std::string>> headers{};
};

/// One misbehaviour of a route. "Down" is not one: it is the whole server's, see KitServer::takeDown().
struct Fault {
    enum class Kind {
        Stall,              ///< no answer for `duration` (past the client's time-out), then the connection closes
        Drip,               ///< `bytes` of a body, one every `interval`, with a declared length
        Status,             ///< `status` with a small JSON error body
        HtmlPage,           ///< 200 with an HTML error page
        TruncatedJson,      ///< 200 with JSON cut off in the middle
        RandomBytes,        ///< 200 with `bytes` of noise
        EmptyBody,          ///< 200 with nothing
        WrongJson,          ///< 200 with a JSON array where an object is expected
        OversizedDeclared,  ///< `bytes` of body, announced by Content-Length
        OversizedChunked,   ///< `bytes` of body in chunks, no length announced
        ResetMidBody,       ///< Content-Length of `bytes`, the connection cut after half of them
        RedirectPlainHttp,  ///< 302 to the same path over plain http
        RedirectOtherHost,  ///< 302 to the same path on `target` (default: https://localhost:<port>)
    };
    Kind kind = Kind::Status;
    int status = 500;
    std::size_t bytes = 0;
    std::chrono::milliseconds duration = std::chrono::milliseconds(2000);
    std::chrono::milliseconds interval = std::chrono::milliseconds(50);
    std::string target{};

    static Fault stall(std::chrono::milliseconds duration = std::chrono::milliseconds(2000)) {
        return {.kind = Kind::Stall, .duration = duration};
    }
    static Fault drip(std::size_t bytes, std::chrono::milliseconds interval) {
        return {.kind = Kind::Drip, .bytes = bytes, .interval = interval};
    }
    static Fault withStatus(int status) { return {.kind = Kind::Status, .status = status}; }
    static Fault of(Kind kind, std::size_t bytes = 4096) { return {.kind = kind, .bytes = bytes}; }
    static Fault redirectTo(std::string target) {
        return {.kind = Kind::RedirectOtherHost, .target = std::move(target)};
    }
    /// A short name of the fault for logs: "status 503", "stall", "html page", ...
    [[nodiscard]] std::string describe() const;
};

class KitServer {
public:
    using Handler = std::function<Reply(const Recorded&)>;
    using Listener = std::function<void(const Recorded&)>;

    /// Makes the authority and the leaf (for 127.0.0.1 and localhost), writes the authority's PEM into a
    /// fresh folder and starts listening on 127.0.0.1:`port` (0: an ephemeral one); ok() says whether it worked.
    explicit KitServer(int port = 0);
    ~KitServer();
    KitServer(const KitServer&) = delete;
    KitServer& operator=(const KitServer&) = delete;

    [[nodiscard]] bool ok() const { return ok_; }
    [[nodiscard]] int port() const { return port_; }
    /// "https://127.0.0.1:<port>".
    [[nodiscard]] std::string origin() const;
    /// origin() + path (path starts with "/").
    [[nodiscard]] std::string url(const std::string& path) const;
    /// The authority that signed the server's certificate: its PEM text and a file holding it.
    [[nodiscard]] std::string authorityPem() const { return authority_.pem(); }
    [[nodiscard]] std::filesystem::path caFile() const { return dir_ / "ca.pem"; }

    /// Answers requests to exactly `path` (any method) with the handler; replaces an earlier one.
    void route(const std::string& path, Handler handler);
    /// Answers every path that starts with `prefix` (e.g. "/pushNotifications/"); the longest prefix wins,
    /// an exact route before any prefix.
    void routePrefix(const std::string& prefix, Handler handler);
    /// A fixed reply at `path`.
    void serve(const std::string& path, Reply reply);

    /// The next `times` requests to the route `key` (a path or prefix as registered, or one path under a
    /// prefix) get `fault`, after whatever is planned there already; then the handler answers again.
    void plan(const std::string& key, Fault fault, int times = 1);
    void clearPlan(const std::string& key);

    /// Closes the listening port (connections are refused) and ends what is being served; bringUp() listens
    /// again on the same port. Both return whether the server is now in that state.
    bool takeDown();
    bool bringUp();
    [[nodiscard]] bool isUp() const;

    /// Called on the server thread for every request, before it is answered (the tool's request log).
    void setListener(Listener listener);

    /// Every request heard, in order. A path with no route is answered 404.
    [[nodiscard]] std::vector<Recorded> requests() const;
    [[nodiscard]] std::size_t hits(const std::string& path) const;

    /// Calls `pump` (the caller's loop: the transport's pump, a frame) and then `done` until `done` holds or
    /// the deadline passes; between turns it waits at most a millisecond, waking early when a request arrives.
    bool waitFor(const std::function<bool()>& done, std::chrono::steady_clock::time_point deadline,
                 const std::function<void()>& pump = {});

    /// A loopback port with nothing listening behind it (just bound and released).
    [[nodiscard]] static int closedPort();

private:
    struct Route {
        Handler handler;
        std::deque<Fault> faults;
    };

    bool listen();
    void stopListening();
    void respond(const httplib::Request& request, httplib::Response& response);
    void applyFault(const Fault& fault, const Recorded& heard, httplib::Response& response);
    /// Waits up to `duration`; false when the server is being stopped.
    bool pause(std::chrono::milliseconds duration);

    TestAuthority authority_;
    KeyAndCertificate leaf_;
    std::filesystem::path dir_;
    int port_ = 0;
    bool ok_ = false;

    std::unique_ptr<httplib::SSLServer> server_;
    std::thread thread_;

    mutable std::mutex mutex_;
    std::condition_variable heardSignal_;
    std::condition_variable stopSignal_;
    bool stopping_ = false;
    std::map<std::string, Route> exact_;
    std::map<std::string, Route> prefixes_;
    std::vector<Recorded> heard_;
    Listener listener_;
};

}  // namespace kit
