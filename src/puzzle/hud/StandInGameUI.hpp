// The HUD's plain stand-in until the HUD itself arrives: the score and the moves left as two lines of text at the
// top of the play area, following the data manager; no buttons, bubbles or animations.
#pragma once

#include <memory>

#include "core/ui/text/VelTextField.hpp"
#include "platform/events/SubscriptionSet.hpp"
#include "puzzle/hud/NullGameUI.hpp"

namespace puzzle::data {
class DataManager;
}

namespace puzzle::hud {

/// Owns its two text fields, which sit on the HUD layer the panel lends it.
class StandInGameUI : public NullGameUI {
public:
    static constexpr double SCORE_Y = 40;
    static constexpr double MOVES_Y = 86;

    void initialize(engine::panel::GamePanel& panel,
                    const std::shared_ptr<platform::display::Sprite>& hudLayer) override;
    /// Sizes the fields to the built grid.
    void onStartNewGame(bool longIntro) override;
    void updateMovesText() override;
    void setMovesText(std::int32_t moves) override;
    [[nodiscard]] double movesUIX() const override;
    [[nodiscard]] double movesUIY() const override { return MOVES_Y; }
    [[nodiscard]] std::shared_ptr<platform::display::DisplayObject> movesUI() const override { return moves_; }
    [[nodiscard]] std::shared_ptr<platform::display::DisplayObject> scoreUI() const override { return score_; }
    void onOutOfMoves() override;
    void onExtraMovesGranted() override;
    void destroy() override;

    [[nodiscard]] const std::string& scoreText() const;
    [[nodiscard]] const std::string& movesText() const;

private:
    void updateScoreText();

    engine::panel::GamePanel* panel_ = nullptr;
    std::shared_ptr<data::DataManager> data_;
    std::shared_ptr<core::ui::text::VelTextField> score_;
    std::shared_ptr<core::ui::text::VelTextField> moves_;
    double width_ = 480;
    /// The data manager's score and moves changes.
    platform::events::SubscriptionSet listeners_;
};

}  // namespace puzzle::hud
