// The counter of the marked tiles still to be pushed in the current drag: the number and its label, or the line
// that asks to let go once none is left.
#pragma once

#include <cstdint>
#include <memory>
#include <string_view>

#include "puzzle/tutorial/fue/FueWidget.hpp"

namespace puzzle::tutorial::fue {

/// Owns its three lines and any fading copy of the old number (its children) until destroy(). Takes no touches.
class FUETilesMovedUI : public FueWidget {
public:
    static constexpr std::string_view REMAINING_KEY = "level0fue_tilesMovedUI_remaining";
    static constexpr std::string_view RELEASE_KEY = "level0fue_tilesMovedUI_release";

    // The layout about the widget's origin.
    static constexpr double kLabelWidth = 200;
    static constexpr double kLabelHeight = 36;
    static constexpr double kLabelFontSize = 26;
    static constexpr double kValueWidth = 70;
    static constexpr double kValueHeight = 56;
    static constexpr double kValueFontSize = 46;
    static constexpr double kReleaseWidth = 300;
    static constexpr double kReleaseHeight = 40;
    static constexpr double kReleaseFontSize = 30;

    static constexpr double kRiseSeconds = 0.4;
    static constexpr double kValueRise = 54;
    static constexpr double kGhostRise = 90;

    explicit FUETilesMovedUI(const locator::CommonManagers& managers);
    ~FUETilesMovedUI() override;

    /// Builds the three lines; all show, the number empty, until the first updateText().
    void initialize();
    /// Shows `numLeft` tiles still to push (above 0) or the release line (0 or less); the same value again does
    /// nothing.
    void updateText(std::int32_t numLeft);

    [[nodiscard]] const std::shared_ptr<core::ui::text::VelTextField>& nameText() const { return nameText_; }
    [[nodiscard]] const std::shared_ptr<core::ui::text::VelTextField>& valueText() const { return valueText_; }
    [[nodiscard]] const std::shared_ptr<core::ui::text::VelTextField>& releaseText() const { return releaseText_; }
    /// The value last shown, −1 before the first update.
    [[nodiscard]] std::int32_t cachedNumLeft() const { return cachedNumLeft_; }

private:
    void placeValue();

    std::shared_ptr<core::ui::text::VelTextField> nameText_;
    std::shared_ptr<core::ui::text::VelTextField> valueText_;
    std::shared_ptr<core::ui::text::VelTextField> releaseText_;
    double valueRestY_ = 0;
    std::int32_t cachedNumLeft_ = -1;
};

}  // namespace puzzle::tutorial::fue
