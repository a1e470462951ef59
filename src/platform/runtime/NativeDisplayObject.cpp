/*
 * Maintains a tree of display objects and tells them when they are added or removed and when they
 * enter or leave the stage. Sprites own their children through shared pointers, while parent_ and
 * stage_ are plain pointers that adding, removing and destroying must keep in step. Events go out
 * in the middle of these changes, so listeners may alter the tree under a running method.
 */
#include "platform/runtime/NativeDisplayObject.hpp"

#include <algorithm>

#include "platform/runtime/NativeStage.hpp"

namespace platform::runtime {

void NativeDisplayObject::removeFromParent() {
    if (parent_ != nullptr) parent_->removeChild(this);
}

void NativeDisplayObject::setStage(NativeStage* stage) {
    if (stage_ == stage) return;
    const bool leaving = stage_ != nullptr;
    // Set before the event, so a listener told of leaving already finds no stage here.
    stage_ = stage;
    Event event{std::string(leaving ? Event::REMOVED_FROM_STAGE : Event::ADDED_TO_STAGE)};
    dispatchEvent(event);
}

NativeSprite::~NativeSprite() {
    // Children may be held elsewhere and live on, so their pointers to this sprite and its stage
    // must not dangle.
    for (auto& child : children_) {
        child->parent_ = nullptr;
        if (child->stage_ != nullptr) dropStage(*child);  // only when the stage itself goes
    }
}

// Clears the whole subtree without events, unlike setStage().
void NativeSprite::dropStage(NativeDisplayObject& object) {
    object.stage_ = nullptr;
    if (auto* sprite = dynamic_cast<NativeSprite*>(&object))
        for (auto& child : sprite->children_) dropStage(*child);
}

void NativeSprite::setStage(NativeStage* stage) {
    if (stage_ == stage) return;
    if (stage == nullptr) {
        // Children leave before their parent, as they joined after it.
        // A listener may move children meanwhile: only those still here follow.
        for (auto& child : std::vector(children_))
            if (child->parent_ == this) child->setStage(nullptr);
        NativeDisplayObject::setStage(nullptr);
    } else {
        NativeDisplayObject::setStage(stage);
        for (auto& child : std::vector(children_))
            if (child->parent_ == this && stage_ == stage) child->setStage(stage);
    }
}

void NativeSprite::addChild(const std::shared_ptr<NativeDisplayObject>& child) {
    addChildAt(child, children_.size());
}

void NativeSprite::addChildAt(const std::shared_ptr<NativeDisplayObject>& child, std::size_t index) {
    if (!child) return;
    if (const auto* sprite = dynamic_cast<const NativeSprite*>(child.get());
        sprite != nullptr && sprite->contains(this))
        return;  // itself or an ancestor: the list would become a cycle
    if (child->parent_ != nullptr) child->parent_->removeChild(child.get());
    // Clamped after the removal, which may have shortened this very list: addChild() of A in [A,
    // B, C] asks for index 3, finds two children left and yields [B, C, A].
    index = std::min(index, children_.size());
    children_.insert(children_.begin() + static_cast<std::ptrdiff_t>(index), child);
    child->parent_ = this;
    Event added{std::string(Event::ADDED), true};
    child->dispatchEvent(added);
    if (stage_ != nullptr) child->setStage(stage_);
}

bool NativeSprite::removeChild(const std::shared_ptr<NativeDisplayObject>& child) {
    return removeChild(child.get());
}

bool NativeSprite::removeChild(NativeDisplayObject* child) {
    auto it = std::find_if(children_.begin(), children_.end(), [child](const auto& c) { return c.get() == child; });
    if (it == children_.end()) return false;
    std::shared_ptr<NativeDisplayObject> keep = *it;  // alive through its events
    Event removed{std::string(Event::REMOVED), true};
    keep->dispatchEvent(removed);
    if (keep->stage_ != nullptr) keep->setStage(nullptr);
    // Searched again because listeners may have changed the vector, which invalidates the
    // iterator, or have taken the child out already.
    it = std::find(children_.begin(), children_.end(), keep);
    if (it != children_.end()) children_.erase(it);
    keep->parent_ = nullptr;
    return true;
}

// Walks up from the object, so the cost is its depth; a sprite contains itself, and null gives
// false.
bool NativeSprite::contains(const NativeDisplayObject* object) const {
    for (const NativeDisplayObject* o = object; o != nullptr; o = o->parent_)
        if (o == this) return true;
    return false;
}

}  // namespace platform::runtime
