// A manual-clock runtime with a scripted social network and a bag for the graph; replies are scripted per address.
#pragma once

#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "platform/ext/Extensions.hpp"
#include "platform/ext/UnsupportedSocialNetworkExtension.hpp"
#include "platform/net/FakeHttpTransport.hpp"
#include "services/platformservice/calls/JsonReply.hpp"
#include "services/platformservice/calls/ServiceParams.hpp"
#include "support/ManualRuntime.hpp"

namespace social_test {

// Has no slash at the end, so a prefix given to reply() must begin with one.
inline constexpr const char* kGraph = "https://graph.test";
inline constexpr const char* kToken = "TOKEN";
// The player's id in the bag; shaping compares replied ids with it to find the player's own
// record.
inline constexpr const char* kLogin = "1001";

/// Records the dialogs it is asked for; the test sends the notifications.
class ScriptedSocialNetwork final : public platform::ext::UnsupportedSocialNetworkExtension {
public:
    // The fields after the flag stand in the order of the show methods' parameters, because the
    // records are filled by position.
    struct Dialog {
        bool game;
        std::string message, title, data;
        std::optional<std::string> filters, toUsers, excludeUsers;
    };
    [[nodiscard]] std::string accessToken() const override { return kToken; }
    [[nodiscard]] long long accessTokenExpiry() const override { return 1800000000; }
    void showGameRequestDialog(const std::string& message, const std::string& title, const std::string& data,
                               const std::optional<std::string>& filters, const std::optional<std::string>& toUsers,
                               const std::optional<std::string>& excludeUsers) override {
        // Throws before recording, so a caller that falls back to the other dialog leaves a single
        // entry.
        if (noGameDialog) throw std::logic_error("no game-request dialog");
        dialogs.push_back({true, message, title, data, filters, toUsers, excludeUsers});
    }
    void showRequestDialog(const std::string& message, const std::string& title, const std::string& data,
                           const std::optional<std::string>& filters, const std::optional<std::string>& toUsers,
                           const std::optional<std::string>& excludeUsers) override {
        dialogs.push_back({false, message, title, data, filters, toUsers, excludeUsers});
    }
    // Just records the request and sends no event back, so a caller waiting for an outcome gets
    // none.
    void graphRequest(const std::string& path, const std::string& method, const nlohmann::ordered_json& params,
                      const std::string& permission) override {
        graphRequests.push_back({{"path", path}, {"method", method}, {"params", params}, {"permission", permission}});
    }
    // The listeners run inside this call, so a test can check the answer on its next line without
    // pumping. With no data given, the event carries JSON null.
    void notify(std::string_view type, nlohmann::ordered_json data = nullptr) {
        platform::ext::SocialNetworkExtensionEvent event(std::string(type),
                                                         {"", false, "", "apprequests", std::move(data)});
        dispatchEvent(event);
    }

    bool noGameDialog = false;
    std::vector<Dialog> dialogs;
    std::vector<nlohmann::ordered_json> graphRequests;
};

struct SocialWorld : testing_support::ManualRuntime {
    SocialWorld() {
        // The factory captures this and hands out the same object each time, so the test sees what
        // the clusters did to it. The world must therefore not be copied or moved.
        runtime->extensions().setSocialNetwork([this](platform::runtime::Runtime&) { return social; });
        params->setData("graphUrl", kGraph);
        params->setData(services::platformservice::calls::ServiceParams::LOGIN, kLogin);
    }

    /// Scripts a reply for every address that starts with `prefix` (after the graph base).
    void reply(const std::string& prefix, std::string body, int status = 200) {
        platform::net::HttpResponse response;
        response.outcome = platform::net::HttpOutcome::Completed;
        response.status = status;
        response.body = std::move(body);
        // Scripting is by prefix, so a test can leave the query string out of the address.
        http->respond(std::string(kGraph) + prefix, std::move(response));
    }
    /// Runs the transport until nothing is in flight.
    void settle() {
        // Stops after ten pumps, so calls that keep starting new ones cannot hang the test; they
        // leave it to fail on its checks.
        for (int i = 0; i < 10 && http->activeCount() > 0; ++i) http->pump();
    }
    [[nodiscard]] std::string lastUrl() const {
        // back() on an empty list would be undefined, so the empty text stands for no request.
        return http->requests().empty() ? std::string() : http->requests().back().url;
    }

    std::shared_ptr<ScriptedSocialNetwork> social = std::make_shared<ScriptedSocialNetwork>();
    // Needs the runtime of the base, which is built before this member.
    services::platformservice::calls::ServiceParamsPtr params =
        std::make_shared<services::platformservice::calls::ServiceParams>(runtime.get());
};

/// The JSON a JsonReply result holds; null for another result.
inline nlohmann::ordered_json jsonOf(const services::platformservice::calls::ResultData& result) {
    // The cast gives null for an empty result too, so a callback without a result also ends as
    // JSON null.
    const auto* reply = dynamic_cast<const services::platformservice::calls::JsonReply*>(result.get());
    return reply != nullptr ? reply->value : nlohmann::ordered_json(nullptr);
}

}  // namespace social_test
