// One social-network user: the player, a friend who plays or a friend who can be invited.
#pragma once

#include "services/social/graph/ISocialUserData.hpp"

namespace services::social::graph {

class SocialUserData final : public ISocialUserData {
public:
    SocialUserData() = default;
    explicit SocialUserData(const nlohmann::ordered_json& object) { parseSocialData(object); }

    /// first_name keeps the earlier value, and pic_big, pic_small, pic_square and uid fall back to the new pic or
    /// id, when their member is missing, null or ""; every other field takes its member or none.
    void parseSocialData(const nlohmann::ordered_json& object) override;
    [[nodiscard]] const Text& firstName() const override { return first_name_; }
    [[nodiscard]] const Text& id() const override { return id_; }
    [[nodiscard]] bool isAppUser() const override { return is_app_user_; }
    [[nodiscard]] const Text& lastName() const override { return last_name_; }
    [[nodiscard]] const Text& locale() const override { return locale_; }
    [[nodiscard]] const Text& fullName() const override { return name_; }
    [[nodiscard]] const Text& pic() const override { return pic_; }
    [[nodiscard]] const Text& picBig() const override { return pic_big_; }
    [[nodiscard]] const Text& picSmall() const override { return pic_small_; }
    [[nodiscard]] const Text& picSquare() const override { return pic_square_; }
    [[nodiscard]] const Text& sex() const override { return sex_; }
    [[nodiscard]] const Text& uid() const override { return uid_; }
    [[nodiscard]] bool isMine() const override { return isMine_; }
    [[nodiscard]] const Text& invite_token() const override { return invite_token_; }

private:
    Text first_name_;
    Text id_;
    bool is_app_user_ = false;
    Text last_name_;
    Text locale_;
    Text name_;
    Text pic_;
    Text pic_big_;
    Text pic_small_;
    Text pic_square_;
    Text sex_;
    Text uid_;
    bool isMine_ = false;
    Text invite_token_;
};

}  // namespace services::social::graph
