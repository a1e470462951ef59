// The popup frame: four mirrored copies of one quarter movie around the frame's centre, an optional header of two
// mirrored halves on its top edge; opens with "intro", closes with "close" and hides 0.5 s later.
#pragma once

#include <array>
#include <memory>
#include <string_view>
#include <vector>

#include "core/panels/PopupBackingBase.hpp"
#include "platform/geom/Point.hpp"
#include "platform/tween/TweenEngine.hpp"

namespace platform::skeleton {
class Armature;
}
namespace puzzle::locator {
class CommonManagers;
class GameServices;
}  // namespace puzzle::locator

namespace puzzle::widgets {

/// Owns its copies (their displays are its children) until destroy(); shares the services it takes from the
/// locator at construction. Starts invisible. After destroy() no pending hide runs. A missing movie leaves its
/// copies out (logged once by the game services).
class PopupBacking : public core::panels::PopupBackingBase {
public:
    /// The mirror signs of the four frame copies, in the order they are built.
    static constexpr std::array<platform::geom::Point, 4> QUAD_BACKING_SCALES{{{1, 1}, {-1, 1}, {-1, -1}, {1, -1}}};
    static constexpr double BACKING_SCALE = 0.33;
    /// Each header half's displayed width, as a share of the frame's original width.
    static constexpr double HEADER_WIDTH = 0.47;
    static constexpr double DEFAULT_HEADER_OFFSET = 5;
    static constexpr double HIDE_DELAY = 0.5;
    static constexpr std::string_view NORMAL = "normal";
    static constexpr std::string_view INTRO = "intro";
    static constexpr std::string_view CLOSE = "close";

    explicit PopupBacking(const locator::CommonManagers& managers);
    ~PopupBacking() override;

    /// Builds the four quarters of the library's movie and measures originalDimensions.
    void initialize(std::string_view libraryID, std::string_view movieID);
    /// Adds the two header halves above the frame, their tops `yOffset` below the frame's top edge plus their
    /// own height. After initialize().
    void addHeader(std::string_view libraryID, std::string_view movieID, double yOffset = DEFAULT_HEADER_OFFSET);
    /// The frame's width and height right after initialize(); later stretches leave it.
    [[nodiscard]] platform::geom::Point originalDimensions() const { return originalDimensions_; }

    /// Visible, a pending hide cancelled, "intro" on the quarters and then the header halves.
    void appear() override;
    /// "close" on every copy, hide() 0.5 s later.
    void disappear() override;
    /// Invisible at once, every copy back to "normal".
    void hide();
    /// Cancels a pending hide, releases every copy and drops both lists; inert afterwards.
    void destroy() override;
    /// As destroy(), then the display object's release.
    void dispose() override;

    [[nodiscard]] bool isHidePending() const;
    [[nodiscard]] const std::vector<std::shared_ptr<platform::skeleton::Armature>>& backingArmatures() const {
        return backingArmatures_;
    }
    [[nodiscard]] const std::vector<std::shared_ptr<platform::skeleton::Armature>>& headerArmatures() const {
        return headerArmatures_;
    }

private:
    void playAll(std::string_view animation);
    void releaseCopies();

    std::shared_ptr<locator::GameServices> services_;
    std::shared_ptr<platform::tween::TweenEngine> tweens_;
    std::vector<std::shared_ptr<platform::skeleton::Armature>> backingArmatures_;
    std::vector<std::shared_ptr<platform::skeleton::Armature>> headerArmatures_;
    platform::geom::Point originalDimensions_{0, 0};
    platform::tween::TweenHandle pendingHide_;
    bool destroyed_ = false;
};

}  // namespace puzzle::widgets
