/*
 * Passes outgoing texts through an optional substitution and builds share links whose parameter
 * values go through an optional encryption. Both helpers sit in slots shared by the whole process,
 * filled by initialize and emptied by destroy; with an empty slot the text passes unchanged. The
 * public link builders differ in the JSON they wrap around the address, while linkAddress
 * assembles the address for each of them.
 */
#include "services/social/util/FacebookSocialUtility.hpp"

#include <utility>

#include "core/common/Logger.hpp"
#include "services/platformservice/calls/ValueText.hpp"

namespace services::social::util {

namespace {

// A second initialize replaces both slots, and a null argument leaves its slot empty.
std::shared_ptr<FacebookSocialUtility::Substitution> substitution;
std::shared_ptr<FacebookSocialUtility::Encryption> encryption;

}  // namespace

void FacebookSocialUtility::initialize(std::shared_ptr<Substitution> sub, std::shared_ptr<Encryption> enc) {
    substitution = std::move(sub);
    encryption = std::move(enc);
}

std::string FacebookSocialUtility::substitute(const std::string& str) {
    // The local copy keeps the object alive until process returns, even if the slot is reset or
    // replaced during the call.
    if (const auto held = substitution) return held->process(str);
    core::common::Logger::log("FacebookSocialUtility WARNING - no substitution");
    return str;
}

std::string FacebookSocialUtility::encrypt(const std::string& str) {
    if (const auto held = encryption) return held->encrypt(str);
    core::common::Logger::log("FacebookSocialUtility WARNING - no encryption");
    return str;
}

nlohmann::ordered_json& FacebookSocialUtility::processStrings(nlohmann::ordered_json& oData) {
    if (!oData.is_object()) return oData;
    // Only this level's members are visited, and each value is a string afterwards, whatever type
    // it had.
    for (auto& [name, value] : oData.items()) value = substitute(platformservice::calls::valueText(value));
    return oData;
}

// With link L, reference r and one parameter named k with value v, the result is "L/?rs=r&k="
// followed by the encrypted v, when the substitution changes neither text. Without parameters it
// ends after the reference.
std::string FacebookSocialUtility::linkAddress(const std::string& sLink, nlohmann::ordered_json& actionLinksParams,
                                               const std::string& sRSLink) {
    std::string href = sLink + "/?rs=" + sRSLink;
    if (actionLinksParams.is_array() && !actionLinksParams.empty()) {
        href += '&';
        bool first = true;
        for (auto& param : actionLinksParams) {
            // Substitution comes before encryption, so the encryption sees the final text. It
            // rewrites the array in place, which is why the public builders take their parameters
            // by value.
            processStrings(param);
            if (!first) href += '&';
            first = false;
            const auto name = param.is_object() ? param.value("paramName", nlohmann::ordered_json("")) : "";
            const auto value = param.is_object() ? param.value("paramValue", nlohmann::ordered_json("")) : "";
            href += platformservice::calls::valueText(name) + "=" + encrypt(platformservice::calls::valueText(value));
        }
    }
    return href;
}

std::optional<nlohmann::ordered_json> FacebookSocialUtility::createUrl(const std::string& sLink,
                                                                       const std::string& sLinkDesc,
                                                                       nlohmann::ordered_json actionLinksParams,
                                                                       const std::string& sRSLink) {
    if (sLink.empty()) return std::nullopt;
    // The description goes in as given; createUrlJSONFeed is the one that passes it through
    // substitute.
    return nlohmann::ordered_json{{"text", sLinkDesc}, {"href", linkAddress(sLink, actionLinksParams, sRSLink)}};
}

std::string FacebookSocialUtility::createUrlJSON(const std::string& sLink, const std::string& sLinkDesc,
                                                 nlohmann::ordered_json actionLinksParams, const std::string& sRSLink) {
    const auto link = createUrl(sLink, sLinkDesc, std::move(actionLinksParams), sRSLink);
    nlohmann::ordered_json array = nlohmann::ordered_json::array();
    // An empty link becomes null, so the array always has one element and the text is then
    // "[null]".
    array.push_back(link ? *link : nlohmann::ordered_json(nullptr));
    return array.dump();
}

std::optional<nlohmann::ordered_json> FacebookSocialUtility::createUrlJSONFeed(const std::string& sLink,
                                                                               const std::string& sLinkDesc,
                                                                               nlohmann::ordered_json actionLinksParams,
                                                                               const std::string& sRSLink) {
    if (sLink.empty()) return std::nullopt;
    nlohmann::ordered_json array = nlohmann::ordered_json::array();
    array.push_back({{"name", substitute(sLinkDesc)}, {"link", linkAddress(sLink, actionLinksParams, sRSLink)}});
    return array;
}

nlohmann::ordered_json FacebookSocialUtility::xmlToObjectFlat(const pugi::xml_node& xmlData) {
    nlohmann::ordered_json object = nlohmann::ordered_json::object();
    // Members follow the order of the attributes; if a name is repeated, the last value stays.
    for (const auto& attribute : xmlData.attributes()) object[attribute.name()] = attribute.value();
    return object;
}

bool FacebookSocialUtility::isRelativePath(const std::string& sPath) {
    const auto scheme = sPath.find("://");
    // Without "://" the whole text is searched, so "img/a.png" gives true. With it only the scheme
    // counts, and "https" contains "http", which gives false.
    const std::string head = scheme == std::string::npos ? sPath : sPath.substr(0, scheme);
    return head.find("http") == std::string::npos;
}

void FacebookSocialUtility::destroy() {
    substitution.reset();
    encryption.reset();
}

}  // namespace services::social::util
