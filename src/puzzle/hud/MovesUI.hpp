// The moves display at the top of the game screen: the label and the moves left inside a two-piece frame in the
// stage's colours; at exactly three moves left the number turns gold and pulses.
#pragma once

#include <cstdint>
#include <memory>
#include <string_view>

#include "platform/events/Subscription.hpp"
#include "puzzle/hud/HudPart.hpp"

namespace core::ui::text {
class VelTextField;
}
namespace puzzle::widgets {
class MirroredDragonBones;
}

namespace puzzle::hud {

/// Owns its frame and texts (its children) until dispose(). A frame movie the library lacks leaves the frame out.
class MovesUI : public HudPart {
public:
    static constexpr std::string_view LIBRARY = "dbFrames";
    static constexpr std::string_view FRAME_SUFFIX = "_movesUI";
    static constexpr std::string_view LABEL_KEY = "game_ui_moves";
    static constexpr std::string_view INTRO = "intro";
    static constexpr std::string_view CLOSE = "close";
    static constexpr std::string_view LOW_MOVES = "lowMoves";
    static constexpr std::uint32_t LOW_MOVES_COLOR = 0xFFDD57;
    static constexpr std::int32_t LOW_MOVES_COUNT = 3;

    // The layout below the display's origin, the top centre of its frame.
    static constexpr double kLabelY = 15;
    static constexpr double kLabelWidth = 104;
    static constexpr double kLabelHeight = 20;
    static constexpr double kLabelFontSize = 15;
    static constexpr double kValueY = 44;
    static constexpr double kValueWidth = 100;
    static constexpr double kValueHeight = 38;
    static constexpr double kValueFontSize = 34;

    static constexpr double kEntranceSeconds = 1;
    static constexpr double kValueEntranceDelay = 0.2;
    static constexpr double kEntranceScale = 0.8;
    static constexpr double kFrameFadeSeconds = 0.7;
    static constexpr double kExitSeconds = 0.7;
    static constexpr double kPulseScale = 1.1;
    static constexpr double kPulseSeconds = 1;

    explicit MovesUI(const locator::CommonManagers& managers);
    ~MovesUI() override;

    /// Builds the frame of the stage colour index, the label and the number.
    void initialize(std::int32_t colorIndex);
    /// Label colour `uiColor`, number colour `uiColorLight`; transparent at once, appear() after `delay` s.
    void onStartNewGame(std::uint32_t uiColor, std::uint32_t uiColorLight, double delay);
    /// Also ends a running pulse of the number.
    void appear();
    void disappear();
    /// Shows the number; at exactly three the number turns gold and the warning plays.
    void updateMovesText(std::int32_t numMovesLeft);
    /// The endless pulse of the number and the frame's "lowMoves".
    void playLowOnMovesCallout();
    void dispose() override;

    /// The number's field: its place is the point the extra-moves orbs fly to.
    [[nodiscard]] const std::shared_ptr<core::ui::text::VelTextField>& valueText() const { return valueText_; }
    [[nodiscard]] const std::shared_ptr<core::ui::text::VelTextField>& nameText() const { return nameText_; }
    /// Null when the library lacks the frame movie.
    [[nodiscard]] bool isPulsing() const;

private:
    void onFrameIntroComplete();

    std::shared_ptr<core::ui::text::VelTextField> nameText_;
    std::shared_ptr<core::ui::text::VelTextField> valueText_;
    platform::tween::TweenHandle pulse_;
    platform::events::Subscription frameIntroComplete_;
};

}  // namespace puzzle::hud
