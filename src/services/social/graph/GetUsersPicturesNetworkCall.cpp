/*
 * Fetches the picture addresses of several users in one request and merges them into a friends
 * list. The ids and options wait in members until the service bag is set, when appendParams()
 * writes them into the query. The reply is keyed by user id, and shape() updates the matching
 * record in the given list or appends a new one.
 */
#include "services/social/graph/GetUsersPicturesNetworkCall.hpp"

#include <algorithm>

namespace services::social::graph {

GetUsersPicturesNetworkCall::GetUsersPicturesNetworkCall(std::vector<std::string> userIds,
                                                         platformservice::calls::CallCallback callback,
                                                         std::string pictureType,
                                                         std::shared_ptr<SocialUserDataList> friends)
    : GraphApiNetworkCall("picture", std::move(callback)),
      userIds_(std::move(userIds)),
      pictureType_(std::move(pictureType)),
      friends_(std::move(friends)) {}

// Runs from setServiceParams after the token is written, so the query grows as
// picture?access_token=...&ids=...&type=... and so on. Each run appends again, so the bag should
// be set once per call.
void GetUsersPicturesNetworkCall::appendParams() {
    std::string ids;
    for (const auto& id : userIds_) {
        if (!ids.empty()) ids += ',';
        ids += id;
    }
    // setParamValue's encoding is the one escaping of the joined ids.
    setParamValue("ids", ids);
    setParamValue("type", pictureType_);
    setParamValue("format", "json");
    setParamValue("method", "get");
    // Asks for the address as JSON instead of a redirect to the image; the request is sent with
    // redirects off, so one would not be followed.
    setParamValue("redirect", "false");
}

std::shared_ptr<SocialUserDataList> GetUsersPicturesNetworkCall::shape(const nlohmann::ordered_json& reply,
                                                                       std::shared_ptr<SocialUserDataList> friends) {
    if (!friends) friends = std::make_shared<SocialUserDataList>();
    if (!reply.is_object()) return friends;
    for (const auto& [name, value] : reply.items()) {
        if (!value.is_object()) continue;
        nlohmann::ordered_json entry = value;
        // The user id is the member's name, not part of its value: {"5": {"data": {"url": "u"}}}
        // gives id and uid "5" and pic "u".
        entry["id"] = name;
        entry["uid"] = name;
        entry["is_app_user"] = true;
        // Here data sits directly in the entry, not under picture, so pictureAddress() would not
        // find it.
        const auto data = value.find("data");
        if (data != value.end() && data->is_object()) {
            const auto url = data->find("url");
            if (url != data->end() && url->is_string()) entry["pic"] = *url;
        }
        const auto same = std::find_if(friends->users.begin(), friends->users.end(),
                                       [&](const auto& user) { return user && user->id() == name; });
        // An existing record is updated in place, which keeps pointers to it valid.
        if (same != friends->users.end())
            (*same)->parseSocialData(entry);
        else
            friends->users.push_back(std::make_shared<SocialUserData>(entry));
    }
    return friends;
}

platformservice::calls::ResultData GetUsersPicturesNetworkCall::processData(const std::optional<std::string>& reply) {
    return shape(parseReply(reply), friends_);
}

}  // namespace services::social::graph
