/*
 * Fills the configuration from the page's JSON settings, member by member, and prints it for
 * debugging. An absent key or a value of the wrong type leaves the member as it was, so a second
 * call overlays the first instead of resetting it.
 */
#include "services/platformservice/bridge/Configuration.hpp"

#include <limits>

namespace services::platformservice::bridge {

namespace {

using Json = nlohmann::ordered_json;

// The type is tested before get, which would throw on a mismatch; a number given for a text member
// is therefore ignored, not converted.
void readText(const Json& from, const char* name, std::string& into) {
    const auto found = from.find(name);
    if (found != from.end() && found->is_string()) into = found->get<std::string>();
}

void readFlag(const Json& from, const char* name, bool& into) {
    const auto found = from.find(name);
    if (found != from.end() && found->is_boolean()) into = found->get<bool>();
}

}  // namespace

void Configuration::initializeFrom(const nlohmann::ordered_json& dictionary) {
    if (!dictionary.is_object()) return;
    const auto time = dictionary.find("callbackExpirationTime");
    if (time != dictionary.end() && time->is_number()) {
        const double ms = time->get<double>();
        // The range is tested before the cast because converting an out-of-range double to an
        // unsigned integer is undefined. 1500.9 becomes 1500, while -1 and 4294967296 are ignored
        // and the earlier time stays.
        if (ms >= 0 && ms <= static_cast<double>(std::numeric_limits<std::uint32_t>::max()))
            callbackExpirationTime_ = static_cast<std::uint32_t>(ms);
    }
    readText(dictionary, "gameSecret", gameSecret_);
    readFlag(dictionary, "orvenaWithRegistration", orvenaWithRegistration_);
    readFlag(dictionary, "userIsRegistered", userIsRegistered_);
    readFlag(dictionary, "isData", isData_);
    readText(dictionary, "playId", playId_);
    readText(dictionary, "language", language_);
    readText(dictionary, "deviceType", deviceType_);
    readText(dictionary, "orvenaName", orvenaName_);
    readText(dictionary, "userId", userId_);
    readText(dictionary, "userName", userName_);
    readText(dictionary, "gameName", gameName_);
    const auto events = dictionary.find("gameEvents");
    // The list is replaced as a whole, never merged with the earlier one.
    if (events != dictionary.end() && events->is_array()) gameEvents_ = *events;
    readFlag(dictionary, "isShowGameEnd", isShowGameEnd_);
    readFlag(dictionary, "orvenaWithGameProtocol", orvenaWithGameProtocol_);
}

std::string Configuration::toString() const {
    // The event list is left out of this text, but the user id and name are in it, which matters
    // wherever the text is written.
    auto flag = [](bool value) { return value ? "true" : "false"; };
    return std::string("[Configuration callbackExpirationTime=") + std::to_string(callbackExpirationTime_) +
           " orvenaWithRegistration=" + flag(orvenaWithRegistration_) + " userIsRegistered=" + flag(userIsRegistered_) +
           " isData=" + flag(isData_) + " playId=" + playId_ + " language=" + language_ + " deviceType=" + deviceType_ +
           " orvenaName=" + orvenaName_ + " userId=" + userId_ + " userName=" + userName_ + " gameName=" + gameName_ +
           " isShowGameEnd=" + flag(isShowGameEnd_) + " orvenaWithGameProtocol=" + flag(orvenaWithGameProtocol_) + "]";
}

}  // namespace services::platformservice::bridge
