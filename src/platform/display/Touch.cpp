#include "platform/display/Touch.hpp"

#include <algorithm>
#include <vector>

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

namespace {
// Chains lent to touches, reused once no touch holds them (the list is then their only owner), so that touches
// beginning every frame allocate nothing once it is warm. One loop thread uses it.
constexpr std::size_t kKeptChains = 16;

std::shared_ptr<Touch::Chain> freeChain() {
    thread_local std::vector<std::shared_ptr<Touch::Chain>> kept;
    std::shared_ptr<Touch::Chain> found;
    for (const auto& chain : kept) {
        if (chain.use_count() != 1) continue;
        chain->clear();  // free ones let go of their objects too
        if (!found) found = chain;
    }
    if (found) return found;
    auto chain = std::make_shared<Touch::Chain>();
    if (kept.size() < kKeptChains) kept.push_back(chain);
    return chain;
}
}  // namespace

void Touch::setTarget(const std::shared_ptr<DisplayObject>& object) {
    target_ = object;
    chain_.reset();  // a chain no one else holds goes back to the free ones
    if (!object) return;
    std::shared_ptr<Chain> chain = freeChain();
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
