// The backdrop behind the game and level-select screens: a dark square, eight decor armatures meeting at the
// centre, two gradients and a glow, tinted by the stage colour index.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/display/DisplayObjectContainer.hpp"
#include "platform/display/Image.hpp"
#include "platform/skeleton/Armature.hpp"

namespace puzzle::locator {
class GameServices;
struct ScreenGeometry;
}  // namespace puzzle::locator

namespace puzzle::engine::scenery {

/// A sprite whose origin is its centre; the owner places it at (content width x 0.5, content height x 0.55).
/// Owns its images and decor armatures; destroy() releases them. Missing art is left out.
class GameBackground : public platform::display::Sprite {
public:
    static constexpr std::array<std::uint32_t, 5> GLOW_COLORS = {0x12BFC5, 0x349F00, 0xDF9D00, 0xFF61D0, 0x25009B};
    static constexpr std::array<std::uint32_t, 5> GRADIENT_COLORS = {0x005558, 0x005804, 0x585500, 0x580034, 0x25009B};
    static constexpr int kDecorPieces = 8;
    static constexpr double kDecorScale = 0.33;
    static constexpr double kDecorAlpha = 0.25;
    static constexpr std::uint32_t kBackTint = 0x050505;

    /// Builds the back image, sized to the content area.
    /// Draws on `services` and sizes itself to the content area of `geometry` (none: 0 x 0); shares both.
    GameBackground(std::shared_ptr<locator::GameServices> services,
                   std::shared_ptr<const locator::ScreenGeometry> geometry);

    void addDecor();
    /// Tints every decor piece as a whole, so the armature's own colours do not undo it (no decor: nothing).
    void setDecorColor(std::int32_t levelIndex);
    void addGlow();
    void setGlowColor(std::int32_t levelIndex);
    /// The glow fades out over 0.6 s.
    void hideGlow();
    void addGradient(std::int32_t levelIndex);
    void playLevelSelectIntroAnimations();
    void playGameIntroAnimations();
    /// A white glow fades in from 1.5 s, and the backdrop rises to the middle of the content area.
    void onGameEnd();
    void onResize();
    /// Off its parent and disposed with everything it holds; inert afterwards.
    void destroy();

    [[nodiscard]] const std::shared_ptr<platform::display::Image>& backImage() const { return backImage_; }
    [[nodiscard]] const std::vector<std::shared_ptr<platform::skeleton::Armature>>& decorArmatures() const {
        return decorArmatures_;
    }
    [[nodiscard]] const std::shared_ptr<platform::display::Image>& glow() const { return glow_; }
    [[nodiscard]] const std::vector<std::shared_ptr<platform::display::Image>>& gradients() const { return gradients_; }

private:
    [[nodiscard]] double contentWidth() const;
    [[nodiscard]] double contentHeight() const;

    void showDecorIntro();

    std::shared_ptr<locator::GameServices> services_;
    std::shared_ptr<const locator::ScreenGeometry> geometry_;
    std::shared_ptr<platform::display::Image> backImage_;
    std::vector<std::shared_ptr<platform::skeleton::Armature>> decorArmatures_;
    std::shared_ptr<platform::display::Image> glow_;
    std::vector<std::shared_ptr<platform::display::Image>> gradients_;
    bool destroyed_ = false;
};

}  // namespace puzzle::engine::scenery
