// The device's social network: login, the player's own profile, the access token, the request dialogs and plain
// graph requests. Every answer is a SocialNetworkExtensionEvent sent on the extension on a later loop turn, never
// inside the call. The extension owns nothing it hands out; events carry copies.
#pragma once

#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>

#include "platform/events/Event.hpp"
#include "platform/events/EventDispatcher.hpp"

namespace platform::ext {

/// A notification of the extension; the fields its type does not use stay empty.
class SocialNetworkExtensionEvent : public events::Event {
public:
    struct Data {
        std::string errorMessage;      ///< LOGIN_FAILED, REQUEST_FAILED, DIALOG_FAILED: outside input
        bool shouldNotify = false;     ///< LOGIN_FAILED: whether the player should be told
        std::string userErrorMessage;  ///< LOGIN_FAILED: the text meant for the player
        std::string kind;              ///< the dialogs: "apprequests"; RAW_RESPONSE, REQUEST_FAILED: the graph path
        /// RAW_RESPONSE: the parsed reply; the dialogs: the dialog's result object (null when it has none).
        nlohmann::ordered_json data;
    };
    SocialNetworkExtensionEvent(std::string type, Data data);
    [[nodiscard]] const Data& data() const { return data_; }
    [[nodiscard]] std::shared_ptr<events::Event> clone() const override;

private:
    Data data_;
};

class ISocialNetworkExtension : public events::EventDispatcher {
public:
    static constexpr std::string_view DIALOG_CANCELLED = "socialNetwork.dialogCancelled";
    static constexpr std::string_view DIALOG_FAILED = "socialNetwork.dialogFailed";
    static constexpr std::string_view DIALOG_FINISHED = "socialNetwork.dialogFinished";
    static constexpr std::string_view LOGGED_IN = "socialNetwork.loggedIn";
    static constexpr std::string_view LOGGED_OUT = "socialNetwork.loggedOut";
    static constexpr std::string_view LOGIN_CANCELLED = "socialNetwork.loginCancelled";
    static constexpr std::string_view LOGIN_FAILED = "socialNetwork.loginFailed";
    static constexpr std::string_view RAW_RESPONSE = "socialNetwork.rawResponse";
    static constexpr std::string_view REQUEST_FAILED = "socialNetwork.requestFailed";

    /// The kind the request dialogs report.
    static constexpr std::string_view DIALOG_APP_REQUESTS = "apprequests";
    /// The graph path requestMe reports.
    static constexpr std::string_view ME_PATH = "me";

    ~ISocialNetworkExtension() override = default;

    /// Whether the extension works here; every other call is made only after it said so.
    [[nodiscard]] virtual bool isSupported() const = 0;
    /// Makes the extension's one instance; called once, before any request.
    virtual void create() = 0;
    /// Whether the social network itself can be used on this device.
    [[nodiscard]] virtual bool isSocialNetworkSupported() const = 0;
    /// Readies the network for the app; the second argument is given empty.
    virtual void init(const std::string& appId, const std::string& urlSchemeSuffix) = 0;
    [[nodiscard]] virtual bool isAuthenticated() const = 0;
    /// `permissions`: comma-separated read permissions. LOGGED_IN, LOGIN_CANCELLED or LOGIN_FAILED follows.
    virtual void authenticate(const std::string& permissions) = 0;
    /// The player's own profile: RAW_RESPONSE with the profile and ME_PATH, or REQUEST_FAILED with a message.
    virtual void requestMe() = 0;
    /// The current access token ("" while not authenticated), and its expiry in seconds since the epoch (0 then).
    [[nodiscard]] virtual std::string accessToken() const = 0;
    [[nodiscard]] virtual long long accessTokenExpiry() const = 0;
    /// The game-request dialog; throws std::logic_error where the network does not offer it. Lists are joined with
    /// ","; none where absent. DIALOG_FINISHED, DIALOG_CANCELLED or DIALOG_FAILED follows.
    virtual void showGameRequestDialog(const std::string& message, const std::string& title, const std::string& data,
                                       const std::optional<std::string>& filters,
                                       const std::optional<std::string>& toUsers,
                                       const std::optional<std::string>& excludeUsers) = 0;
    /// The plain request dialog, with the same arguments and outcomes.
    virtual void showRequestDialog(const std::string& message, const std::string& title, const std::string& data,
                                   const std::optional<std::string>& filters, const std::optional<std::string>& toUsers,
                                   const std::optional<std::string>& excludeUsers) = 0;
    /// A graph request with the current token: RAW_RESPONSE with the reply and `path`, or REQUEST_FAILED.
    /// `method`: "GET", "POST" or "DELETE"; `params`: an object of texts.
    virtual void graphRequest(const std::string& path, const std::string& method, const nlohmann::ordered_json& params,
                              const std::string& permission) = 0;
};

}  // namespace platform::ext
