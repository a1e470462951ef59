// The runtime's classic display list: sprites on the native stage, drawn above the GPU display framework.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/runtime/EventDispatcher.hpp"

namespace platform::runtime {

class NativeStage;
class NativeSprite;

/// A node of the classic display list. Its parent owns it; it points back to the parent plainly.
class NativeDisplayObject : public EventDispatcher, public std::enable_shared_from_this<NativeDisplayObject> {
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

    void removeFromParent();

    /// The text form used by the debug output: "[object ClassName]".
    [[nodiscard]] virtual std::string toString() const { return "[object NativeDisplayObject]"; }

protected:
    friend class NativeSprite;
    virtual void setStage(NativeStage* stage);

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

    /// Whether tab focus moves into the children (the view turns it off).
    bool tabChildren = true;

    [[nodiscard]] std::string toString() const override { return "[object NativeSprite]"; }

protected:
    void setStage(NativeStage* stage) override;
    /// Takes the subtree off the stage without events (its stage is being destroyed).
    static void dropStage(NativeDisplayObject& object);

private:
    std::vector<std::shared_ptr<NativeDisplayObject>> children_;
};

}  // namespace platform::runtime
