/*
 * Keeps the ordered child list and the children's parent pointers in step while listeners are free
 * to rearrange the tree. Adding detaches the child from its old parent, links it here, sends
 * "added" and then settles the stage notices; removing sends its notices first and unlinks
 * afterwards. Since a dispatch can move, remove or re-add objects, the code rechecks parent
 * pointers after it instead of relying on earlier results. The stageNotified_ flag of an object
 * records what it last heard, which prevents repeated notices. Drawing follows list order, hit
 * testing the reverse.
 */
#include "platform/display/DisplayObjectContainer.hpp"

#include <algorithm>
#include <stdexcept>

#include "platform/containers/ScratchVector.hpp"
#include "platform/display/RenderSupport.hpp"
#include "platform/display/Stage.hpp"
#include "platform/geom/Bounds.hpp"

namespace platform::display {

namespace {
// The child list is copied after the object's own listeners have run, so children they add are
// included. The copy also keeps alive a child that a sibling's listener removes, and that child
// still receives the event.
void broadcast(DisplayObject& object, std::string_view type) {
    object.dispatchEventWith(type);
    if (auto* container = dynamic_cast<DisplayObjectContainer*>(&object)) {
        const auto children = container->children();  // listeners may change the list
        for (const auto& child : children) broadcast(*child, type);
    }
}

// Counts the object itself as being under root, and accepts a root that is not a container.
bool isUnder(const DisplayObject* object, const DisplayObject* root) {
    for (const DisplayObject* o = object; o != nullptr; o = o->parent())
        if (o == root) return true;
    return false;
}
}  // namespace

DisplayObjectContainer::~DisplayObjectContainer() {
    for (auto& child : children_) {
        // Children may be owned elsewhere too and outlive the container; without this their parent
        // pointer would dangle.
        child->parent_ = nullptr;
        forgetStage(*child);  // only a root goes while it has children: they are off any stage now
    }
}

void DisplayObjectContainer::forgetStage(DisplayObject& object) {
    object.stageNotified_ = false;
    if (auto* container = dynamic_cast<DisplayObjectContainer*>(&object))
        for (auto& child : container->children_) forgetStage(*child);
}

// Compares what the object last heard with where it is now, so a call on a settled subtree sends
// nothing. It serves both directions: after an add it reports arrival, after a removal it catches
// objects that still believe they are on stage.
void DisplayObjectContainer::settleStage(DisplayObject& object) {
    const bool onStage = object.stage() != nullptr;
    if (object.stageNotified_ != onStage) {
        // Set before the dispatch, so that a nested call started by a listener does not send the
        // same notice again.
        object.stageNotified_ = onStage;
        object.dispatchEventWith(onStage ? Event::ADDED_TO_STAGE : Event::REMOVED_FROM_STAGE);
    }
    auto* container = dynamic_cast<DisplayObjectContainer*>(&object);
    if (container == nullptr || container->children_.empty()) return;
    containers::ScratchVector<std::shared_ptr<DisplayObject>> children;  // listeners may change the list
    children->assign(container->children_.begin(), container->children_.end());
    // A child that an earlier listener moved elsewhere is skipped, as the operation that moved it
    // settles it.
    for (const auto& child : *children)
        if (child->parent_ == container) settleStage(*child);
}

// Runs while the subtree is still attached, so listeners can still reach the stage. `child` is the
// root of the removal and stays the same through the recursion, while `object` walks down from it.
void DisplayObjectContainer::sendLeaving(const DisplayObject& child, DisplayObject& object) {
    if (object.stageNotified_) {
        object.stageNotified_ = false;
        object.dispatchEventWith(Event::REMOVED_FROM_STAGE);
    }
    auto* container = dynamic_cast<DisplayObjectContainer*>(&object);
    if (container == nullptr || container->children_.empty()) return;
    containers::ScratchVector<std::shared_ptr<DisplayObject>> children;  // listeners may change the list
    children->assign(container->children_.begin(), container->children_.end());
    for (const auto& c : *children) {
        if (child.parent_ != this) return;  // moved by a listener: its new place has sent the notices
        // Both tests are needed: `c` may have left its container, or the container may itself have
        // been taken out of the departing subtree.
        if (c->parent_ == container && isUnder(container, &child)) sendLeaving(child, *c);
    }
}

void DisplayObjectContainer::addChild(const std::shared_ptr<DisplayObject>& child) {
    // For an object that is already a child, the index is clamped to the last position, so adding
    // it again brings it to the front.
    addChildAt(child, children_.size());
}

void DisplayObjectContainer::addChildAt(const std::shared_ptr<DisplayObject>& child, std::size_t index) {
    if (!child) return;
    // A copy: `child` may refer to an entry of a list that the removal below changes.
    const std::shared_ptr<DisplayObject> keep = child;
    // Used twice, because listeners run by the removal from the old parent can place this
    // container under the child. Linking then would make a loop that parent walks never leave.
    const auto makesCycle = [this, &keep] {
        const auto* container = dynamic_cast<const DisplayObjectContainer*>(keep.get());
        return container != nullptr && container->contains(this);  // itself or an ancestor
    };
    if (makesCycle()) return;
    if (keep->parent_ == this) {
        setChildIndex(keep.get(), index);  // a move within the list sends nothing
        return;
    }
    if (keep->parent_ != nullptr) {
        keep->parent_->removeChild(keep.get());
        // A listener may have placed it meanwhile: that place stands (here, it moves to the index).
        if (keep->parent_ == this) setChildIndex(keep.get(), index);
        if (keep->parent_ != nullptr || makesCycle()) return;
    }
    // Clamped only now, since listeners may have changed the list during the removal: index 5 with
    // 3 children becomes 3, an append.
    index = std::min(index, children_.size());
    children_.insert(children_.begin() + static_cast<std::ptrdiff_t>(index), keep);
    // The link must exist before "added" is sent, so that the event bubbles through the new
    // ancestors.
    keep->parent_ = this;
    keep->dispatchEventWith(Event::ADDED, true);
    // Whatever the listeners did, each object now hears the stage notice that matches where it is.
    settleStage(*keep);
}

bool DisplayObjectContainer::removeChild(const DisplayObject* child, bool dispose) {
    auto it = std::find_if(children_.begin(), children_.end(), [child](const auto& c) { return c.get() == child; });
    if (it == children_.end()) return false;
    std::shared_ptr<DisplayObject> keep = *it;
    // A removal of the same child started by its own listeners skips the "removed" it has heard already.
    const bool leaving = std::find(departing_.begin(), departing_.end(), keep.get()) != departing_.end();
    // Takes the child off departing_ on any exit, including an exception from a listener. A nested
    // removal of the same child has `listed` false and leaves the entry to the outer call.
    struct Departure {
        std::vector<const DisplayObject*>& list;
        const DisplayObject* object;
        bool listed;
        ~Departure() {
            if (!listed) return;
            if (auto at = std::find(list.begin(), list.end(), object); at != list.end()) list.erase(at);
        }
    } departure{departing_, keep.get(), !leaving};
    if (!leaving) {
        departing_.push_back(keep.get());
        keep->dispatchEventWith(Event::REMOVED, true);
    }
    // Stage notices go out while it is still here; a listener that moves it elsewhere ends this removal.
    if (keep->parent_ == this) sendLeaving(*keep, *keep);
    if (keep->parent_ == this) {
        // Searched again because listeners may have changed the list and invalidated `it`.
        children_.erase(std::find(children_.begin(), children_.end(), keep));
        keep->parent_ = nullptr;
        settleStage(*keep);  // objects put under it by the listeners meanwhile
    }
    if (dispose) keep->dispose();
    return true;
}

void DisplayObjectContainer::removeChildren(bool dispose) {
    while (!children_.empty()) removeChild(children_.back().get(), dispose);
}

// The reference points into the list and is good only until the list changes.
const std::shared_ptr<DisplayObject>& DisplayObjectContainer::getChildAt(std::size_t index) const {
    if (index >= children_.size()) throw std::out_of_range("Invalid child index");
    return children_[index];
}

std::shared_ptr<DisplayObject> DisplayObjectContainer::removeChildAt(std::size_t index, bool dispose) {
    if (index >= children_.size()) return nullptr;
    std::shared_ptr<DisplayObject> child = children_[index];
    removeChild(child.get(), dispose);
    return child;
}

bool DisplayObjectContainer::setChildIndex(const DisplayObject* child, std::size_t index) {
    const int from = getChildIndex(child);
    if (from < 0) return false;
    // The child was found, so the list is not empty and size() - 1 cannot wrap. The index is the
    // final position: moving A to 2 in A B C D first leaves B C D, then gives B C A D.
    index = std::min(index, children_.size() - 1);
    auto moved = std::move(children_[static_cast<std::size_t>(from)]);
    children_.erase(children_.begin() + from);
    children_.insert(children_.begin() + static_cast<std::ptrdiff_t>(index), std::move(moved));
    return true;
}

void DisplayObjectContainer::swapChildren(const DisplayObject* a, const DisplayObject* b) {
    const int ia = getChildIndex(a);
    const int ib = getChildIndex(b);
    if (ia < 0 || ib < 0) return;
    std::swap(children_[static_cast<std::size_t>(ia)], children_[static_cast<std::size_t>(ib)]);
}

// Children that compare equal keep their drawing order. The comparison must be a strict weak
// ordering, as std::stable_sort requires.
void DisplayObjectContainer::sortChildren(const std::function<bool(const DisplayObject&, const DisplayObject&)>& less) {
    if (!less) return;
    std::stable_sort(children_.begin(), children_.end(),
                     [&less](const auto& l, const auto& r) { return less(*l, *r); });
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

void DisplayObjectContainer::flatten() {
    flattened_ = true;
    broadcast(*this, Event::FLATTEN);
}

geom::Rectangle DisplayObjectContainer::getBounds(const DisplayObject* targetSpace) const {
    geom::Rectangle bounds;
    if (children_.empty()) {
        // An empty container still has a position, so its bounds are a zero-size rectangle at its
        // origin in the target space.
        const geom::Point origin = getTransformationMatrix(targetSpace).transformPoint({0, 0});
        bounds = {origin.x, origin.y, 0, 0};
    } else {
        geom::Bounds box;
        // Children measure themselves directly in the target space; transforming one combined
        // local box could give a larger result under rotation.
        for (const auto& child : children_) box.add(child->getBounds(targetSpace));
        bounds = box.rect();
    }
    if (clipRect) {
        const geom::Rectangle clip = clipBounds(targetSpace);
        bounds = bounds.intersection(clip);
    }
    return bounds;
}

geom::Rectangle DisplayObjectContainer::clipBounds(const DisplayObject* targetSpace) const {
    return getTransformationMatrix(targetSpace).transformRect(*clipRect);
}

DisplayObject* DisplayObjectContainer::hitTest(geom::Point local) {
    if (!visible || !touchable || isDisposed()) return nullptr;
    if (clipRect && !clipRect->contains(local.x, local.y)) return nullptr;
    if (hitArea) return hitArea(local) ? this : nullptr;
    // Back to front, so the child drawn on top wins. A miss falls through to the siblings below,
    // and a miss on all of them returns null, not the container.
    for (std::size_t i = children_.size(); i-- > 0;) {
        DisplayObject& child = *children_[i];
        const geom::Matrix m = child.transformationMatrix();
        // A zero determinant, for example from scaleX = 0, means the matrix has no inverse to
        // bring the point into the child's space.
        if (m.a * m.d - m.b * m.c == 0) continue;  // flattened to a line: nothing to hit
        if (DisplayObject* hit = child.hitTest(m.inverted().transformPoint(local))) return hit;
    }
    return nullptr;
}

void DisplayObjectContainer::render(RenderSupport& support, const RenderState& state) const {
    // The state's matrix already includes this container's transform, so the clip rectangle goes
    // straight from own space to the drawing space.
    if (clipRect) support.pushClip(state.matrix.transformRect(*clipRect));
    // No copy of the list: drawing runs no listeners, so nothing changes it meanwhile.
    for (const auto& child : children_) {
        // Skips the child's whole subtree, not just the child.
        if (!child->hasVisibleArea()) continue;
        child->render(support, state.forChild(*child));
    }
    if (clipRect) support.popClip();
}

void DisplayObjectContainer::collectListeners(std::string_view type, std::vector<std::shared_ptr<DisplayObject>>& out) {
    DisplayObject::collectListeners(type, out);
    for (const auto& child : children_) child->collectListeners(type, out);
}

void DisplayObjectContainer::broadcastEvent(Event& event, std::vector<std::shared_ptr<DisplayObject>>& buffer) {
    buffer.clear();
    collectListeners(event.type(), buffer);
    // The buffer's references keep receivers alive through the loop; one disposed by an earlier
    // listener is passed over. Listeners must not start another broadcast with the same buffer.
    for (const auto& receiver : buffer)
        if (!receiver->isDisposed()) receiver->dispatchEvent(event);
    // Drops those references at once but keeps the capacity for the next call.
    buffer.clear();
}

void DisplayObjectContainer::broadcastEventWith(std::string_view type, std::any data) {
    Event event{std::string(type), false, std::move(data)};
    // A list of its own for each call, so a listener may broadcast again from inside this one.
    std::vector<std::shared_ptr<DisplayObject>> receivers;
    broadcastEvent(event, receivers);
}

// Tears down the subtree without sending "removed" or "removedFromStage". The container stays in
// its own parent's list; removeFromParent(true) does both.
void DisplayObjectContainer::dispose() {
    for (auto& child : children_) {
        child->dispose();
        child->parent_ = nullptr;
        child->stageNotified_ = false;  // disposed: it hears nothing more
    }
    children_.clear();
    DisplayObject::dispose();
}

}  // namespace platform::display
