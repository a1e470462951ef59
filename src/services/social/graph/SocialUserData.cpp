/*
 * Turns one JSON reply entry into a user record. Small readers accept a missing member or an
 * unexpected type and give none or false instead of failing, and parseSocialData stores their
 * results field by field. The order there matters, because some fields fall back on ones assigned
 * a few lines earlier.
 */
#include "services/social/graph/SocialUserData.hpp"

namespace services::social::graph {

namespace {

/// The member's text; none when it is missing or null.
ISocialUserData::Text textOf(const nlohmann::ordered_json& object, const char* name) {
    if (!object.is_object()) return std::nullopt;
    const auto it = object.find(name);
    if (it == object.end() || it->is_null()) return std::nullopt;
    if (it->is_string()) return it->get<std::string>();
    // A value of another type is kept as its JSON text, so an id sent as the number 42 becomes
    // "42".
    return it->dump();
}

bool flagOf(const nlohmann::ordered_json& object, const char* name) {
    if (!object.is_object()) return false;
    const auto it = object.find(name);
    if (it == object.end()) return false;
    if (it->is_boolean()) return it->get<bool>();
    // Only the exact text "true" counts: "1" gives false here, while the number 1 gives true
    // below.
    if (it->is_string()) return it->get<std::string>() == "true";
    if (it->is_number()) return it->get<double>() != 0;
    return false;
}

bool blank(const ISocialUserData::Text& text) {
    return !text || text->empty();
}

ISocialUserData::Text orElse(ISocialUserData::Text text, const ISocialUserData::Text& fallback) {
    return blank(text) ? fallback : text;
}

}  // namespace

void SocialUserData::parseSocialData(const nlohmann::ordered_json& object) {
    if (auto first = textOf(object, "first_name"); !blank(first)) first_name_ = std::move(first);
    id_ = textOf(object, "id");
    is_app_user_ = flagOf(object, "is_app_user");
    last_name_ = textOf(object, "last_name");
    locale_ = textOf(object, "locale");
    name_ = textOf(object, "name");
    pic_ = textOf(object, "pic");
    // pic_ must already hold this entry's value, or the three sizes would fall back to the
    // previous entry's picture.
    pic_big_ = orElse(textOf(object, "pic_big"), pic_);
    pic_small_ = orElse(textOf(object, "pic_small"), pic_);
    pic_square_ = orElse(textOf(object, "pic_square"), pic_);
    sex_ = textOf(object, "gender");
    uid_ = orElse(textOf(object, "uid"), id_);
    isMine_ = flagOf(object, "isMine");
    invite_token_ = textOf(object, "invite_token");
}

}  // namespace services::social::graph
