/*
 * Keeps the classic display list's tree and computes its bounds. Content bounds pass through each
 * object's local matrix and are united by the sprites above; they are worked out anew on each
 * query, so changed fields need no notice. Adding and removing children updates the list and the
 * parent pointers, sends events and hands the stage down the subtree. Listeners run in the middle
 * of these steps and may change the tree, hence the copied lists and repeated lookups.
 */
#include "platform/native/NativeDisplayObject.hpp"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "platform/geom/Bounds.hpp"
#include "platform/geom/Matrix.hpp"
#include "platform/native/NativeStage.hpp"

namespace platform::native {

namespace {

using platform::geom::Matrix;

// Cosine and sine of a turn in degrees, exact at whole quarter turns so that bounds stay exact there.
std::pair<double, double> cosSin(double degrees) {
    const double quarters = degrees / 90;
    if (quarters == std::floor(quarters) && std::isfinite(quarters)) {
        // fmod keeps the sign of its input, so 4 is added and the remainder taken again to reach 0
        // to 3. A turn of -90 gives -1, then 3, and so the pair {0, -1}.
        switch (static_cast<int>(std::fmod(std::fmod(quarters, 4) + 4, 4))) {
            case 0:
                return {1, 0};
            case 1:
                return {0, 1};
            case 2:
                return {-1, 0};
            default:
                return {0, -1};
        }
    }
    const double radians = degrees * std::numbers::pi / 180;
    return {std::cos(radians), std::sin(radians)};
}

// Each scale multiplies a whole axis, which puts scaling before rotation. With scaleX 2 and a turn
// of 90, the point (1, 0) lands at (0, 2) plus the position.
geom::Matrix localMatrix(const NativeDisplayObject& object) {
    const auto [cos, sin] = cosSin(object.rotation);
    return {object.scaleX * cos, object.scaleX * sin, -object.scaleY * sin, object.scaleY * cos, object.x, object.y};
}

// From `object`'s space to `ancestor`'s (null: past the root, into the space its root sits in).
geom::Matrix matrixTo(const NativeDisplayObject* object, const NativeDisplayObject* ancestor) {
    // Goes from the inside out, each parent's matrix applied after its child's. The ancestor's own
    // matrix is left out, so the result is in the ancestor's own space.
    geom::Matrix m;
    for (const NativeDisplayObject* o = object; o != nullptr && o != ancestor; o = o->parent())
        m.concat(localMatrix(*o));
    return m;
}

NativeRectangle transform(const geom::Matrix& m, const NativeRectangle& r) {
    const auto b = m.transformRect({r.x, r.y, r.width, r.height});
    return {b.x, b.y, b.width, b.height};
}

}  // namespace

NativeRectangle NativeRectangle::united(const NativeRectangle& other) const {
    geom::Bounds box;
    box.add({x, y, width, height});
    box.add({other.x, other.y, other.width, other.height});
    const geom::Rectangle r = box.rect();
    return {r.x, r.y, r.width, r.height};
}

NativeDisplayObject::Turn NativeDisplayObject::absoluteTurn() const {
    const auto [cos, sin] = cosSin(rotation);
    return {std::abs(cos), std::abs(sin)};
}

std::optional<NativeRectangle> NativeDisplayObject::transformedContentBounds() const {
    const auto content = contentBounds();
    if (!content) return std::nullopt;
    return transform(localMatrix(*this), *content);
}

NativeRectangle NativeDisplayObject::getBounds(const NativeDisplayObject* targetSpace) const {
    const NativeRectangle content = contentBounds().value_or(NativeRectangle{});
    if (targetSpace == nullptr || targetSpace == this) return content;
    // The nearest object that both lie under (or null when the trees are separate).
    const NativeDisplayObject* common = nullptr;
    // Climbs from the target and tests each step against this object's chain, so the first match
    // is the nearest. A target that is itself an ancestor matches at once, and its matrix below is
    // then the identity.
    for (const NativeDisplayObject* t = targetSpace; t != nullptr && common == nullptr; t = t->parent())
        for (const NativeDisplayObject* o = this; o != nullptr; o = o->parent())
            if (o == t) {
                common = t;
                break;
            }
    const geom::Matrix toTarget = matrixTo(targetSpace, common);
    if (!toTarget.isInvertible()) return {};
    // Up to the common space, then down into the target through the inverse. For unscaled,
    // unturned siblings at x 10 and x 4, content at 0 comes out at 10 - 4 = 6.
    geom::Matrix m = matrixTo(this, common);
    m.concat(toTarget.inverted());
    return transform(m, content);
}

double NativeDisplayObject::width() const {
    const auto bounds = transformedContentBounds();
    return bounds ? bounds->width : 0;
}

double NativeDisplayObject::height() const {
    const auto bounds = transformedContentBounds();
    return bounds ? bounds->height : 0;
}

// In the parent's space, width = |scaleX cos| W + |scaleY sin| H and height = |scaleX sin| W + |scaleY cos| H
// for content of W x H; each setter solves its equation for the magnitude of its scale.
void NativeDisplayObject::setWidth(double value) {
    const auto content = contentBounds();
    if (!content) return;
    const Turn turn = absoluteTurn();
    // The part of the width that the other axis gives by itself. For 100 x 50 content without
    // rotation it is 0, so a value of 200 gives a scaleX of 200 / 100 = 2.
    const double rest = std::abs(scaleY) * turn.sin * content->height;
    const double per = turn.cos * content->width;
    // Written as negated comparisons so that NaN is turned away too. A `per` of 0 would divide by
    // zero, and a value below `rest` would need a negative magnitude.
    if (!(per > 0) || !(value >= rest) || !std::isfinite(value)) return;
    // Keeps a mirrored object mirrored. Even a scale of 0 keeps its sign, so a later width
    // restores the flip.
    scaleX = std::copysign((value - rest) / per, scaleX);
}

void NativeDisplayObject::setHeight(double value) {
    const auto content = contentBounds();
    if (!content) return;
    const Turn turn = absoluteTurn();
    const double rest = std::abs(scaleX) * turn.sin * content->width;
    const double per = turn.cos * content->height;
    if (!(per > 0) || !(value >= rest) || !std::isfinite(value)) return;
    scaleY = std::copysign((value - rest) / per, scaleY);
}

geom::Matrix NativeDisplayObject::transformationMatrix() const {
    return localMatrix(*this);
}

// The parent may hold the last reference, so the object can be gone when this returns.
void NativeDisplayObject::removeFromParent() {
    if (parent_ != nullptr) parent_->removeChild(this);
}

void NativeDisplayObject::setStage(NativeStage* stage) {
    if (stage_ == stage) return;
    const bool leaving = stage_ != nullptr;
    // Set before the event goes out, so a listener for removal already sees a null stage().
    stage_ = stage;
    events::Event event{std::string(leaving ? events::Event::REMOVED_FROM_STAGE : events::Event::ADDED_TO_STAGE)};
    dispatchEvent(event);
}

// Others may still share the children, so their plain pointers to this sprite must be cleared.
NativeSprite::~NativeSprite() {
    for (auto& child : children_) {
        child->parent_ = nullptr;
        if (child->stage_ != nullptr) dropStage(*child);  // only when the stage itself goes
    }
}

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
        // Iterates over a copy, since a listener may change the list. The stage test stops the
        // hand-down when a listener has taken this sprite off the stage meanwhile.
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
    // Clamped only now, because leaving this same sprite shortens the list. With A, B, C, moving A
    // to index 3 leaves two children, so it goes in at 2, the end.
    index = std::min(index, children_.size());
    children_.insert(children_.begin() + static_cast<std::ptrdiff_t>(index), child);
    child->parent_ = this;
    events::Event added{std::string(events::Event::ADDED), true};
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
    // Sent while the child is still in the list with its parent set, so listeners can see where it
    // was.
    events::Event removed{std::string(events::Event::REMOVED), true};
    keep->dispatchEvent(removed);
    if (keep->stage_ != nullptr) keep->setStage(nullptr);
    // Listeners may have changed the list and made the iterator invalid, so the child is looked up
    // again; it may already be gone.
    it = std::find(children_.begin(), children_.end(), keep);
    if (it != children_.end()) children_.erase(it);
    keep->parent_ = nullptr;
    return true;
}

std::optional<NativeRectangle> NativeSprite::contentBounds() const {
    // Starts from nothing rather than an empty rectangle, which would pull the origin into the
    // union.
    std::optional<NativeRectangle> result;
    for (const auto& child : children_) {
        const auto bounds = child->transformedContentBounds();
        if (!bounds) continue;
        result = result ? result->united(*bounds) : *bounds;
    }
    return result;
}

// Climbs from the object instead of searching the subtree, so the cost is its depth. Null gives
// false.
bool NativeSprite::contains(const NativeDisplayObject* object) const {
    for (const NativeDisplayObject* o = object; o != nullptr; o = o->parent_)
        if (o == this) return true;
    return false;
}

}  // namespace platform::native
