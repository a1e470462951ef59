/*
 * Looks up several users in one request and merges them into a friends list. The list given to the
 * constructor is kept until the reply comes, then shape() changes it in place and returns the same
 * pointer, so other holders of the list see the new data. A failed reply leaves the list as it
 * was.
 */
#include "services/social/graph/GetUsersInfoNetworkCall.hpp"

#include <algorithm>

namespace services::social::graph {

namespace {

// Joins ids with commas and no trailing one: "1", "2" gives "1,2".
std::string joined(const std::vector<std::string>& ids) {
    std::string text;
    for (const auto& id : ids) {
        if (!text.empty()) text += ',';
        text += id;
    }
    return text;
}

}  // namespace

// The path is just a query, so the ids follow the version's slash directly and later parameters
// join with '&'.
GetUsersInfoNetworkCall::GetUsersInfoNetworkCall(const std::vector<std::string>& userIds,
                                                 platformservice::calls::CallCallback callback,
                                                 std::shared_ptr<SocialUserDataList> friends)
    : GraphApiNetworkCall("?ids=" + encode(joined(userIds)), std::move(callback)), friends_(std::move(friends)) {}

std::shared_ptr<SocialUserDataList> GetUsersInfoNetworkCall::shape(const nlohmann::ordered_json& reply,
                                                                   std::shared_ptr<SocialUserDataList> friends) {
    if (!friends) friends = std::make_shared<SocialUserDataList>();
    if (!reply.is_object()) return friends;
    for (const auto& [name, value] : reply.items()) {
        if (!value.is_object()) continue;
        nlohmann::ordered_json entry = value;
        const auto id = entry.find("id");
        entry["uid"] = id != entry.end() ? *id : nlohmann::ordered_json(nullptr);
        entry["is_app_user"] = true;
        if (const auto pic = pictureAddress(entry)) entry["pic"] = *pic;
        // A throwaway record is built so that the id compared below went through the same parsing
        // as the ids of the stored records.
        const SocialUserData probe(entry);
        // Null slots in the list are skipped. Records appended earlier in this loop are searched
        // too, so a repeated id updates one record instead of adding a second.
        const auto same = std::find_if(friends->users.begin(), friends->users.end(),
                                       [&](const auto& user) { return user && user->id() == probe.id(); });
        if (same != friends->users.end())
            (*same)->parseSocialData(entry);
        else
            friends->users.push_back(std::make_shared<SocialUserData>(entry));
    }
    return friends;
}

platformservice::calls::ResultData GetUsersInfoNetworkCall::processData(const std::optional<std::string>& reply) {
    return shape(parseReply(reply), friends_);
}

}  // namespace services::social::graph
