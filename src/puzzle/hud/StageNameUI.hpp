// The stage-name plate under the grid on stage levels: the level's display name in upper case inside a
// two-piece frame.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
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

/// Owns its frame and name (its children) until dispose(). A frame movie the library lacks leaves the frame out.
class StageNameUI : public HudPart {
public:
    static constexpr std::string_view LIBRARY = "dbFrames";
    static constexpr std::string_view FRAME_SUFFIX = "_modeUI";
    static constexpr std::string_view INTRO = "intro";
    static constexpr std::string_view CLOSE = "close";

    // The name's box, centred on the plate's origin.
    static constexpr double kNameWidth = 220;
    static constexpr double kNameHeight = 30;
    static constexpr double kNameFontSize = 24;

    static constexpr double kEntranceSeconds = 1;
    static constexpr double kEntranceScale = 0.8;
    static constexpr double kExitSeconds = 0.7;

    explicit StageNameUI(const locator::CommonManagers& managers);
    ~StageNameUI() override;

    /// Builds the frame of the stage colour index and the name.
    void initialize(std::int32_t levelIndex, const std::string& stageName);
    /// Name colour `uiColor`; transparent at once, appear() after `delay` s.
    void onStartNewGame(std::uint32_t uiColor, double delay);
    void appear();
    void disappear();
    void dispose() override;

    [[nodiscard]] const std::shared_ptr<core::ui::text::VelTextField>& nameText() const { return nameText_; }
    /// Null when the library lacks the frame movie.

private:
    void onLeftFrameIntroComplete();

    /// The left half and, mirrored, the right one.
    std::shared_ptr<core::ui::text::VelTextField> nameText_;
    platform::events::Subscription leftFrameIntroComplete_;
};

}  // namespace puzzle::hud
