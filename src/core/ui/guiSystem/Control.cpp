/*
 * Implements the base of the GUI controls: a named display container that passes logic ticks,
 * clones and clicks on to others. Ticks and clones reach direct children that are Controls, and
 * each child carries them further by its own override. The event bus is taken from the context
 * once, at construction, and only onInputClicked() uses it.
 */
#include "core/ui/guiSystem/Control.hpp"

#include "core/ui/guiSystem/events/UIMouseEvent.hpp"

namespace core::ui::guiSystem {

Control::Control(std::string_view name, IApplicationContext* context,
                 std::shared_ptr<platform::display::DisplayObject> focusImage)
    : context_(context), focusImage_(std::move(focusImage)) {
    this->name = std::string(name);
    if (context != nullptr) eventBus_ = context->getRealization<eventbus::IVelEventBus>();
}

void Control::focused(bool flag) {
    if (!focusImage_) return;
    if (flag) {
        addChild(focusImage_);
    } else {
        focusImage_->removeFromParent();
    }
}

std::shared_ptr<Control> Control::getChildControl(std::string_view childName) const {
    for (const auto& child : children()) {
        if (auto control = std::dynamic_pointer_cast<Control>(child); control && control->name == childName)
            return control;
    }
    return nullptr;
}

void Control::updateLogic(double dT) {
    // Iterates over a copy, so a child may add or remove siblings during its own update without
    // invalidating the loop.
    const auto snapshot = children();
    for (const auto& child : snapshot)
        if (auto* control = dynamic_cast<Control*>(child.get())) control->updateLogic(dT);
}

void Control::destroy() {
    removeChildren();
    focusImage_.reset();
}

std::shared_ptr<Control> Control::clone(IApplicationContext* /*context*/, bool /*recursive*/) {
    return nullptr;
}

void Control::onInputClicked() {
    // A control built without a context has no bus, so its clicks are dropped silently.
    if (!eventBus_) return;
    events::UIMouseEvent event(ON_INPUT_CLICKED);
    event.controlName = name;
    (void)eventBus_->dispatchEvent(event, name);
}

void Control::shallowCopy(const platform::display::DisplayObject& source, platform::display::DisplayObject& copy) {
    copy.x = source.x;
    copy.y = source.y;
    copy.scaleX = source.scaleX;
    copy.scaleY = source.scaleY;
    copy.rotation = source.rotation;
}

void Control::deepCopy(const Control* source, Control& copy, IApplicationContext* context) {
    if (source == nullptr) return;
    for (const auto& child : source->children()) {
        if (auto* control = dynamic_cast<Control*>(child.get())) {
            // The base clone() returns null, so a child is copied only if its class overrides
            // clone(); children that are not Controls are left out as well.
            if (auto cloned = control->clone(context, true)) copy.addChild(cloned);
        }
    }
}

}  // namespace core::ui::guiSystem
