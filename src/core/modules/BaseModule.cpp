/*
 * Supplies the default behaviour of modules and the two events by which a module tells its
 * listeners that it has finished.
 */
#include "core/modules/BaseModule.hpp"

#include <typeinfo>

#include "core/common/QualifiedName.hpp"
#include "core/modules/events/ModuleEvent.hpp"

namespace core::modules {

void BaseModule::initialize(IApplicationContext& /*context*/, const ParametersPtr& /*params*/) {}

std::any BaseModule::getRealization(std::string_view /*interfaceName*/) const {
    return {};
}

std::string BaseModule::toString() const {
    // typeid on the object yields the derived class, so core::localization::LocalizationModule
    // prints as "[object LocalizationModule]".
    const std::string qualified = core::common::qualifiedNameOf(typeid(*this));
    const auto last = qualified.rfind("::");
    return "[object " + (last == std::string::npos ? qualified : qualified.substr(last + 2)) + "]";
}

void BaseModule::handleModuleInitialization() {
    // The event is a local carrying a plain pointer to this module, so listeners must not keep a
    // reference to it.
    events::ModuleEvent event(std::string(events::ModuleEvent::EVENT_MODULE_INITIALIZED), this);
    dispatchEvent(event);
}

void BaseModule::handleModuleInitializationWithErrors() {
    events::ModuleEvent event(std::string(events::ModuleEvent::EVENT_MODULE_INITIALIZED_WITH_ERRORS), this);
    dispatchEvent(event);
}

}  // namespace core::modules
