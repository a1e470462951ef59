// The display framework's stage: the top of the tree, sized in points.
#pragma once

#include "platform/display/DisplayObjectContainer.hpp"

namespace platform::display {

class Stage final : public DisplayObjectContainer {
public:
    Stage(int width, int height) : stageWidth_(width), stageHeight_(height) {}

    [[nodiscard]] int stageWidth() const { return stageWidth_; }
    [[nodiscard]] int stageHeight() const { return stageHeight_; }
    void setStageWidth(int width) { stageWidth_ = width; }
    void setStageHeight(int height) { stageHeight_ = height; }

    /// Background colour, 0xRRGGBB.
    unsigned color = 0x000000;

private:
    int stageWidth_;
    int stageHeight_;
};

}  // namespace platform::display
