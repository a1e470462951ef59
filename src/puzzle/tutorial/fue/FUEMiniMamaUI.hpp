// The mini-mama goal of the first tutorial level: the merge chart with the goal's name, later the count of giant
// merges still to make and its label.
#pragma once

#include <cstdint>
#include <memory>
#include <string_view>

#include "puzzle/tutorial/fue/FueWidget.hpp"

namespace platform::display {
class Image;
}

namespace puzzle::data {
class DataManager;
}

namespace puzzle::tutorial::fue {

/// Owns its chart and lines (its children) until destroy(); shares the locator's data manager, from which it
/// reads the mama matches made. A missing chart region is logged once and leaves the chart out.
class FUEMiniMamaUI : public FueWidget {
public:
    static constexpr std::string_view CHART = "mergeChart";
    static constexpr std::string_view GIANT_KEY = "level0fue_miniMamaUI_giant";
    static constexpr std::string_view REMAINING_KEY = "level0fue_miniMamaUI_remaining";
    static constexpr std::int32_t GOAL = 5;
    static constexpr std::uint32_t TEXT_COLOR = 0xFFFFFF;

    // The spot of the chart the three lines sit over, the giant's middle, from the widget's origin (the chart's
    // top centre).
    static constexpr double kSpotX = 24;
    static constexpr double kSpotY = 148;
    static constexpr double kNameWidth = 190;
    static constexpr double kNameHeight = 34;
    static constexpr double kNameFontSize = 24;
    static constexpr double kGoalWidth = 80;
    static constexpr double kGoalHeight = 44;
    static constexpr double kGoalFontSize = 40;
    static constexpr double kRemainingWidth = 120;
    static constexpr double kRemainingHeight = 22;
    static constexpr double kRemainingFontSize = 18;
    static constexpr double kNameAlpha = 0.9;
    static constexpr double kGoalAlpha = 0.9;
    static constexpr double kRemainingAlpha = 0.8;

    static constexpr double kEntryX = -100;
    static constexpr double kRestX = 240;
    static constexpr double kEntryDelay = 0.16;
    static constexpr double kEntrySeconds = 0.6;
    static constexpr double kPopScale = 1.5;
    static constexpr double kPopSeconds = 2;
    static constexpr double kSwitchStepSeconds = 0.3;
    static constexpr double kHideSeconds = 0.3;

    explicit FUEMiniMamaUI(const locator::CommonManagers& managers);
    ~FUEMiniMamaUI() override;

    /// Builds the widget, shows the count and slides it in.
    void initialize();
    /// Shows max(0, GOAL − mama matches made); a change pops the number.
    void updateLabel();
    /// Replaces the name by the count and its label, one after another.
    void switchToGoalLabels();
    /// Stops its animations, fades out, then destroy().
    void hide();
    void dispose() override;

    [[nodiscard]] const std::shared_ptr<platform::display::Image>& chart() const { return chart_; }
    [[nodiscard]] const std::shared_ptr<core::ui::text::VelTextField>& nameText() const { return nameText_; }
    [[nodiscard]] const std::shared_ptr<core::ui::text::VelTextField>& goalValueText() const { return goalValueText_; }
    [[nodiscard]] const std::shared_ptr<core::ui::text::VelTextField>& remainingText() const { return remainingText_; }
    /// The count last shown, −1 before the first.
    [[nodiscard]] std::int32_t lastKnownEarnedValue() const { return lastKnownEarnedValue_; }

private:
    std::shared_ptr<data::DataManager> dataManager_;
    std::shared_ptr<platform::display::Image> chart_;
    std::shared_ptr<core::ui::text::VelTextField> nameText_;
    std::shared_ptr<core::ui::text::VelTextField> goalValueText_;
    std::shared_ptr<core::ui::text::VelTextField> remainingText_;
    std::int32_t lastKnownEarnedValue_ = -1;
};

}  // namespace puzzle::tutorial::fue
