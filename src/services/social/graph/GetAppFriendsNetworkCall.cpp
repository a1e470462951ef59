#include "services/social/graph/GetAppFriendsNetworkCall.hpp"

#include <string>

#include "services/platformservice/calls/ServiceParams.hpp"

namespace services::social::graph {

using platformservice::calls::ServiceParams;

namespace {

std::optional<std::string> textMember(const nlohmann::ordered_json& entry, const char* name) {
    const auto it = entry.find(name);
    if (it == entry.end() || it->is_null()) return std::nullopt;
    return it->is_string() ? it->get<std::string>() : it->dump();
}

}  // namespace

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
    static const nlohmann::ordered_json kNoEntries = nlohmann::ordered_json::array();
    const nlohmann::ordered_json* entries = &kNoEntries;
    if (reply.is_object()) {
        const auto data = reply.find("data");
        if (data != reply.end() && data->is_array()) entries = &*data;
    }
    auto result = std::make_shared<SocialUserDataList>();
    result->users.reserve(entries->size() + 1);
    // Each entry is read through the members the call completes it with, without copying it.
    for (const auto& entry : *entries) {
        if (!entry.is_object()) continue;
        const auto id = textMember(entry, "id");
        nlohmann::ordered_json completed = nlohmann::ordered_json::object();
        completed["uid"] = id ? nlohmann::ordered_json(*id) : nlohmann::ordered_json(nullptr);
        completed["is_app_user"] = true;
        if (const auto pic = pictureAddress(entry)) completed["pic_square"] = *pic;
        const bool own = login && id == login;
        if (own) {
            if (!includeMe) continue;
            completed["isMine"] = true;
        }
        auto user = std::make_shared<SocialUserData>();
        user->parseCompleted(entry, completed);
        result->users.push_back(std::move(user));
    }
    if (includeMe) {
        const nlohmann::ordered_json own = login ? nlohmann::ordered_json(*login) : nlohmann::ordered_json(nullptr);
        nlohmann::ordered_json entry = {{"id", own}, {"uid", own}};
        if (login) entry["isMine"] = true;
        result->users.push_back(std::make_shared<SocialUserData>(entry));
    }
    if (result->users.empty()) return nullptr;
    return result;
}

platformservice::calls::ResultData GetAppFriendsNetworkCall::processData(const std::optional<std::string>& reply) {
    return shape(parseReply(reply), bagValue(ServiceParams::LOGIN), includeMe_);
}

}  // namespace services::social::graph
