/*
 * Requests one user's profile fields with a picture of the chosen type and builds a single record
 * from the reply. processData supplies the bag's login, which shape() compares with the reply's id
 * to tell whether the profile is the player's own.
 */
#include "services/social/graph/GetUserInfoNetworkCall.hpp"

#include "services/platformservice/calls/ServiceParams.hpp"

namespace services::social::graph {

using platformservice::calls::ServiceParams;

// The id is checked against a strict alphabet, while pictureType is free text and is
// percent-encoded instead.
GetUserInfoNetworkCall::GetUserInfoNetworkCall(const std::string& userId, platformservice::calls::CallCallback callback,
                                               const std::string& pictureType)
    : GraphApiNetworkCall((isSafePathId(userId) ? userId : std::string("refused")) + "?fields=picture.type(" +
                              encode(pictureType) + "),first_name,last_name,name,locale,gender",
                          std::move(callback)) {
    if (!isSafePathId(userId)) refuse();
}

std::shared_ptr<SocialUserData> GetUserInfoNetworkCall::shape(const nlohmann::ordered_json& reply,
                                                              const std::optional<std::string>& login) {
    // Callers get a record built from an empty object here, not null.
    if (!reply.is_object()) return std::make_shared<SocialUserData>(nlohmann::ordered_json::object());
    nlohmann::ordered_json entry = reply;
    if (const auto pic = pictureAddress(entry)) entry["pic"] = *pic;
    // Look the id up after pic is set: adding a member can invalidate iterators into an
    // ordered_json.
    const auto id = entry.find("id");
    bool mine = false;
    // A numeric id is compared by its text, so 42 matches login "42". Without a login or an id the
    // profile counts as not the player's.
    if (login && id != entry.end() && !id->is_null())
        mine = (id->is_string() ? id->get<std::string>() : id->dump()) == *login;
    entry["isMine"] = mine;
    return std::make_shared<SocialUserData>(entry);
}

platformservice::calls::ResultData GetUserInfoNetworkCall::processData(const std::optional<std::string>& reply) {
    return shape(parseReply(reply), bagValue(ServiceParams::LOGIN));
}

}  // namespace services::social::graph
