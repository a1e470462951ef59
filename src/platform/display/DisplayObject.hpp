// A node of the GPU display tree: position, visibility, name, parent and stage.
#pragma once

#include <memory>
#include <string>

#include "platform/display/EventDispatcher.hpp"

namespace platform::display {

class DisplayObjectContainer;
class Stage;

/// Owned by its parent container; keeps a plain pointer back to it.
class DisplayObject : public EventDispatcher, public std::enable_shared_from_this<DisplayObject> {
public:
    DisplayObject() = default;
    ~DisplayObject() override = default;

    [[nodiscard]] DisplayObjectContainer* parent() const { return parent_; }
    /// The stage the object is on, or null.
    [[nodiscard]] Stage* stage() const;
    /// The topmost ancestor.
    [[nodiscard]] DisplayObject* base();

    std::string name;
    double x = 0;
    double y = 0;
    double alpha = 1;
    bool visible = true;
    bool touchable = true;

    void removeFromParent(bool dispose = false);
    /// Releases listeners (and, for containers, the children); the object is inert afterwards.
    virtual void dispose();

protected:
    [[nodiscard]] EventDispatcher* bubbleParent() const override;

private:
    friend class DisplayObjectContainer;
    DisplayObjectContainer* parent_ = nullptr;
};

}  // namespace platform::display
