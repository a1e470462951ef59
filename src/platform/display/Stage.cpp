/*
 * Limits hit tests to the stage's own area, right and bottom edges excluded: at width 320, x =
 * 319.9 can hit, x = 320 cannot.
 */
#include "platform/display/Stage.hpp"

namespace platform::display {

DisplayObject* Stage::hitTest(geom::Point local) {
    if (!visible || !touchable || isDisposed()) return nullptr;
    const bool inside = local.x >= 0 && local.y >= 0 && local.x < stageWidth_ && local.y < stageHeight_;
    if (!inside) return nullptr;
    if (DisplayObject* hit = DisplayObjectContainer::hitTest(local)) return hit;
    return this;
}

}  // namespace platform::display
