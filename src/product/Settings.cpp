#include "product/Settings.hpp"

#include <nlohmann/json.hpp>

#include "platform/files/LocalFiles.hpp"

namespace product {

namespace {

struct Field {
    std::string_view key;
    std::optional<std::string> Settings::*member;
};

const std::vector<Field>& fields() {
    static const std::vector<Field> table = {
        {"socialNetwork.appId", &Settings::socialNetworkAppId},
        {"ads.publisherKey", &Settings::adsPublisherKey},
        {"analytics.appId", &Settings::analyticsAppId},
        {"analytics.hostId", &Settings::analyticsHostId},
        {"analytics.serverUrl", &Settings::analyticsServerUrl},
        {"analytics.trackingId", &Settings::analyticsTrackingId},
        {"crossPromotion.host", &Settings::crossPromotionHost},
        {"platformService.signingSalt", &Settings::platformSigningSalt},
    };
    return table;
}

std::string kindOf(const nlohmann::json& value) {
    if (value.is_null()) return "null";
    if (value.is_boolean()) return "a Boolean";
    if (value.is_number()) return "a number";
    if (value.is_array()) return "an array";
    if (value.is_object()) return "an object";
    return "a text";
}

}  // namespace

const std::vector<std::string_view>& Settings::keys() {
    static const std::vector<std::string_view> names = [] {
        std::vector<std::string_view> out;
        for (const auto& field : fields()) out.push_back(field.key);
        return out;
    }();
    return names;
}

const std::optional<std::string>& Settings::value(std::string_view key) const {
    static const std::optional<std::string> none;
    for (const auto& field : fields())
        if (field.key == key) return this->*field.member;
    return none;
}

Settings Settings::load(const std::string& path) {
    auto read = platform::files::readRegularFile(path, kMaxFileBytes);
    if (read.outcome != platform::files::LocalRead::Outcome::Completed)
        throw SettingsError("settings file " + path + " cannot be read: " + read.errorText);
    return parse(read.bytes, path);
}

Settings Settings::parse(std::string_view text, const std::string& fileName) {
    nlohmann::json root;
    try {
        root = nlohmann::json::parse(text);
    } catch (const nlohmann::json::parse_error& e) {
        throw SettingsError("settings file " + fileName + " is not valid JSON (at byte " + std::to_string(e.byte) +
                            ")");
    } catch (const nlohmann::json::exception& e) {  // a number beyond a double's range
        throw SettingsError("settings file " + fileName + " is not valid JSON (" + e.what() + ")");
    }
    if (!root.is_object())
        throw SettingsError("settings file " + fileName + ": the top level must be an object, not " + kindOf(root));
    Settings settings;
    for (const auto& field : fields()) {
        const auto dot = field.key.find('.');
        const std::string section(field.key.substr(0, dot));
        const std::string name(field.key.substr(dot + 1));
        const auto group = root.find(section);
        if (group == root.end()) continue;
        if (!group->is_object())
            throw SettingsError("settings file " + fileName + ": \"" + section + "\" must be an object, not " +
                                kindOf(*group));
        const auto value = group->find(name);
        if (value == group->end()) continue;
        if (!value->is_string())
            throw SettingsError("settings file " + fileName + ": \"" + std::string(field.key) +
                                "\" must be a text, not " + kindOf(*value));
        if (auto given = value->get<std::string>(); !given.empty()) settings.*field.member = std::move(given);
    }
    return settings;
}

}  // namespace product
