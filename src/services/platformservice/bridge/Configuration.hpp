// The plain realization of IConfiguration: members filled from the page's settings; owns its values.
#pragma once

#include "services/platformservice/bridge/IConfiguration.hpp"

namespace services::platformservice::bridge {

// Until settings arrive the flags are false and the time is 0, so a load request completes without
// asking the page. Text and JSON getters return references into this object: a later setter or
// initializeFrom changes what they show, and they must not outlive it.
class Configuration final : public IConfiguration {
public:
    void initializeFrom(const nlohmann::ordered_json& dictionary) override;

    [[nodiscard]] std::uint32_t callbackExpirationTime() const override { return callbackExpirationTime_; }
    // Takes the full unsigned range as given; only initializeFrom has to filter, because JSON
    // numbers can be negative or too large.
    void setCallbackExpirationTime(std::uint32_t value) override { callbackExpirationTime_ = value; }
    // Load requests read this when the answer arrives, not when they are sent, so changing it in
    // between changes the digest the answer is checked against.
    [[nodiscard]] const std::string& gameSecret() const override { return gameSecret_; }
    void setGameSecret(std::string value) override { gameSecret_ = std::move(value); }

    // This flag and the next two have no setters; they change only through initializeFrom. The
    // records mirror needs all three to be true.
    [[nodiscard]] bool orvenaWithRegistration() const override { return orvenaWithRegistration_; }
    [[nodiscard]] bool userIsRegistered() const override { return userIsRegistered_; }
    [[nodiscard]] bool isData() const override { return isData_; }

    [[nodiscard]] const std::string& playId() const override { return playId_; }
    void setPlayId(std::string value) override { playId_ = std::move(value); }
    [[nodiscard]] const std::string& language() const override { return language_; }
    void setLanguage(std::string value) override { language_ = std::move(value); }
    [[nodiscard]] const std::string& deviceType() const override { return deviceType_; }
    void setDeviceType(std::string value) override { deviceType_ = std::move(value); }
    [[nodiscard]] const std::string& orvenaName() const override { return orvenaName_; }
    void setOrvenaName(std::string value) override { orvenaName_ = std::move(value); }
    [[nodiscard]] const std::string& userId() const override { return userId_; }
    void setUserId(std::string value) override { userId_ = std::move(value); }
    [[nodiscard]] const std::string& userName() const override { return userName_; }
    void setUserName(std::string value) override { userName_ = std::move(value); }
    [[nodiscard]] const std::string& gameName() const override { return gameName_; }
    void setGameName(std::string value) override { gameName_ = std::move(value); }
    [[nodiscard]] const nlohmann::ordered_json& gameEvents() const override { return gameEvents_; }
    // Stores whatever JSON it is given, whereas initializeFrom accepts arrays only; callers keep
    // the array shape themselves.
    void setGameEvents(nlohmann::ordered_json value) override { gameEvents_ = std::move(value); }
    [[nodiscard]] bool isShowGameEnd() const override { return isShowGameEnd_; }
    void setIsShowGameEnd(bool value) override { isShowGameEnd_ = value; }
    [[nodiscard]] bool orvenaWithGameProtocol() const override { return orvenaWithGameProtocol_; }
    void setOrvenaWithGameProtocol(bool value) override { orvenaWithGameProtocol_ = value; }

    [[nodiscard]] std::string toString() const override;

private:
    std::uint32_t callbackExpirationTime_ = 0;
    std::string gameSecret_;
    bool orvenaWithRegistration_ = false;
    bool userIsRegistered_ = false;
    bool isData_ = false;
    std::string playId_;
    std::string language_;
    std::string deviceType_;
    std::string orvenaName_;
    std::string userId_;
    std::string userName_;
    std::string gameName_;
    // Starts as an explicit empty array, since a default-constructed JSON value is null and not an
    // array.
    nlohmann::ordered_json gameEvents_ = nlohmann::ordered_json::array();
    bool isShowGameEnd_ = false;
    bool orvenaWithGameProtocol_ = false;
};

}  // namespace services::platformservice::bridge
