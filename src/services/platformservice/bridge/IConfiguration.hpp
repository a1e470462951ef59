// What the hosting page tells the game about itself; the manager that owns it hands it out shared.
#pragma once

#include <cstdint>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>

namespace services::platformservice::bridge {

class IConfiguration {
public:
    static constexpr std::string_view kQualifiedName = "core.orvena::IConfiguration";
    virtual ~IConfiguration() = default;

    /// Fills the members from the page's settings (an object; members of another type are left as they are).
    virtual void initializeFrom(const nlohmann::ordered_json& dictionary) = 0;

    /// Milliseconds a request that watches its time waits for the page's answer.
    [[nodiscard]] virtual std::uint32_t callbackExpirationTime() const = 0;
    virtual void setCallbackExpirationTime(std::uint32_t value) = 0;
    /// The per-game secret the data digests mix in; held in memory only and never logged.
    [[nodiscard]] virtual const std::string& gameSecret() const = 0;
    virtual void setGameSecret(std::string value) = 0;

    [[nodiscard]] virtual bool orvenaWithRegistration() const = 0;
    [[nodiscard]] virtual bool userIsRegistered() const = 0;
    [[nodiscard]] virtual bool isData() const = 0;

    // Not read by the game.
    [[nodiscard]] virtual const std::string& playId() const = 0;
    virtual void setPlayId(std::string value) = 0;
    [[nodiscard]] virtual const std::string& language() const = 0;
    virtual void setLanguage(std::string value) = 0;
    [[nodiscard]] virtual const std::string& deviceType() const = 0;
    virtual void setDeviceType(std::string value) = 0;
    [[nodiscard]] virtual const std::string& orvenaName() const = 0;
    virtual void setOrvenaName(std::string value) = 0;
    [[nodiscard]] virtual const std::string& userId() const = 0;
    virtual void setUserId(std::string value) = 0;
    [[nodiscard]] virtual const std::string& userName() const = 0;
    virtual void setUserName(std::string value) = 0;
    [[nodiscard]] virtual const std::string& gameName() const = 0;
    virtual void setGameName(std::string value) = 0;
    [[nodiscard]] virtual const nlohmann::ordered_json& gameEvents() const = 0;
    virtual void setGameEvents(nlohmann::ordered_json value) = 0;
    [[nodiscard]] virtual bool isShowGameEnd() const = 0;
    virtual void setIsShowGameEnd(bool value) = 0;
    [[nodiscard]] virtual bool orvenaWithGameProtocol() const = 0;
    virtual void setOrvenaWithGameProtocol(bool value) = 0;

    /// A debug text of the members; the secret is left out.
    [[nodiscard]] virtual std::string toString() const = 0;
};

}  // namespace services::platformservice::bridge
