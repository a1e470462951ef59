#include "platform/display/DisplayObject.hpp"

#include "platform/display/DisplayObjectContainer.hpp"
#include "platform/display/Stage.hpp"

namespace platform::display {

DisplayObject* DisplayObject::base() {
    DisplayObject* top = this;
    while (top->parent_ != nullptr) top = top->parent_;
    return top;
}

Stage* DisplayObject::stage() const {
    const DisplayObject* top = this;
    while (top->parent_ != nullptr) top = top->parent_;
    return dynamic_cast<Stage*>(const_cast<DisplayObject*>(top));
}

EventDispatcher* DisplayObject::bubbleParent() const {
    return parent_;
}

void DisplayObject::removeFromParent(bool dispose) {
    if (parent_ != nullptr)
        parent_->removeChild(this, dispose);
    else if (dispose)
        this->dispose();
}

void DisplayObject::dispose() {
    removeEventListeners();
}

}  // namespace platform::display
