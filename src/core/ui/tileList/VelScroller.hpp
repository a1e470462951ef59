// A drag handle that moves between two coordinates on one axis and reports its proportion of the path.
#pragma once

#include <memory>
#include <string>

#include "core/ui/tileList/IVelScroller.hpp"
#include "core/ui/tileList/VelOrientationType.hpp"
#include "platform/display/Event.hpp"
#include "platform/geom/Point.hpp"

namespace core::ui::tileList {

/// Holds the handle weakly (its owner shows it).
class VelScroller : public IVelScroller {
public:
    VelScroller() = default;
    ~VelScroller() override;
    // The touch listener holds this object's address, so a copy would share the handle without
    // being heard by it.
    VelScroller(const VelScroller&) = delete;
    VelScroller& operator=(const VelScroller&) = delete;

    [[nodiscard]] const std::string& orientation() const override { return orientation_; }
    void setOrientation(std::string_view orientation) override { orientation_ = orientation; }
    void setUpdateCallBack(Callback callback) override { callback_ = std::move(callback); }
    void initialize(const std::shared_ptr<platform::display::DisplayObject>& handle, double from, double to) override;
    void positioninigByProportion(double proportion) override;
    void setVisible(bool visible) override;
    [[nodiscard]] bool visible() const { return visible_; }
    [[nodiscard]] bool dragging() const { return dragging_; }
    void destroy() override;

private:
    // Any orientation other than the exact VERTICAL string counts as horizontal.
    [[nodiscard]] bool horizontal() const { return orientation_ != VelOrientationType::VERTICAL; }
    void onTouch(platform::display::Event& event);

    std::string orientation_{VelOrientationType::HORIZONTAL};
    std::weak_ptr<platform::display::DisplayObject> handle_;
    // Coordinates in the handle's parent space; from_ may be the larger one.
    double from_ = 0;
    double to_ = 0;
    // The touch point in the handle's own space, taken at Began and meaningful only while
    // dragging_ is set.
    platform::geom::Point grab_;
    // Moves are ignored unless a Began on the handle set this; Ended and destroy() clear it.
    bool dragging_ = false;
    // May be empty, so it is tested before each call.
    Callback callback_;
    // Kept apart from the handle, so that a visibility set before initialize() is applied there.
    bool visible_ = true;
};

}  // namespace core::ui::tileList
