// The GUI builder's named container: an optional focus image, child lookup by name, logic ticks and clones.
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "core/IApplicationContext.hpp"
#include "core/eventbus/IVelEventBus.hpp"
#include "platform/display/DisplayObjectContainer.hpp"

namespace core::ui::guiSystem {

/// Owns its children. The context is borrowed (it outlives the controls) and may be null.
class Control : public platform::display::Sprite {
public:
    static constexpr std::string_view ON_INPUT_CLICKED = "ON_INPUT_CLICKED";

    Control(std::string_view name, IApplicationContext* context,
            std::shared_ptr<platform::display::DisplayObject> focusImage = nullptr);

    /// With a focus image: true puts it in front of the other children, false removes it.
    void focused(bool flag);
    /// The first direct child that is a Control of that name, or null.
    [[nodiscard]] std::shared_ptr<Control> getChildControl(std::string_view childName) const;
    /// Passes dT to every direct child that is a Control.
    virtual void updateLogic(double dT);
    /// Removes all children (without disposing them) and forgets the focus image.
    virtual void destroy();
    /// Null in the base.
    [[nodiscard]] virtual std::shared_ptr<Control> clone(IApplicationContext* context, bool recursive);

protected:
    /// Sends UIMouseEvent "ON_INPUT_CLICKED" on the bus's runtime side, topic = the control's name.
    void onInputClicked();
    /// x, y, scaleX, scaleY and rotation.
    static void shallowCopy(const platform::display::DisplayObject& source, platform::display::DisplayObject& copy);
    /// A recursive clone of every Control child of source, added to copy.
    static void deepCopy(const Control* source, Control& copy, IApplicationContext* context);

    IApplicationContext* context_;
    std::shared_ptr<eventbus::IVelEventBus> eventBus_;
    std::shared_ptr<platform::display::DisplayObject> focusImage_;
};

}  // namespace core::ui::guiSystem
