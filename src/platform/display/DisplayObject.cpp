/*
 * Places a node in its tree and answers geometry questions about it. The local matrix is built on
 * request from the public fields, and the matrix to another space is the product of such matrices
 * along the parent chain. Bounds, point conversion and sizing go through that product, so they
 * reflect the fields and parents at the moment of the call. When drawing, RenderState::forChild
 * folds the same local matrix into the state handed down from the parent.
 */
#include "platform/display/DisplayObject.hpp"

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "platform/display/DisplayObjectContainer.hpp"
#include "platform/display/RenderSupport.hpp"
#include "platform/display/Stage.hpp"

namespace platform::display {

namespace {

// Counts ancestors, so an object without a parent has depth 0.
int depthOf(const DisplayObject* object) {
    int depth = 0;
    for (const DisplayObject* o = object->parent(); o != nullptr; o = o->parent()) ++depth;
    return depth;
}

// The transform from `object`'s space into `ancestor`'s space (`ancestor` null: the top's parent space).
geom::Matrix matrixUpTo(const DisplayObject* object, const DisplayObject* ancestor) {
    geom::Matrix m;
    // The object's own matrix comes first and outer ones are appended, so a point passes through
    // the innermost transform first. When object and ancestor are the same, the loop does not run
    // and the identity remains.
    for (const DisplayObject* o = object; o != nullptr && o != ancestor; o = o->parent())
        m.concat(o->transformationMatrix());
    return m;
}

}  // namespace

DisplayObject* DisplayObject::base() {
    DisplayObject* top = this;
    while (top->parent_ != nullptr) top = top->parent_;
    return top;
}

const DisplayObject* DisplayObject::base() const {
    const DisplayObject* top = this;
    while (top->parent_ != nullptr) top = top->parent_;
    return top;
}

Stage* DisplayObject::stage() const {
    // The cast yields null when the topmost ancestor is not a Stage, which is how a detached
    // subtree reports that it is off stage.
    return dynamic_cast<Stage*>(const_cast<DisplayObject*>(base()));
}

void DisplayObject::collectListeners(std::string_view type, std::vector<std::shared_ptr<DisplayObject>>& out) {
    if (!hasEventListener(type)) return;
    // The lock fails for an object not held by a shared_ptr, which is then left out; otherwise the
    // list keeps the receiver alive.
    if (auto self = weak_from_this().lock()) out.push_back(std::move(self));
}

EventDispatcher* DisplayObject::bubbleParent() const {
    return parent_;
}

geom::Matrix DisplayObject::transformationMatrix() const {
    if (skewX != 0 || skewY != 0)
        return geom::Matrix::compose(x, y, pivotX, pivotY, scaleX, scaleY, rotation, skewX, skewY);
    geom::Matrix m{scaleX, 0, 0, scaleY, 0, 0};
    if (rotation != 0) {
        // The cache starts as angle 0 with sine 0 and cosine 1, so it is valid before its first
        // refresh.
        if (rotation != cachedRotation_) {
            cachedRotation_ = rotation;
            cachedSin_ = std::sin(rotation);
            cachedCos_ = std::cos(rotation);
        }
        m = geom::Matrix{scaleX * cachedCos_, scaleX * cachedSin_, -scaleY * cachedSin_, scaleY * cachedCos_, 0, 0};
    }
    // Chosen so that the pivot lands exactly on (x, y). With x = 100, pivotX = 10, scaleX = 2 and
    // no rotation, tx is 80, and local 10 maps to 2 * 10 + 80 = 100.
    m.tx = x - pivotX * m.a - pivotY * m.c;
    m.ty = y - pivotX * m.b - pivotY * m.d;
    return m;
}

geom::Matrix DisplayObject::getTransformationMatrix(const DisplayObject* targetSpace) const {
    if (targetSpace == this) return {};
    if (targetSpace == nullptr) return matrixUpTo(this, nullptr);
    if (targetSpace == parent_) return transformationMatrix();

    // Meet at the common ancestor: up from this, then down into the target.
    const DisplayObject* a = this;
    const DisplayObject* b = targetSpace;
    int da = depthOf(a);
    int db = depthOf(b);
    // Levels the two depths first, so that the joint climb below reaches a shared ancestor on both
    // sides in the same step. Depths 5 and 3 lift `a` twice.
    while (da > db) {
        a = a->parent();
        --da;
    }
    while (db > da) {
        b = b->parent();
        --db;
    }
    while (a != b && a != nullptr) {
        a = a->parent();
        b = b->parent();
    }
    // At equal depth both pointers run out together, so null here means the objects have different
    // roots.
    if (a == nullptr) throw std::invalid_argument("Object not connected to target");
    const DisplayObject* common = a;
    geom::Matrix m = matrixUpTo(this, common);
    if (common != targetSpace) m.concat(matrixUpTo(targetSpace, common).inverted());
    return m;
}

geom::Rectangle DisplayObject::getBounds(const DisplayObject* targetSpace) const {
    return getTransformationMatrix(targetSpace).transformRect(localBounds());
}

// Only the pivot changes, so the chosen point moves to (x, y) and the object shifts in its parent.
// Bounds starting at -10 with width 40 give a centred pivotX of 10.
void DisplayObject::alignPivot(HAlign horizontal, VAlign vertical) {
    const geom::Rectangle bounds = getBounds(this);
    switch (horizontal) {
        case HAlign::Left:
            pivotX = bounds.x;
            break;
        case HAlign::Center:
            pivotX = bounds.x + bounds.width / 2;
            break;
        case HAlign::Right:
            pivotX = bounds.x + bounds.width;
            break;
    }
    switch (vertical) {
        case VAlign::Top:
            pivotY = bounds.y;
            break;
        case VAlign::Center:
            pivotY = bounds.y + bounds.height / 2;
            break;
        case VAlign::Bottom:
            pivotY = bounds.y + bounds.height;
            break;
    }
}

geom::Point DisplayObject::localToGlobal(geom::Point local) const {
    return getTransformationMatrix(nullptr).transformPoint(local);
}

geom::Point DisplayObject::globalToLocal(geom::Point global) const {
    return getTransformationMatrix(nullptr).inverted().transformPoint(global);
}

double DisplayObject::width() const {
    return getBounds(parent_).width;
}

double DisplayObject::height() const {
    return getBounds(parent_).height;
}

void DisplayObject::setWidth(double value) {
    // Measured at unit scale so that a zero scale can be sized too; the sign keeps a mirror.
    const double old = scaleX;
    // signbit also sees negative zero, so a mirrored object set to width 0 is still mirrored when
    // it is widened again.
    const double sign = std::signbit(old) ? -1.0 : 1.0;
    scaleX = sign;
    const double actual = width();
    // Scale -2 on unrotated content 50 wide, set to 200: the width at scale -1 is 50, giving -1 *
    // 200 / 50 = -4. With nothing to measure, the old scale returns.
    scaleX = actual != 0 ? sign * value / actual : old;
}

void DisplayObject::setHeight(double value) {
    const double old = scaleY;
    const double sign = std::signbit(old) ? -1.0 : 1.0;
    scaleY = sign;
    const double actual = height();
    scaleY = actual != 0 ? sign * value / actual : old;
}

DisplayObject* DisplayObject::hitTest(geom::Point local) {
    if (!visible || !touchable || disposed_) return nullptr;
    if (hitArea) return hitArea(local) ? this : nullptr;
    return localBounds().contains(local.x, local.y) ? this : nullptr;
}

// Looks at this object's own fields only; hidden ancestors are handled by the container, which
// does not descend into them.
bool DisplayObject::hasVisibleArea() const {
    return visible && !disposed_ && alpha > 0 && scaleX != 0 && scaleY != 0;
}

void DisplayObject::render(RenderSupport& /*support*/, const RenderState& /*state*/) const {}

void DisplayObject::removeFromParent(bool dispose) {
    // The parent may hold the last owning reference, so this object can be destroyed by the time
    // removeChild returns; use no member after that call.
    if (parent_ != nullptr)
        parent_->removeChild(this, dispose);
    else if (dispose)
        this->dispose();
}

void DisplayObject::dispose() {
    disposed_ = true;
    removeEventListeners();
    hitArea = nullptr;
}

// Alpha multiplies down the tree (0.5 under 0.5 draws at 0.25), while a child's own filter or
// non-Auto blend mode replaces the inherited one.
RenderState RenderState::forChild(const DisplayObject& child) const {
    RenderState s;
    s.matrix = child.transformationMatrix();
    s.matrix.concat(matrix);
    s.alpha = alpha * child.alpha;
    s.blendMode = child.blendMode == BlendMode::Auto ? blendMode : child.blendMode;
    s.filter = child.filter ? child.filter : filter;
    return s;
}

}  // namespace platform::display
