// What a tile list asks of an item view: select, data, reset, index, destroy, and the display object it is.
#pragma once

#include <any>
#include <memory>
#include <vector>

#include "core/common/IDestroyable.hpp"
#include "platform/display/DisplayObject.hpp"

namespace core::ui::tileList {

class IVelTileListRenderer : public common::IDestroyable {
public:
    virtual void setSelect(bool flag) = 0;
    [[nodiscard]] virtual const std::any& data() const = 0;
    virtual void setData(std::any item) = 0;
    /// The list's items, of which the renderer shows the one at its index; set by the list with the item, so a
    /// renderer can write into the list's own item rather than its copy.
    virtual void setItemSource(std::weak_ptr<std::vector<std::any>> items) = 0;
    /// Index 0, no item; the list calls it when the renderer goes to the pool and before each reuse.
    virtual void reset() = 0;
    [[nodiscard]] virtual int index() const = 0;
    virtual void setIndex(int index) = 0;
    /// The renderer as a display object (it sends "veltilelistevent.select" on it).
    [[nodiscard]] virtual std::shared_ptr<platform::display::DisplayObject> displayObject() = 0;
};

}  // namespace core::ui::tileList
