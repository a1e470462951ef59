/*
 * Asks the graph for a page of a user's friends and turns the reply into user records. The
 * constructor puts paging and fields into the path, and processData passes the parsed reply, the
 * bag's login and the includeMe flag to shape(). That function first gathers raw entries, adds the
 * player if wanted, then marks, filters and converts them in a second pass.
 */
#include "services/social/graph/GetAppFriendsNetworkCall.hpp"

#include <string>

#include "services/platformservice/calls/ServiceParams.hpp"

namespace services::social::graph {

using platformservice::calls::ServiceParams;

namespace {

// Gives ids one text form so they can be compared: the number 42 and the string "42" both yield
// "42". A missing or null member yields nullopt.
std::optional<std::string> textMember(const nlohmann::ordered_json& entry, const char* name) {
    const auto it = entry.find(name);
    if (it == entry.end() || it->is_null()) return std::nullopt;
    return it->is_string() ? it->get<std::string>() : it->dump();
}

}  // namespace

// The query is already part of the method name here, so parameters added later by setParamValue
// join with '&'.
GetAppFriendsNetworkCall::GetAppFriendsNetworkCall(const std::string& userId,
                                                   platformservice::calls::CallCallback callback, bool includeMe,
                                                   std::int32_t limit, std::int32_t offset)
    : GraphApiNetworkCall((isSafePathId(userId) ? userId : std::string("refused")) +
                              "/friends?limit=" + std::to_string(limit) + "&offset=" + std::to_string(offset) +
                              "&fields=picture.type(square),first_name,last_name,name,locale,gender",
                          std::move(callback)),
      includeMe_(includeMe) {
    if (!isSafePathId(userId)) refuse();
}

std::shared_ptr<SocialUserDataList> GetAppFriendsNetworkCall::shape(const nlohmann::ordered_json& reply,
                                                                    const std::optional<std::string>& login,
                                                                    bool includeMe) {
    std::vector<nlohmann::ordered_json> entries;
    if (reply.is_object()) {
        const auto data = reply.find("data");
        if (data != reply.end() && data->is_array()) {
            // One extra slot leaves room for the player's own record.
            entries.reserve(data->size() + 1);
            for (const auto& item : *data) {
                if (!item.is_object()) continue;
                nlohmann::ordered_json entry = item;
                const auto id = textMember(entry, "id");
                entry["uid"] = id ? nlohmann::ordered_json(*id) : nlohmann::ordered_json(nullptr);
                entry["is_app_user"] = true;
                entries.push_back(std::move(entry));
            }
        }
    }
    // This runs even when the reply held no data, so with includeMe a failed request still gives a
    // list of one. With login "7" and friend "5", the result is 5 and then 7.
    if (includeMe) {
        const nlohmann::ordered_json own = login ? nlohmann::ordered_json(*login) : nlohmann::ordered_json(nullptr);
        entries.push_back({{"id", own}, {"uid", own}});
    }
    if (entries.empty()) return nullptr;

    auto result = std::make_shared<SocialUserDataList>();
    result->users.reserve(entries.size());
    for (auto& entry : entries) {
        // The picture has to be in the entry before the record is built from it below.
        if (const auto pic = pictureAddress(entry)) entry["pic_square"] = *pic;
        // Without the login test, an entry with no id would match a missing login, since two empty
        // optionals compare equal.
        const bool own = login && textMember(entry, "uid") == login;
        if (own) entry["isMine"] = true;
        if (!includeMe && own) continue;
        result->users.push_back(std::make_shared<SocialUserData>(entry));
    }
    // The filter can remove the last entry, for example when the player was the sole one, so
    // emptiness is checked again.
    if (result->users.empty()) return nullptr;
    return result;
}

platformservice::calls::ResultData GetAppFriendsNetworkCall::processData(const std::optional<std::string>& reply) {
    return shape(parseReply(reply), bagValue(ServiceParams::LOGIN), includeMe_);
}

}  // namespace services::social::graph
