// The level's backdrop as the game panel drives it, over the scenery's game background.
#pragma once

#include <memory>

#include "puzzle/engine/panel/IGameBackdrop.hpp"
#include "puzzle/engine/scenery/GameBackground.hpp"

namespace puzzle::engine::adapters {

/// Owns the background sprite until destroy().
class BackdropArt final : public panel::IGameBackdrop {
public:
    BackdropArt() : background_(std::make_shared<scenery::GameBackground>()) {}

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
