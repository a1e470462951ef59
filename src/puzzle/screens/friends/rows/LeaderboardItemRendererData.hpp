// The data of one leaderboard row: a copy of a board item's fields, made for a tile list.
#pragma once

#include <cstdint>
#include <string>

#include "platform/events/EventDispatcher.hpp"

namespace services::social {
class ILeaderboardItemData;
}

namespace puzzle::screens::friends::rows {

/// Holds plain copies only; the item it was populated from is not kept.
class LeaderboardItemRendererData : public platform::events::EventDispatcher {
public:
    LeaderboardItemRendererData() = default;

    /// Copies uid, index, score, name, picture, isPlayApp and isMine from the item.
    void populate(const services::social::ILeaderboardItemData& item);

    [[nodiscard]] const std::string& uid() const { return uid_; }
    [[nodiscard]] std::int32_t index() const { return index_; }
    [[nodiscard]] double score() const { return score_; }
    [[nodiscard]] const std::string& fullName() const { return fullName_; }
    [[nodiscard]] const std::string& picture() const { return picture_; }
    [[nodiscard]] bool isMine() const { return isMine_; }
    [[nodiscard]] bool isPlayApp() const { return isPlayApp_; }
    [[nodiscard]] bool isSendButtonActive() const { return isSendButtonActive_; }
    void setIsSendButtonActive(bool value) { isSendButtonActive_ = value; }

private:
    std::string uid_;
    std::int32_t index_ = 0;
    double score_ = 0;
    std::string fullName_;
    std::string picture_;
    bool isSendButtonActive_ = false;
    bool isMine_ = false;
    bool isPlayApp_ = false;
};

}  // namespace puzzle::screens::friends::rows
