// The display framework's stage: the top of the tree, sized in points, with the default animator.
#pragma once

#include <memory>

#include "platform/display/DisplayObjectContainer.hpp"
#include "platform/display/Juggler.hpp"

namespace platform::display {

/// Its position and scale are fixed; the viewport maps it to pixels. Hit tests inside the stage area that
/// find no child return the stage itself.
class Stage final : public DisplayObjectContainer {
public:
    Stage(int width, int height) : stageWidth_(width), stageHeight_(height) {}

    [[nodiscard]] int stageWidth() const { return stageWidth_; }
    [[nodiscard]] int stageHeight() const { return stageHeight_; }
    void setStageWidth(int width) { stageWidth_ = width; }
    void setStageHeight(int height) { stageHeight_ = height; }

    /// Background colour, 0xRRGGBB.
    unsigned color = 0x000000;

    /// Movie clips on the stage join this animator; the framework advances it every frame.
    [[nodiscard]] Juggler& juggler() { return juggler_; }
    [[nodiscard]] const std::shared_ptr<Juggler>& jugglerPtr() const { return jugglerPtr_; }

    [[nodiscard]] DisplayObject* hitTest(geom::Point local) override;

private:
    int stageWidth_;
    int stageHeight_;
    std::shared_ptr<Juggler> jugglerPtr_ = std::make_shared<Juggler>();
    Juggler& juggler_ = *jugglerPtr_;
};

}  // namespace platform::display
