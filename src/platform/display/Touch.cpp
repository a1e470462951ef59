#include "platform/display/Touch.hpp"

#include <algorithm>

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

void Touch::setTarget(const std::shared_ptr<DisplayObject>& object) {
    target_ = object;
    if (!object) {
        chain_.reset();
        return;
    }
    auto chain = std::make_shared<Chain>();
    for (DisplayObject* o = object.get(); o != nullptr; o = o->parent()) {
        std::weak_ptr<DisplayObject> link = o->weak_from_this();
        if (!link.expired()) chain->push_back(std::move(link));
    }
    chain_ = std::move(chain);
}

const Touch::Chain& Touch::bubbleChain() const {
    static const Chain none;
    return chain_ ? *chain_ : none;
}

bool Touch::isTouching(const DisplayObject* object) const {
    if (object == nullptr || !chain_) return false;
    return std::any_of(chain_->begin(), chain_->end(),
                       [object](const std::weak_ptr<DisplayObject>& link) { return link.lock().get() == object; });
}

}  // namespace platform::display
