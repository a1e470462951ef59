// The base of every request to the social network's graph: the address from the graph base, the version and the
// call's path; parameters in the query; the parsed reply straight to the callback. Owned by its transport while
// it is in flight; it destroys itself when it has answered.
#pragma once

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "platform/net/Http.hpp"
#include "services/platformservice/calls/AbstractNetworkCall.hpp"

namespace services::social::graph {

class GraphApiNetworkCall;

/// The expired-login handler: the call's id and its callback.
using SessionExpiredCallback =
    std::function<void(const std::string& callId, const platformservice::calls::CallCallback& callback)>;

namespace social_ns {

/// The social package's scope: only its clusters and calls hand a graph call its settings and start it.
struct Access {
    /// The token the call appends as "access_token" when it receives the bag.
    static void setAccessToken(GraphApiNetworkCall& call, std::string token);
    static void setServiceParams(GraphApiNetworkCall& call, const platformservice::calls::ServiceParamsPtr& params);
    /// Sends once; a call refused or without a runtime answers before this returns.
    static void execute(GraphApiNetworkCall& call);
    static void setSessionExpiredCallback(GraphApiNetworkCall& call, SessionExpiredCallback callback);
    /// The clusters' three steps: the token, the bag, then execute.
    static void start(GraphApiNetworkCall& call, std::string token,
                      const platformservice::calls::ServiceParamsPtr& params);
};

}  // namespace social_ns

class GraphApiNetworkCall : public platformservice::calls::AbstractNetworkCall {
public:
    /// The version used when the bag holds no "fbApiVersion".
    static constexpr std::string_view API_VERSION = "v2.1";
    /// The graph base used when the bag holds no GRAPH_URL_KEY.
    static constexpr std::string_view GRAPH_URL = "https://graph.facebook.com";
    /// The bag's key for the graph base (the setting socialNetwork.graphUrl).
    static constexpr std::string_view GRAPH_URL_KEY = "graphUrl";
    /// The reply cap.
    static constexpr std::size_t kMaxReplyBytes = std::size_t{1} << 20;

    /// `methodName` is the graph path with any query it holds, already encoded; it is also the call's id.
    GraphApiNetworkCall(std::string methodName, platformservice::calls::CallCallback callback,
                        std::string httpMethod = "GET");
    ~GraphApiNetworkCall() override;

    /// Appends "?" or "&", the key, "=" and the value's text percent-encoded; null appends nothing.
    void setParamValue(std::string_view key, nlohmann::ordered_json value) override;
    [[nodiscard]] std::string_view requestMethod() const override { return httpMethod_; }
    [[nodiscard]] bool batchable() const override { return false; }
    [[nodiscard]] std::string executeMethodName() const override { return methodName_; }
    /// Cancels the request, drops the handler, then the base's destroy.
    void destroy() override;

    /// Every byte but the RFC 3986 unreserved ones (letters, digits, "-", ".", "_", "~") as %XX.
    [[nodiscard]] static std::string encode(std::string_view text);
    /// "me", or one or more letters, digits, "_" and "-": safe as a path segment.
    [[nodiscard]] static bool isSafePathId(std::string_view id);
    /// The entry's picture.data.url when it is a text; none otherwise.
    [[nodiscard]] static std::optional<std::string> pictureAddress(const nlohmann::ordered_json& entry);

protected:
    friend struct social_ns::Access;

    /// Keeps the bag, appends "access_token", then appendParams.
    void setServiceParams(const platformservice::calls::ServiceParamsPtr& params) override;
    /// Parameters that follow the token; the base adds none.
    virtual void appendParams() {}
    void executeInternal() override;
    /// A call made with an unsafe value: it answers {"ErrorCode":1006} and sends nothing.
    void refuse() { refused_ = true; }
    [[nodiscard]] std::optional<std::string> bagValue(std::string_view key) const;

private:
    void handleResponse(const platform::net::HttpResponse& response);
    void release();

    std::string methodName_;
    std::string httpMethod_;
    std::optional<std::string> accessToken_;
    SessionExpiredCallback sessionExpiredCallback_;
    std::optional<platform::net::IHttpTransport::RequestId> request_;
    platform::net::IHttpTransport* transport_ = nullptr;
    bool refused_ = false;
    bool started_ = false;
};

}  // namespace services::social::graph
