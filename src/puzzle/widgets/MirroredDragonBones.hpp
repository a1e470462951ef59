// Two copies of one skeletal movie side by side, the second mirrored, for symmetric decorations.
#pragma once

#include <memory>
#include <string_view>
#include <vector>

#include "platform/display/DisplayObjectContainer.hpp"

namespace platform::skeleton {
class Armature;
}
namespace puzzle::locator {
class CommonManagers;
}

namespace puzzle::widgets {

/// Owns both copies (their displays are its children) until destroy(); the locator is read only while it is
/// built. A missing movie leaves both copies out (logged once by the game services).
class MirroredDragonBones : public platform::display::Sprite {
public:
    static constexpr double COPY_SCALE = 0.33;
    static constexpr std::string_view NORMAL = "normal";

    MirroredDragonBones(const locator::CommonManagers& managers, std::string_view libraryID, std::string_view movieID);
    ~MirroredDragonBones() override;

    /// The first copy's display, or null without copies.
    [[nodiscard]] std::shared_ptr<platform::display::Sprite> display() const;
    /// Plays the animation on both copies.
    void playAnimation(std::string_view animationName);
    /// Releases both copies and their displays and drops both lists.
    void destroy();
    void dispose() override;

    [[nodiscard]] const std::vector<std::shared_ptr<platform::skeleton::Armature>>& armatures() const {
        return armatures_;
    }
    [[nodiscard]] const std::vector<std::shared_ptr<platform::display::Sprite>>& sprites() const { return sprites_; }

private:
    std::vector<std::shared_ptr<platform::skeleton::Armature>> armatures_;
    std::vector<std::shared_ptr<platform::display::Sprite>> sprites_;
};

}  // namespace puzzle::widgets
