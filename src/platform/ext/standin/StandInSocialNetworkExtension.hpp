// The social network on the desktop: the stand-in's login service decides how a login ends and issues the access
// token, the profile and every graph request go over https to the graph at `graphUrl` with that token, and the
// login and request dialogs show as the stand-in's own overlays. Owned by the runtime's extension set; borrows the
// runtime, which must outlive it. Nothing it was asked runs after it has gone.
#pragma once

#include <memory>
#include <set>
#include <string>
#include <vector>

#include "platform/ext/ISocialNetworkExtension.hpp"
#include "platform/ext/standin/SocialNetworkStandInService.hpp"
#include "platform/ext/standin/StandInClient.hpp"
#include "platform/ext/standin/StandInOverlay.hpp"
#include "platform/net/Http.hpp"

namespace platform::ext::standin {

class StandInSocialNetworkExtension final : public ISocialNetworkExtension {
public:
    struct Options {
        /// The graph's https base ("https://127.0.0.1:4431/graph"); empty: the stand-in's address + "/graph".
        std::string graphUrl;
        /// What a headless run answers the login and request dialogs: "accept" or "cancel".
        std::string standInAnswer = std::string(StandInOverlay::ACCEPT);
    };
    /// The largest graph reply taken.
    static constexpr std::size_t kMaxGraphReplyBytes = std::size_t{1} << 20;

    /// `standIn`: the login service's https address.
    StandInSocialNetworkExtension(runtime::Runtime& runtime, std::string standIn, Options options);
    /// The given service in process (tests script it); `options.graphUrl` must be set.
    StandInSocialNetworkExtension(runtime::Runtime& runtime, std::shared_ptr<SocialNetworkStandInService> service,
                                  Options options);
    ~StandInSocialNetworkExtension() override;

    [[nodiscard]] bool isSupported() const override { return true; }
    void create() override {}
    [[nodiscard]] bool isSocialNetworkSupported() const override { return true; }
    void init(const std::string& appId, const std::string& urlSchemeSuffix) override;
    [[nodiscard]] bool isAuthenticated() const override;
    /// Asks with an overlay (Log in / Cancel), then logs in with the service.
    void authenticate(const std::string& permissions) override;
    void requestMe() override;
    [[nodiscard]] std::string accessToken() const override;
    [[nodiscard]] long long accessTokenExpiry() const override;
    /// Both dialogs ask with an overlay (Send / Cancel); a send posts to the graph's "me/apprequests".
    void showGameRequestDialog(const std::string& message, const std::string& title, const std::string& data,
                               const std::optional<std::string>& filters, const std::optional<std::string>& toUsers,
                               const std::optional<std::string>& excludeUsers) override;
    void showRequestDialog(const std::string& message, const std::string& title, const std::string& data,
                           const std::optional<std::string>& filters, const std::optional<std::string>& toUsers,
                           const std::optional<std::string>& excludeUsers) override;
    void graphRequest(const std::string& path, const std::string& method, const nlohmann::ordered_json& params,
                      const std::string& permission) override;

    /// The overlays open now, oldest first (tests and tools press their buttons).
    [[nodiscard]] std::vector<StandInOverlay*> overlays() const;

    /// Whether a graph path is one the stand-in sends: segments of letters, digits, "_", "-", "." and ":".
    [[nodiscard]] static bool isGraphPath(std::string_view path);
    /// RFC 3986 percent-encoding of everything but the unreserved characters.
    [[nodiscard]] static std::string percentEncoded(std::string_view text);

private:
    using Data = SocialNetworkExtensionEvent::Data;
    using Answer = std::function<void(const net::HttpResponse&)>;
    void send(std::string_view type, Data data);
    void later(std::string_view type, Data data);
    void answerLogin(const std::string& answer, const std::string& permissions);
    void finishLogin(const StandInResult& result);
    /// One graph request with the token; `done` gets the reply, or none runs after the extension has gone.
    void graph(const std::string& path, net::HttpMethod method, const nlohmann::ordered_json& params, Answer done);
    /// RAW_RESPONSE with the parsed reply and `path`, or REQUEST_FAILED with the reason.
    void answerGraph(const std::string& path, const net::HttpResponse& response);
    void openDialog(const std::string& message, const std::string& title, const std::string& data,
                    const std::optional<std::string>& filters, const std::optional<std::string>& toUsers,
                    const std::optional<std::string>& excludeUsers);
    /// The graph's error in a reply, as one short line; empty when it holds none.
    [[nodiscard]] static std::string graphError(const net::HttpResponse& response, int* code);

    runtime::Runtime& runtime_;
    Options options_;
    std::unique_ptr<StandInClient> client_;
    std::string appId_;
    bool loggingIn_ = false;
    std::string token_;
    long long expiry_ = 0;
    std::vector<std::unique_ptr<StandInOverlay>> overlays_;
    std::set<net::IHttpTransport::RequestId> inFlight_;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace platform::ext::standin
