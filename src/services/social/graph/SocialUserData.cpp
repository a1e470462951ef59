#include "services/social/graph/SocialUserData.hpp"

namespace services::social::graph {

namespace {

/// An entry read through its completed members: those of `over` stand over those of `base`.
struct Members {
    const nlohmann::ordered_json& base;
    const nlohmann::ordered_json* over;

    [[nodiscard]] const nlohmann::ordered_json* find(const char* name) const {
        if (over != nullptr && over->is_object()) {
            const auto it = over->find(name);
            if (it != over->end()) return &*it;
        }
        if (!base.is_object()) return nullptr;
        const auto it = base.find(name);
        return it != base.end() ? &*it : nullptr;
    }
};

/// The member's text; none when it is missing or null.
ISocialUserData::Text textOf(const Members& object, const char* name) {
    const auto* value = object.find(name);
    if (value == nullptr || value->is_null()) return std::nullopt;
    if (value->is_string()) return value->get<std::string>();
    return value->dump();
}

bool flagOf(const Members& object, const char* name) {
    const auto* value = object.find(name);
    if (value == nullptr) return false;
    if (value->is_boolean()) return value->get<bool>();
    if (value->is_string()) return value->get<std::string>() == "true";
    if (value->is_number()) return value->get<double>() != 0;
    return false;
}

bool blank(const ISocialUserData::Text& text) {
    return !text || text->empty();
}

ISocialUserData::Text orElse(ISocialUserData::Text text, const ISocialUserData::Text& fallback) {
    return blank(text) ? fallback : text;
}

}  // namespace

void SocialUserData::parseSocialData(const nlohmann::ordered_json& entry) {
    parseCompleted(entry, nullptr);
}

void SocialUserData::parseCompleted(const nlohmann::ordered_json& entry, const nlohmann::ordered_json& completed) {
    const Members object{entry, &completed};
    if (auto first = textOf(object, "first_name"); !blank(first)) first_name_ = std::move(first);
    id_ = textOf(object, "id");
    is_app_user_ = flagOf(object, "is_app_user");
    last_name_ = textOf(object, "last_name");
    locale_ = textOf(object, "locale");
    name_ = textOf(object, "name");
    pic_ = textOf(object, "pic");
    pic_big_ = orElse(textOf(object, "pic_big"), pic_);
    pic_small_ = orElse(textOf(object, "pic_small"), pic_);
    pic_square_ = orElse(textOf(object, "pic_square"), pic_);
    sex_ = textOf(object, "gender");
    uid_ = orElse(textOf(object, "uid"), id_);
    isMine_ = flagOf(object, "isMine");
    invite_token_ = textOf(object, "invite_token");
}

}  // namespace services::social::graph
