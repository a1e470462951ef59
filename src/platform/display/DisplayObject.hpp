// A node of the GPU display tree: transform, alpha, visibility, blend mode, filter, bounds and hit testing.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/display/Align.hpp"
#include "platform/display/BlendMode.hpp"
#include "platform/display/EventDispatcher.hpp"
#include "platform/geom/Matrix.hpp"
#include "platform/geom/Rectangle.hpp"

namespace platform::display {

class DisplayObjectContainer;
class RenderSupport;
struct RenderState;
class Stage;

/// Owned by its parent container; keeps a plain pointer back to it. Transform fields are plain public
/// values: the matrix is computed from them when asked, so writing them needs no notification.
class DisplayObject : public EventDispatcher, public std::enable_shared_from_this<DisplayObject> {
public:
    DisplayObject() = default;
    ~DisplayObject() override = default;

    [[nodiscard]] DisplayObjectContainer* parent() const { return parent_; }
    /// The stage the object is on, or null.
    [[nodiscard]] Stage* stage() const;
    /// The topmost ancestor (the object itself when it has no parent).
    [[nodiscard]] DisplayObject* base();
    [[nodiscard]] const DisplayObject* base() const;

    std::string name;
    double x = 0;
    double y = 0;
    double pivotX = 0;
    double pivotY = 0;
    /// Negative values mirror.
    double scaleX = 1;
    double scaleY = 1;
    /// Radians, clockwise on screen.
    double rotation = 0;
    double skewX = 0;
    double skewY = 0;
    /// May exceed 1; drawn clamped to 0..1.
    double alpha = 1;
    bool visible = true;
    bool touchable = true;
    BlendMode blendMode = BlendMode::Auto;
    /// Applies to the object and everything under it.
    std::optional<ColorFilter> filter;
    /// A custom hit area in the object's own space; when set it replaces the bounds test of a leaf
    /// and the children test of a container.
    std::function<bool(geom::Point local)> hitArea;

    void setScale(double both) { scaleX = scaleY = both; }
    /// Moves the pivot to the left, centre or right and the top, centre or bottom of the object's own bounds as
    /// they are now; it stays there when the bounds change later.
    void alignPivot(HAlign horizontal = HAlign::Center, VAlign vertical = VAlign::Center);
    /// Local transform (parent space from own space).
    [[nodiscard]] geom::Matrix transformationMatrix() const;
    /// The transform from this object's space to `targetSpace` (null: the topmost ancestor's parent space,
    /// i.e. stage space when on stage). Works for any two objects of one tree.
    [[nodiscard]] geom::Matrix getTransformationMatrix(const DisplayObject* targetSpace) const;
    /// Bounds in `targetSpace` (null as above; `this` gives own-space bounds).
    [[nodiscard]] virtual geom::Rectangle getBounds(const DisplayObject* targetSpace) const;
    [[nodiscard]] geom::Point localToGlobal(geom::Point local) const;
    [[nodiscard]] geom::Point globalToLocal(geom::Point global) const;

    /// Width and height of the bounds in the parent's space. Setting one changes the scale on that axis
    /// (a mirrored axis stays mirrored); an object of zero size cannot be sized this way.
    [[nodiscard]] double width() const;
    [[nodiscard]] double height() const;
    void setWidth(double value);
    void setHeight(double value);

    /// The deepest object under the local point that is visible and touchable (this one for a leaf), or null.
    /// Invisible, untouchable, fully clipped objects and those outside a custom hit area are skipped.
    [[nodiscard]] virtual DisplayObject* hitTest(geom::Point local);
    /// Whether anything of this object would be drawn (visible, alpha > 0, non-zero scale).
    [[nodiscard]] bool hasVisibleArea() const;

    /// Draws the object with `state` (its transform already applied). Leaves batch their quads.
    virtual void render(RenderSupport& support, const RenderState& state) const;

    /// Appends this object (and, for containers, every object under it, depth first) when it listens for
    /// `type`. Used to broadcast events such as "enterFrame".
    virtual void collectListeners(std::string_view type, std::vector<std::shared_ptr<DisplayObject>>& out);

    void removeFromParent(bool dispose = false);
    /// Releases listeners (and, for containers, the children); the object is inert afterwards.
    virtual void dispose();
    [[nodiscard]] bool isDisposed() const { return disposed_; }

protected:
    [[nodiscard]] EventDispatcher* bubbleParent() const override;
    [[nodiscard]] std::shared_ptr<EventDispatcher> lockSelf() override { return weak_from_this().lock(); }
    /// Own-space bounds of a leaf; the default is an empty rectangle at the origin.
    [[nodiscard]] virtual geom::Rectangle localBounds() const { return {}; }

private:
    friend class DisplayObjectContainer;
    DisplayObjectContainer* parent_ = nullptr;
    bool disposed_ = false;
    // Whether the last stage notice the object heard was "addedToStage".
    bool stageNotified_ = false;
    // sin and cos of the last rotation seen by transformationMatrix
    mutable double cachedRotation_ = 0;
    mutable double cachedSin_ = 0;
    mutable double cachedCos_ = 1;
};

}  // namespace platform::display
