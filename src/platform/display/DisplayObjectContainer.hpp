// A display object with ordered children, drawn in order (later ones on top); and the plain Sprite.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "platform/display/DisplayObject.hpp"

namespace platform::display {

/// Owns its children. Adding the container itself or one of its ancestors as a child is ignored.
/// Adding a child that has another parent moves it. Sends "added" (bubbling) and then "addedToStage"
/// (to the whole subtree, parent first) on add; "removed" (bubbling) and then "removedFromStage" (parent
/// first, while still on stage) on removal. Listeners of these events may change the tree: parent pointers
/// and child lists always agree, a listener's move of the child stands, and every object hears
/// "addedToStage" and "removedFromStage" in turn, ending with the one that matches where it is.
/// A change of the child list during render or dispatch is safe: render and dispatch walk a snapshot.
class DisplayObjectContainer : public DisplayObject {
public:
    ~DisplayObjectContainer() override;

    void addChild(const std::shared_ptr<DisplayObject>& child);
    /// An index past the end appends.
    void addChildAt(const std::shared_ptr<DisplayObject>& child, std::size_t index);
    bool removeChild(const DisplayObject* child, bool dispose = false);
    /// Returns the removed child, or null for an index out of range.
    std::shared_ptr<DisplayObject> removeChildAt(std::size_t index, bool dispose = false);
    void removeChildren(bool dispose = false);
    [[nodiscard]] std::size_t numChildren() const { return children_.size(); }
    [[nodiscard]] const std::shared_ptr<DisplayObject>& getChildAt(std::size_t index) const;
    [[nodiscard]] std::shared_ptr<DisplayObject> getChildByName(std::string_view name) const;
    /// -1 when it is not a child.
    [[nodiscard]] int getChildIndex(const DisplayObject* child) const;
    /// Moves a child to the index (clamped to the last one); false when it is not a child.
    bool setChildIndex(const DisplayObject* child, std::size_t index);
    void swapChildren(const DisplayObject* a, const DisplayObject* b);
    /// Stable sort of the children by the comparison.
    void sortChildren(const std::function<bool(const DisplayObject&, const DisplayObject&)>& less);
    /// Whether the object is this container or lies anywhere under it.
    [[nodiscard]] bool contains(const DisplayObject* object) const;
    [[nodiscard]] const std::vector<std::shared_ptr<DisplayObject>>& children() const { return children_; }

    /// Children are drawn and hit only inside this rectangle of the container's own space.
    std::optional<geom::Rectangle> clipRect;

    /// Sends the "flatten" notice to every object of the subtree (text fields redraw on it) and marks the
    /// container flattened. Drawing does not change: batching already merges static content.
    void flatten();
    void unflatten() { flattened_ = false; }
    [[nodiscard]] bool isFlattened() const { return flattened_; }

    void collectListeners(std::string_view type, std::vector<std::shared_ptr<DisplayObject>>& out) override;
    /// Sends a non-bubbling event to this container and every object under it that listens for the type,
    /// depth first; the receivers are fixed before the first listener runs.
    void broadcastEventWith(std::string_view type, std::any data = {});
    /// As broadcastEventWith, collecting the receivers into `buffer` (cleared first; reuse it across frames).
    void broadcastEvent(Event& event, std::vector<std::shared_ptr<DisplayObject>>& buffer);

    [[nodiscard]] geom::Rectangle getBounds(const DisplayObject* targetSpace) const override;
    [[nodiscard]] DisplayObject* hitTest(geom::Point local) override;
    void render(RenderSupport& support, const RenderState& state) const override;
    void dispose() override;

private:
    /// Axis-aligned bounds of the clip rect in `targetSpace`.
    [[nodiscard]] geom::Rectangle clipBounds(const DisplayObject* targetSpace) const;
    /// Sends each object of the subtree the stage notice that matches where it is now, if it last heard
    /// the other one.
    static void settleStage(DisplayObject& object);
    /// Forgets the stage notices of the subtree without sending any (the tree is going away).
    static void forgetStage(DisplayObject& object);
    /// Sends "removedFromStage" to the objects under `object` (within `child`'s subtree) that last heard
    /// "addedToStage", while `child` is still a child of this container.
    void sendLeaving(const DisplayObject& child, DisplayObject& object);

    std::vector<std::shared_ptr<DisplayObject>> children_;
    /// Children whose "removed" is being sent.
    std::vector<const DisplayObject*> departing_;
    bool flattened_ = false;
};

/// The plain container screens are built from.
class Sprite : public DisplayObjectContainer {};

}  // namespace platform::display
