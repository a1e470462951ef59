// The total of the stage best scores under level select's list: it is summed and submitted when the container is
// made, and shown on a plate with its label when the list comes in.
#pragma once

#include <memory>
#include <string_view>

#include "core/common/BigInt.hpp"
#include "platform/display/DisplayObjectContainer.hpp"
#include "platform/tween/TweenEngine.hpp"

namespace core::ui::text {
class VelTextField;
}
namespace puzzle::locator {
class CommonManagers;
}
namespace puzzle::widgets {
class MirroredDragonBones;
}

namespace puzzle::screens::levelselect {

/// Owns its plate and texts (its children) until destroy(); the locator is read only while it is made. Hidden
/// until appear(). Its fades and its delayed steps hold it weakly; nothing of it runs after destroy().
class TotalScoreContainer : public platform::display::Sprite {
public:
    static constexpr std::string_view LIBRARY = "dbPopups";
    static constexpr std::string_view PLATE_MOVIE = "popup_modeSelect_total";
    static constexpr std::string_view LABEL_KEY = "game_ui_totalScore";
    static constexpr std::string_view DELIMITER_KEY = "utility_bigNumber_delimiter";
    static constexpr std::string_view INTRO = "intro";
    static constexpr std::string_view CLOSE = "close";
    static constexpr std::string_view NORMAL = "normal";
    static constexpr double FADE_SECONDS = 0.5;
    static constexpr double SCORE_FADE_AT = 0.1;
    static constexpr double LABEL_FADE_AT = 0.2;
    static constexpr double HIDE_DELAY = 0.5;
    /// The plate's size as the texts are laid out on it.
    static constexpr double WIDTH = 232;
    static constexpr double HEIGHT = 48;

    /// Sums the best scores of every entry of the stage list, hands the total to the data-sync manager
    /// (saveTotalStageScores(total, true, true); it submits nothing for 0) and builds the plate and the texts.
    explicit TotalScoreContainer(const locator::CommonManagers& managers);
    ~TotalScoreContainer() override;

    /// Cancels a pending hide; after `delay` visible with the plate's "intro", the total fading in over 0.5 s from
    /// delay + 0.1 s, the label from delay + 0.2 s.
    void appear(double delay = 0);
    /// The plate's "close", the total fading out after 0.1 s, the label after 0.2 s; hide() 0.5 s later.
    void disappear();
    /// Invisible, the plate back to "normal".
    void hide();
    /// Stops its fades and delayed steps, releases the plate and the texts, leaves its parent; inert afterwards.
    void destroy();
    void dispose() override;

    [[nodiscard]] const core::common::BigInt& total() const { return total_; }
    /// The height the list places it by.
    [[nodiscard]] double containerHeight() const { return HEIGHT; }
    [[nodiscard]] const std::shared_ptr<widgets::MirroredDragonBones>& containerArmature() const {
        return containerArmature_;
    }
    [[nodiscard]] const std::shared_ptr<core::ui::text::VelTextField>& scoreText() const { return scoreText_; }
    [[nodiscard]] const std::shared_ptr<core::ui::text::VelTextField>& totalText() const { return totalText_; }
    [[nodiscard]] bool isHidePending() const;

private:
    void fade(const std::shared_ptr<platform::display::DisplayObject>& target, double alpha, double delay);
    void show();
    void later(double seconds, void (TotalScoreContainer::*step)());

    std::shared_ptr<platform::tween::TweenEngine> tweens_;
    core::common::BigInt total_;
    std::shared_ptr<widgets::MirroredDragonBones> containerArmature_;
    std::shared_ptr<core::ui::text::VelTextField> scoreText_;
    std::shared_ptr<core::ui::text::VelTextField> totalText_;
    platform::tween::TweenHandle pendingShow_;
    platform::tween::TweenHandle pendingHide_;
    bool destroyed_ = false;
};

}  // namespace puzzle::screens::levelselect
