// The level's backdrop as the game panel drives it, over the scenery's game background.
#pragma once

#include <memory>

#include "puzzle/engine/panel/IGameBackdrop.hpp"
#include "puzzle/engine/scenery/GameBackground.hpp"

namespace puzzle::engine::adapters {

/// Owns the background sprite until destroy().
class BackdropArt final : public panel::IGameBackdrop {
public:
    /// The background draws on `services` and fills the content area of `geometry`.
    BackdropArt(std::shared_ptr<locator::GameServices> services,
                std::shared_ptr<const locator::ScreenGeometry> geometry)
        : background_(std::make_shared<scenery::GameBackground>(std::move(services), std::move(geometry))) {}

    [[nodiscard]] std::shared_ptr<platform::display::Sprite> view() const override { return background_; }
    void addDecor() override { background_->addDecor(); }
    void addGradient(std::int32_t colorIndex) override { background_->addGradient(colorIndex); }
    void playGameIntroAnimations() override { background_->playGameIntroAnimations(); }
    void onResize() override { background_->onResize(); }
    void onGameEnd() override { background_->onGameEnd(); }
    void hideGlow() override { background_->hideGlow(); }
    void destroy() override { background_->destroy(); }

private:
    std::shared_ptr<scenery::GameBackground> background_;
};

}  // namespace puzzle::engine::adapters
