// The runtime's classic display list: sprites on the native stage, drawn above the GPU display framework.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/events/EventDispatcher.hpp"
#include "platform/geom/Matrix.hpp"
#include "platform/native/NativeBitmapFilter.hpp"

namespace platform::native {

class NativeStage;
class NativeSprite;

/// An axis-aligned rectangle of the classic display list; a plain value.
struct NativeRectangle {
    double x = 0;
    double y = 0;
    double width = 0;
    double height = 0;

    /// The smallest rectangle holding both.
    [[nodiscard]] NativeRectangle united(const NativeRectangle& other) const;

    friend bool operator==(const NativeRectangle&, const NativeRectangle&) = default;
};

/// A node of the classic display list. Its parent owns it; it points back to the parent plainly.
class NativeDisplayObject : public events::EventDispatcher, public std::enable_shared_from_this<NativeDisplayObject> {
public:
    NativeDisplayObject() = default;
    ~NativeDisplayObject() override = default;

    [[nodiscard]] NativeSprite* parent() const { return parent_; }
    /// The stage this object is on, or null while it is off stage.
    [[nodiscard]] NativeStage* stage() const { return stage_; }

    std::string name;
    double x = 0;
    double y = 0;
    double alpha = 1;
    bool visible = true;
    double scaleX = 1;
    double scaleY = 1;
    /// Clockwise, in degrees, about the object's origin.
    double rotation = 0;
    /// In the order they apply; the list shares its filters with whoever set them.
    std::vector<std::shared_ptr<NativeBitmapFilter>> filters;

    void removeFromParent();

    /// Scale, then rotation, then position: from the object's own space into its parent's.
    [[nodiscard]] geom::Matrix transformationMatrix() const;

    /// What the object draws, in its own space; none for an object that draws nothing.
    [[nodiscard]] virtual std::optional<NativeRectangle> contentBounds() const { return std::nullopt; }
    /// The content bounds carried through the object's own scale, rotation and position (its
    /// parent's space, whether or not it has a parent); none when it draws nothing.
    [[nodiscard]] std::optional<NativeRectangle> transformedContentBounds() const;
    /// The bounds in the space of `targetSpace`, which may be any object of the same tree (objects of
    /// separate trees meet in the space of their roots); null or this object gives its own space.
    /// An object that draws nothing gives a 0 x 0 rectangle at its origin. A target scaled flat to 0
    /// has no inverse and gives a 0 x 0 rectangle at 0, 0.
    [[nodiscard]] NativeRectangle getBounds(const NativeDisplayObject* targetSpace) const;

    /// Width and height of the bounds in the parent's space.
    [[nodiscard]] double width() const;
    [[nodiscard]] double height() const;
    /// Change the scale on that axis so that width() (height()) becomes `value`, with the rotation
    /// and the other axis kept. Nothing changes when the object draws nothing, or when that axis
    /// cannot reach the value (a quarter turn, or the other axis alone is already wider).
    virtual void setWidth(double value);
    virtual void setHeight(double value);

    /// The text form used by the debug output: "[object ClassName]".
    [[nodiscard]] virtual std::string toString() const { return "[object NativeDisplayObject]"; }

protected:
    friend class NativeSprite;
    virtual void setStage(NativeStage* stage);

    /// |cos| and |sin| of the rotation, exact at whole quarter turns.
    struct Turn {
        double cos = 1;
        double sin = 0;
    };
    [[nodiscard]] Turn absoluteTurn() const;

    NativeSprite* parent_ = nullptr;
    NativeStage* stage_ = nullptr;
};

/// A native container. Adding to a child on stage sends "added", then "addedToStage" to the
/// subtree; removing sends "removed", then "removedFromStage". Adding the sprite itself or one of
/// its ancestors is ignored.
class NativeSprite : public NativeDisplayObject {
public:
    ~NativeSprite() override;

    void addChild(const std::shared_ptr<NativeDisplayObject>& child);
    void addChildAt(const std::shared_ptr<NativeDisplayObject>& child, std::size_t index);
    bool removeChild(const std::shared_ptr<NativeDisplayObject>& child);
    bool removeChild(NativeDisplayObject* child);
    /// Whether `object` is this sprite or lies anywhere below it.
    [[nodiscard]] bool contains(const NativeDisplayObject* object) const;
    [[nodiscard]] std::size_t numChildren() const { return children_.size(); }
    [[nodiscard]] const std::vector<std::shared_ptr<NativeDisplayObject>>& children() const { return children_; }

    /// The union of the children's bounds; children that draw nothing are left out.
    [[nodiscard]] std::optional<NativeRectangle> contentBounds() const override;

    [[nodiscard]] std::string toString() const override { return "[object NativeSprite]"; }

protected:
    void setStage(NativeStage* stage) override;
    /// Takes the subtree off the stage without events (its stage is being destroyed).
    static void dropStage(NativeDisplayObject& object);

private:
    std::vector<std::shared_ptr<NativeDisplayObject>> children_;
};

}  // namespace platform::native
