/*
 * Asks for a page of friends who can be invited and turns each entry into a record that carries an
 * invite token instead of a real user id. A reply without a data array, or with no object in it,
 * gives null rather than an empty list.
 */
#include "services/social/graph/GetInvitableFriendsNetworkCall.hpp"

#include <string>

namespace services::social::graph {

// An unsafe user id is replaced in the path and the call is then marked refused, so the given text
// does not reach the address.
GetInvitableFriendsNetworkCall::GetInvitableFriendsNetworkCall(const std::string& userId,
                                                               platformservice::calls::CallCallback callback,
                                                               std::int32_t limit, std::int32_t offset)
    : GraphApiNetworkCall((isSafePathId(userId) ? userId : std::string("refused")) +
                              "/invitable_friends?limit=" + std::to_string(limit) + "&offset=" + std::to_string(offset),
                          std::move(callback)) {
    if (!isSafePathId(userId)) refuse();
}

std::shared_ptr<SocialUserDataList> GetInvitableFriendsNetworkCall::shape(const nlohmann::ordered_json& reply) {
    if (!reply.is_object()) return nullptr;
    const auto data = reply.find("data");
    if (data == reply.end() || !data->is_array()) return nullptr;
    auto result = std::make_shared<SocialUserDataList>();
    result->users.reserve(data->size());
    for (const auto& item : *data) {
        if (!item.is_object()) continue;
        nlohmann::ordered_json entry = item;
        const auto id = entry.find("id");
        // Copy the id before it is overwritten below: "AbC" becomes the invite token while id and
        // uid turn to "0". Do not use the iterator after this line, because adding a member to an
        // ordered_json may move its storage.
        entry["invite_token"] = id != entry.end() ? *id : nlohmann::ordered_json(nullptr);
        // All these records share "0", so they can't be told apart by id; use the token.
        entry["uid"] = "0";
        entry["id"] = "0";
        entry["is_app_user"] = false;
        const auto pic = pictureAddress(entry);
        if (pic) entry["pic"] = *pic;
        // pic_square is written in either case, null without a picture, while pic is left as the
        // reply had it.
        entry["pic_square"] = pic ? nlohmann::ordered_json(*pic) : nlohmann::ordered_json(nullptr);
        result->users.push_back(std::make_shared<SocialUserData>(entry));
    }
    if (result->users.empty()) return nullptr;
    return result;
}

platformservice::calls::ResultData GetInvitableFriendsNetworkCall::processData(
    const std::optional<std::string>& reply) {
    return shape(parseReply(reply));
}

}  // namespace services::social::graph
