#include "platform/display/DisplayObjectContainer.hpp"

#include <algorithm>
#include <stdexcept>

#include "platform/display/Stage.hpp"

namespace platform::display {

namespace {
void broadcast(DisplayObject& object, std::string_view type) {
    object.dispatchEventWith(type);
    if (auto* container = dynamic_cast<DisplayObjectContainer*>(&object)) {
        const auto children = container->children();  // listeners may change the list
        for (const auto& child : children) broadcast(*child, type);
    }
}
}  // namespace

DisplayObjectContainer::~DisplayObjectContainer() {
    for (auto& child : children_) child->parent_ = nullptr;
}

void DisplayObjectContainer::addChild(const std::shared_ptr<DisplayObject>& child) {
    addChildAt(child, children_.size());
}

void DisplayObjectContainer::addChildAt(const std::shared_ptr<DisplayObject>& child, std::size_t index) {
    if (!child) return;
    if (const auto* container = dynamic_cast<const DisplayObjectContainer*>(child.get());
        container != nullptr && container->contains(this))
        return;  // itself or an ancestor: the tree would become a cycle
    if (child->parent_ == this) {
        removeChild(child.get());
    } else if (child->parent_ != nullptr) {
        child->parent_->removeChild(child.get());
    }
    index = std::min(index, children_.size());
    children_.insert(children_.begin() + static_cast<std::ptrdiff_t>(index), child);
    child->parent_ = this;
    child->dispatchEventWith(Event::ADDED, true);
    if (stage() != nullptr) broadcast(*child, Event::ADDED_TO_STAGE);
}

bool DisplayObjectContainer::removeChild(const DisplayObject* child, bool dispose) {
    auto it = std::find_if(children_.begin(), children_.end(), [child](const auto& c) { return c.get() == child; });
    if (it == children_.end()) return false;
    std::shared_ptr<DisplayObject> keep = *it;
    keep->dispatchEventWith(Event::REMOVED, true);
    if (stage() != nullptr) broadcast(*keep, Event::REMOVED_FROM_STAGE);
    it = std::find(children_.begin(), children_.end(), keep);
    if (it != children_.end()) children_.erase(it);
    keep->parent_ = nullptr;
    if (dispose) keep->dispose();
    return true;
}

void DisplayObjectContainer::removeChildren(bool dispose) {
    while (!children_.empty()) removeChild(children_.back().get(), dispose);
}

const std::shared_ptr<DisplayObject>& DisplayObjectContainer::getChildAt(std::size_t index) const {
    if (index >= children_.size()) throw std::out_of_range("Invalid child index");
    return children_[index];
}

std::shared_ptr<DisplayObject> DisplayObjectContainer::getChildByName(std::string_view childName) const {
    for (const auto& c : children_)
        if (c->name == childName) return c;
    return nullptr;
}

int DisplayObjectContainer::getChildIndex(const DisplayObject* child) const {
    for (std::size_t i = 0; i < children_.size(); ++i)
        if (children_[i].get() == child) return static_cast<int>(i);
    return -1;
}

bool DisplayObjectContainer::contains(const DisplayObject* object) const {
    for (const DisplayObject* o = object; o != nullptr; o = o->parent())
        if (o == this) return true;
    return false;
}

void DisplayObjectContainer::dispose() {
    for (auto& child : children_) {
        child->dispose();
        child->parent_ = nullptr;
    }
    children_.clear();
    DisplayObject::dispose();
}

}  // namespace platform::display
