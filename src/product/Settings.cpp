/*
 * Turns a JSON file into a Settings object through one table that ties each "section.name" key to
 * its member; parsing, lookup and the key list all walk that table, so a new setting needs a row
 * there. Values stay texts: parse() stores, skips or refuses each one, and httpLimits() turns the
 * time-out into a number later. load() runs the parser and then copies links and board ids into
 * the shared PlatformProperties, so code that reads those earlier sees the previous values.
 * loadAuthorities() stands apart and works on a PEM file whose path its caller passes.
 */
#include "product/Settings.hpp"

#include <openssl/bio.h>
#include <openssl/err.h>
#include <openssl/pem.h>
#include <openssl/x509.h>

#include <algorithm>
#include <cctype>
#include <memory>
#include <nlohmann/json.hpp>

#include "core/common/Logger.hpp"
#include "platform/files/LocalFiles.hpp"
#include "puzzle/constants/PlatformProperties.hpp"

namespace product {

namespace {

struct Field {
    std::string_view key;
    // A pointer to member, not to a value: one static table serves every Settings object, through
    // this->*member or settings.*member.
    std::optional<std::string> Settings::*member;
};

// Row order is the order in which parse() checks values, so it decides which error is thrown when
// a file has several.
const std::vector<Field>& fields() {
    static const std::vector<Field> table = {
        {"socialNetwork.appId", &Settings::socialNetworkAppId},
        {"socialNetwork.standIn", &Settings::socialNetworkStandIn},
        {"socialNetwork.standInAnswer", &Settings::socialNetworkStandInAnswer},
        {"socialNetwork.graphUrl", &Settings::socialNetworkGraphUrl},
        {"socialNetwork.openGraphNamespace", &Settings::socialNetworkOpenGraphNamespace},
        {"ads.publisherKey", &Settings::adsPublisherKey},
        {"ads.standIn", &Settings::adsStandIn},
        {"analytics.appId", &Settings::analyticsAppId},
        {"analytics.hostId", &Settings::analyticsHostId},
        {"analytics.serverUrl", &Settings::analyticsServerUrl},
        {"analytics.defaultServerUrl", &Settings::analyticsDefaultServerUrl},
        {"analytics.trackingId", &Settings::analyticsTrackingId},
        {"analytics.mobileStandIn", &Settings::analyticsMobileStandIn},
        {"crossPromotion.host", &Settings::crossPromotionHost},
        {"platformService.signingSalt", &Settings::platformSigningSalt},
        {"platformService.url", &Settings::platformServiceUrl},
        {"platformService.defaultPingUrl", &Settings::platformDefaultPingUrl},
        {"platformService.orvenaKey", &Settings::platformOrvenaKey},
        {"platformService.gameKey", &Settings::platformGameKey},
        {"links.companyStorePage", &Settings::companyStorePage},
        {"links.gameStorePage", &Settings::gameStorePage},
        {"links.feedbackPage", &Settings::feedbackPage},
        {"network.caFile", &Settings::networkCaFile},
        {"network.timeoutMs", &Settings::networkTimeoutMs},
        {"localNotifications.standIn", &Settings::localNotificationsStandIn},
        {"pushNotifications.appId", &Settings::pushNotificationsAppId},
        {"pushNotifications.projectNumber", &Settings::pushNotificationsProjectNumber},
        {"pushNotifications.standIn", &Settings::pushNotificationsStandIn},
        {"gameServices.standIn", &Settings::gameServicesStandIn},
        {"gameServices.standInAnswer", &Settings::gameServicesStandInAnswer},
        {"gameServices.leaderboardEgg", &Settings::leaderboardEgg},
        {"gameServices.leaderboardCaterpillar", &Settings::leaderboardCaterpillar},
        {"gameServices.leaderboardChrysalis", &Settings::leaderboardChrysalis},
        {"gameServices.leaderboardSoliva", &Settings::leaderboardSoliva},
        {"gameServices.leaderboardCombined", &Settings::leaderboardCombined},
    };
    return table;
}

// Used only for error messages. Parsed JSON has no other kinds than these, so what is left at the
// end is a string.
std::string kindOf(const nlohmann::json& value) {
    if (value.is_null()) return "null";
    if (value.is_boolean()) return "a Boolean";
    if (value.is_number()) return "a number";
    if (value.is_array()) return "an array";
    if (value.is_object()) return "an object";
    return "a text";
}

/// The whole number a text of decimal digits spells, when it lies in [low, high].
std::optional<long> wholeNumberIn(std::string_view text, long low, long high) {
    // At most nine digits keeps the value below 1,000,000,000, which fits even a 32-bit long, so
    // the sum below cannot overflow. Leading zeros count towards the nine: "000000100" gives 100,
    // "0000000100" is refused.
    if (text.empty() || text.size() > 9) return std::nullopt;
    long value = 0;
    for (const char c : text) {
        // Signs, blanks and decimal points end here too: "-5", " 500" and "1.5" give no number.
        if (c < '0' || c > '9') return std::nullopt;
        value = value * 10 + (c - '0');
    }
    if (value < low || value > high) return std::nullopt;
    return value;
}

}  // namespace

const std::vector<std::string_view>& Settings::keys() {
    // Built once, on the first call. The views point at the string literals of the table, so they
    // stay valid for the whole run.
    static const std::vector<std::string_view> names = [] {
        std::vector<std::string_view> out;
        for (const auto& field : fields()) out.push_back(field.key);
        return out;
    }();
    return names;
}

// The reference points into this object, so it must not outlive it.
const std::optional<std::string>& Settings::value(std::string_view key) const {
    // Static because the result is a reference: an unknown key needs an empty value that outlives
    // the call.
    static const std::optional<std::string> none;
    for (const auto& field : fields())
        if (field.key == key) return this->*field.member;
    return none;
}

bool Settings::isHttpsLink(std::string_view link) {
    static constexpr std::string_view kScheme = "https://";
    // Text must follow the eight characters of the scheme, which also keeps link[8] at the end
    // within range.
    if (link.size() <= kScheme.size()) return false;
    for (std::size_t i = 0; i < kScheme.size(); ++i) {
        const auto c = static_cast<unsigned char>(link[i]);
        if (std::tolower(c) != kScheme[i]) return false;
    }
    for (const char ch : link) {
        const auto c = static_cast<unsigned char>(ch);
        // Refuses the space (0x20), the control characters below it and delete (0x7F). Bytes from
        // 0x80 up pass, so UTF-8 text in an address is accepted.
        if (c < 0x21 || c == 0x7F) return false;
    }
    return link[kScheme.size()] != '/';
}

bool Settings::isStandIn(std::string_view value) {
    return value == "local" || isHttpsLink(value);
}

// parse() leaves an empty text unset, so "" in the file gives the default as well.
std::string Settings::platformOrvenaKeyOrDefault() const {
    return platformOrvenaKey.value_or(std::string(kDefaultOrvenaKey));
}

std::string Settings::platformGameKeyOrDefault() const {
    return platformGameKey.value_or(std::string(kDefaultGameKey));
}

platform::net::HttpLimits Settings::httpLimits() const {
    platform::net::HttpLimits limits;
    if (networkTimeoutMs) {
        // The range is checked again because the member is public and may be set without parse();
        // a text that fails leaves the built-in limits untouched.
        if (const auto ms = wholeNumberIn(*networkTimeoutMs, kMinTimeoutMs, kMaxTimeoutMs)) {
            limits.totalTimeoutMs = *ms;
            // Connecting is part of the total time, so its limit may shrink but never grow: with
            // "500", a connect limit above 500 becomes 500 and a smaller one stays.
            limits.connectTimeoutMs = std::min(limits.connectTimeoutMs, *ms);
        }
    }
    return limits;
}

void Settings::applyLinks() const {
    using puzzle::constants::PlatformProperties;
    if (companyStorePage) PlatformProperties::COMPANY_STORE_URL = *companyStorePage;
    if (gameStorePage) PlatformProperties::GAME_STORE_URL = *gameStorePage;
    if (feedbackPage) PlatformProperties::FEEDBACK_URL = *feedbackPage;
}

void Settings::applyLeaderboards() const {
    using puzzle::constants::PlatformProperties;
    // Unlike the links, an absent id overwrites the property with "", so no id from an earlier
    // load stays behind.
    PlatformProperties::LEADERBOARD_EGG = leaderboardEgg.value_or("");
    PlatformProperties::LEADERBOARD_CATERPILLAR = leaderboardCaterpillar.value_or("");
    PlatformProperties::LEADERBOARD_CHRYSALIS = leaderboardChrysalis.value_or("");
    PlatformProperties::LEADERBOARD_SOLIVA = leaderboardSoliva.value_or("");
    PlatformProperties::LEADERBOARD_COMBINED = leaderboardCombined.value_or("");
}

Settings Settings::load(const std::string& path) {
    auto read = platform::files::readRegularFile(path, kMaxFileBytes);
    if (read.outcome != platform::files::LocalRead::Outcome::Completed)
        throw SettingsError("settings file " + path + " cannot be read: " + read.errorText);
    // Parsing comes before both apply calls: a refused file throws here and leaves the platform
    // properties as they were.
    auto settings = parse(read.bytes, path);
    settings.applyLinks();
    settings.applyLeaderboards();
    return settings;
}

std::string Settings::loadAuthorities(const std::string& path) {
    auto read = platform::files::readRegularFile(path, kMaxFileBytes);
    if (read.outcome != platform::files::LocalRead::Outcome::Completed)
        throw SettingsError("network.caFile " + path + " cannot be read: " + read.errorText);
    // The BIO reads straight from read.bytes without copying, so the bytes must stay in place
    // until the loop ends. The cast to int cannot overflow, as the size is at most kMaxFileBytes
    // (1,048,576).
    std::unique_ptr<BIO, decltype(&BIO_free)> bio(
        BIO_new_mem_buf(read.bytes.data(), static_cast<int>(read.bytes.size())), &BIO_free);
    if (!bio) throw SettingsError("network.caFile " + path + " cannot be read");
    int count = 0;
    // Each certificate is decoded only to prove that it can be read, then freed at once; the
    // caller gets the text, not these objects.
    while (X509* cert = PEM_read_bio_X509(bio.get(), nullptr, nullptr, nullptr)) {
        X509_free(cert);
        ++count;
    }
    // The end of the text leaves a "no start line" error; anything else is a broken certificate.
    const unsigned long last = ERR_peek_last_error();
    const bool cleanEnd =
        last == 0 || (ERR_GET_LIB(last) == ERR_LIB_PEM && ERR_GET_REASON(last) == PEM_R_NO_START_LINE);
    // The error queue belongs to the thread, so the expected end-of-text error would otherwise
    // show up in a later OpenSSL call. It is cleared only after the last error has been judged,
    // and before either throw.
    ERR_clear_error();
    if (!cleanEnd) throw SettingsError("network.caFile " + path + " holds a certificate that cannot be read");
    // A file without any certificate also ends with "no start line" and passes the check above, so
    // only the count tells it apart.
    if (count == 0) throw SettingsError("network.caFile " + path + " holds no PEM certificate");
    // The move is spelled out because a member of a local is not moved on return by itself; the
    // BIO is not read after this point.
    return std::move(read.bytes);
}

Settings Settings::parse(std::string_view text, const std::string& fileName) {
    nlohmann::json root;
    try {
        root = nlohmann::json::parse(text);
    } catch (const nlohmann::json::parse_error& e) {
        // Gives only the byte position, since the parser's own message can quote the text near the
        // error, which may be a key.
        throw SettingsError("settings file " + fileName + " is not valid JSON (at byte " + std::to_string(e.byte) +
                            ")");
    } catch (const nlohmann::json::exception& e) {  // a number beyond a double's range
        throw SettingsError("settings file " + fileName + " is not valid JSON (" + e.what() + ")");
    }
    if (!root.is_object())
        throw SettingsError("settings file " + fileName + ": the top level must be an object, not " + kindOf(root));
    Settings settings;
    // Walks the known keys rather than the file, which is why unknown sections and names pass
    // unnoticed.
    for (const auto& field : fields()) {
        // "network.timeoutMs" has its dot at 7, giving section "network" and name "timeoutMs".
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
        auto given = value->get<std::string>();
        // Comes before the checks on content, so an empty text means "not set" for every key, even
        // those that need an address or a number.
        if (given.empty()) continue;
        // Checked here so that a bad time-out stops the load; the text itself is stored and
        // converted again in httpLimits().
        if (field.key == "network.timeoutMs" && !wholeNumberIn(given, kMinTimeoutMs, kMaxTimeoutMs))
            throw SettingsError("settings file " + fileName +
                                ": \"network.timeoutMs\" must be a whole number of "
                                "milliseconds from " +
                                std::to_string(kMinTimeoutMs) + " to " + std::to_string(kMaxTimeoutMs));
        // Must stand before the https check below, which would throw for "local" instead of
        // skipping it.
        if (field.key == "socialNetwork.standIn" && given == "local") {
            core::common::Logger::log(
                "Settings: socialNetwork.standIn \"local\" is refused: the social graph is remote, so the social "
                "network stays off");
            continue;
        }
        if ((field.key == "socialNetwork.standIn" || field.key == "socialNetwork.graphUrl") && !isHttpsLink(given))
            throw SettingsError("settings file " + fileName + ": \"" + std::string(field.key) +
                                "\" must be an https address");
        // The suffix test is case-sensitive and includes the dot, so "analytics.mobileStandIn"
        // does not match it and is named separately. Nor does ".standInAnswer", which has its own
        // check.
        if ((field.key.ends_with(".standIn") || field.key == "analytics.mobileStandIn") && !isStandIn(given))
            throw SettingsError("settings file " + fileName + ": \"" + std::string(field.key) +
                                "\" must be \"local\" or an https address");
        if (field.key.ends_with(".standInAnswer") && given != "accept" && given != "cancel")
            throw SettingsError("settings file " + fileName + ": \"" + std::string(field.key) +
                                "\" must be \"accept\" or \"cancel\"");
        if ((field.key == "platformService.url" || field.key == "platformService.defaultPingUrl" ||
             field.key == "analytics.defaultServerUrl") &&
            !isHttpsLink(given))
            throw SettingsError("settings file " + fileName + ": \"" + std::string(field.key) +
                                "\" must be an https address");
        // A bad link is skipped rather than thrown: the member stays unset, and applyLinks() then
        // leaves the built-in address alone.
        if (section == "links" && !isHttpsLink(given)) {
            core::common::Logger::log("Settings: " + std::string(field.key) +
                                      " is not an https address, so the game keeps its own");
            continue;
        }
        // Reached only by a text that is not empty and has passed the checks for its key.
        settings.*field.member = std::move(given);
    }
    return settings;
}

}  // namespace product
