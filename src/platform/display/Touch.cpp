#include "platform/display/Touch.hpp"

#include "platform/display/DisplayObjectContainer.hpp"

namespace platform::display {

std::string_view touchPhaseName(TouchPhase phase) {
    switch (phase) {
        case TouchPhase::Hover:
            return "hover";
        case TouchPhase::Began:
            return "began";
        case TouchPhase::Moved:
            return "moved";
        case TouchPhase::Stationary:
            return "stationary";
        case TouchPhase::Ended:
            return "ended";
    }
    return "hover";
}

geom::Point Touch::getLocation(const DisplayObject* space) const {
    const geom::Point global{globalX, globalY};
    return space != nullptr ? space->globalToLocal(global) : global;
}

geom::Point Touch::getPreviousLocation(const DisplayObject* space) const {
    const geom::Point global{previousGlobalX, previousGlobalY};
    return space != nullptr ? space->globalToLocal(global) : global;
}

geom::Point Touch::getMovement(const DisplayObject* space) const {
    const geom::Point now = getLocation(space);
    const geom::Point before = getPreviousLocation(space);
    return {now.x - before.x, now.y - before.y};
}

bool Touch::isTouching(const DisplayObject* object) const {
    if (object == nullptr) return false;
    const std::shared_ptr<DisplayObject> t = target.lock();
    for (const DisplayObject* o = t.get(); o != nullptr; o = o->parent())
        if (o == object) return true;
    return false;
}

}  // namespace platform::display
