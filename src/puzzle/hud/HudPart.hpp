// The base of the HUD's parts: the services they draw on, their tweens and delayed calls on the screens' engine
// (each holding the part weakly), and the release of both.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "puzzle/widgets/AnimatedPart.hpp"

namespace puzzle::widgets {
class MirroredDragonBones;
}

namespace puzzle::hud {

/// Shares the services it takes from the locator at construction, so the locator need not outlive it. After
/// dispose() none of its tweens, delayed calls or completions runs.
class HudPart : public widgets::AnimatedPart {
public:
    explicit HudPart(const locator::CommonManagers& managers);
    ~HudPart() override;

    /// Stops every animation of the part, releases its frame halves, then the part.
    void dispose() override;

    /// The layer under the part's texts that holds its frame halves (null before they are built).
    [[nodiscard]] const std::shared_ptr<platform::display::Sprite>& frameLayer() const { return frameLayer_; }
    /// The two mirrored frame halves, null when "dbFrames" lacks the movie.
    [[nodiscard]] const std::shared_ptr<widgets::MirroredDragonBones>& frames() const { return frames_; }

protected:
    /// Adds the frame layer as the part's first child, with the halves of the movie "<colorIndex + 1><suffix>"
    /// of "dbFrames" on it; a missing movie leaves the layer empty.
    void buildFrames(std::int32_t colorIndex, std::string_view suffix);
    /// Plays the animation on both halves, if there are any.
    void playFrames(std::string_view animation);
    /// Fades both halves to `value` over `seconds`, replacing their earlier fades.
    void fadeFrames(double value, double seconds);

    /// The text in capitals, as every label of the game shows it (StringUtility::upperCase).
    [[nodiscard]] static std::string upperCase(std::string_view text);

    /// The locator the part was made with: read only while the part builds itself (its initialize).
    const locator::CommonManagers& managers_;
    std::shared_ptr<platform::display::Sprite> frameLayer_;
    std::shared_ptr<widgets::MirroredDragonBones> frames_;
};

}  // namespace puzzle::hud
