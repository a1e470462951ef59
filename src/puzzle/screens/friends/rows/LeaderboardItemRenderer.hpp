// One row of a social leaderboard list: rank, remote picture, name and score, the player's own row lit.
#pragma once

#include <memory>

#include "core/ui/tileList/VelBaseRenderer.hpp"
#include "core/ui/tileList/VelTileList.hpp"
#include "platform/tween/TweenEngine.hpp"

namespace core::ui::text {
class VelTextField;
}
namespace platform::display {
class Image;
}
namespace platform::skeleton {
class Armature;
}
namespace puzzle::locator {
class CommonManagers;
class GameServices;
}  // namespace puzzle::locator

namespace puzzle::screens::friends::rows {

class LeaderboardItemRendererData;
class RemoteImageContainer;

/// Owns its parts (children, made once on the first data) until destroy(); the list owns the row. The locator must
/// outlive it. The scheduled picture load holds the row weakly and is cancelled by reset() and destroy().
class LeaderboardItemRenderer : public core::ui::tileList::VelBaseRenderer {
public:
    static constexpr int HEIGHT = 150;
    static constexpr int WIDTH = 860;
    static constexpr std::uint32_t MINE_COLOR = 0x000000;
    static constexpr std::uint32_t OTHER_COLOR = 0xDEDEDE;
    static constexpr std::string_view HIGHLIGHT = "popup_lb_leaderboard_player";
    static constexpr std::string_view LIBRARY = "dbPopups";
    static constexpr std::string_view DIVIDER = "popup_lb_leaderboard_horizontal";
    /// Seconds a row shows one friend before it loads the picture.
    static constexpr double PICTURE_DELAY = 1.0;
    static constexpr int NAME_LENGTH = 16;

    LeaderboardItemRenderer(core::IApplicationContext* context, const locator::CommonManagers& managers);
    ~LeaderboardItemRenderer() override;

    /// What the views hand to VelTileList; the locator is borrowed and must outlive the list.
    [[nodiscard]] static core::ui::tileList::VelTileList::RendererFactory factory(
        const locator::CommonManagers& managers);

    /// Takes a std::shared_ptr<LeaderboardItemRendererData> and fills the row (anything else leaves it as the
    /// list's reset() left it), scheduling its picture.
    void setData(std::any item) override;
    void reset() override;
    void destroy() override;
    void dispose() override;

    [[nodiscard]] const std::shared_ptr<core::ui::text::VelTextField>& rankField() const { return rank_; }
    [[nodiscard]] const std::shared_ptr<core::ui::text::VelTextField>& nameField() const { return name_; }
    [[nodiscard]] const std::shared_ptr<core::ui::text::VelTextField>& scoreField() const { return score_; }
    [[nodiscard]] const std::shared_ptr<RemoteImageContainer>& pictureBox() const { return picture_; }
    /// Null unless the row is the player's (and the atlas has the region).
    [[nodiscard]] const std::shared_ptr<platform::display::Image>& highlight() const { return highlight_; }
    [[nodiscard]] bool pictureScheduled() const { return static_cast<bool>(scheduled_); }

private:
    void makeParts();
    void fill(const LeaderboardItemRendererData& row);
    void cancelSchedule();

    const locator::CommonManagers& managers_;
    std::shared_ptr<locator::GameServices> services_;
    std::shared_ptr<platform::tween::TweenEngine> tweens_;
    bool made_ = false;
    bool destroyed_ = false;
    std::shared_ptr<core::ui::text::VelTextField> rank_;
    std::shared_ptr<core::ui::text::VelTextField> name_;
    std::shared_ptr<core::ui::text::VelTextField> score_;
    std::shared_ptr<RemoteImageContainer> picture_;
    std::shared_ptr<platform::skeleton::Armature> divider_;
    std::shared_ptr<platform::display::Image> highlight_;
    platform::tween::TweenHandle scheduled_;
};

}  // namespace puzzle::screens::friends::rows
