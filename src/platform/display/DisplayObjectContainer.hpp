// A display object with ordered children, drawn in order (later ones on top).
#pragma once

#include <memory>
#include <vector>

#include "platform/display/DisplayObject.hpp"

namespace platform::display {

/// Adding the container itself or one of its ancestors as a child is ignored.
class DisplayObjectContainer : public DisplayObject {
public:
    ~DisplayObjectContainer() override;

    void addChild(const std::shared_ptr<DisplayObject>& child);
    void addChildAt(const std::shared_ptr<DisplayObject>& child, std::size_t index);
    bool removeChild(const DisplayObject* child, bool dispose = false);
    void removeChildren(bool dispose = false);
    [[nodiscard]] std::size_t numChildren() const { return children_.size(); }
    [[nodiscard]] const std::shared_ptr<DisplayObject>& getChildAt(std::size_t index) const;
    [[nodiscard]] std::shared_ptr<DisplayObject> getChildByName(std::string_view name) const;
    [[nodiscard]] int getChildIndex(const DisplayObject* child) const;
    [[nodiscard]] bool contains(const DisplayObject* object) const;
    [[nodiscard]] const std::vector<std::shared_ptr<DisplayObject>>& children() const { return children_; }

    void dispose() override;

private:
    std::vector<std::shared_ptr<DisplayObject>> children_;
};

/// The plain container screens are built from.
class Sprite : public DisplayObjectContainer {};

}  // namespace platform::display
