// A scroll handle coupled with a tile list: it tells the list its proportion while dragged and is put in place
// by proportion.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "platform/display/DisplayObject.hpp"

namespace core::ui::tileList {

class IVelScroller {
public:
    using Callback = std::function<void(double proportion)>;
    virtual ~IVelScroller() = default;

    [[nodiscard]] virtual const std::string& orientation() const = 0;
    virtual void setOrientation(std::string_view orientation) = 0;
    virtual void setUpdateCallBack(Callback callback) = 0;
    virtual void initialize(const std::shared_ptr<platform::display::DisplayObject>& handle, double from,
                            double to) = 0;
    /// The handle at to - (to - from) x proportion on its axis; the callback is not told.
    virtual void positioninigByProportion(double proportion) = 0;
    virtual void setVisible(bool visible) = 0;
    virtual void destroy() = 0;
};

}  // namespace core::ui::tileList
