/*
 * Puts the context's interface over a module registry, to which most calls are handed on. The
 * context itself adds three things: it repeats two of the registry's events to its own listeners,
 * keeps the start parameters, and falls back to a realization provider for names the registry
 * cannot serve. The registry is owned here, and construction fails without one.
 */
#include "core/ApplicationContext.hpp"

#include <stdexcept>

#include "core/modules/DefaultModuleRegistrator.hpp"
#include "core/modules/events/ApplicationContextEvent.hpp"

namespace core {

using modules::events::ApplicationContextEvent;

ApplicationContext::ApplicationContext(const platform::time::IClock* clock)
    : ApplicationContext(std::make_unique<modules::DefaultModuleRegistrator>(clock)) {}

ApplicationContext::ApplicationContext(std::unique_ptr<modules::IModuleRegistrator> registrator)
    : registrator_(std::move(registrator)) {
    if (!registrator_) throw std::invalid_argument("ApplicationContext needs a module registrator");
    for (auto type :
         {ApplicationContextEvent::EVENT_CONTEXT_INITIALIZED, ApplicationContextEvent::EVENT_MODULE_REINITIALIZED})
        registrator_->addEventListener(
            type, [this](platform::events::Event& event) { forward(event); }, this);
}

ApplicationContext::~ApplicationContext() {
    // The listeners hold this, so they are removed while the registry still exists; members are
    // destroyed after this body.
    registrator_->removeEventListenersOf(this);
}

void ApplicationContext::forward(platform::events::Event& event) {
    dispatchEvent(event.clone());
}

void ApplicationContext::initialize(const modules::ParametersPtr& params) {
    // A refused second start keeps the dictionary of the first.
    if (!registrator_->isInitializationStarted()) params_ = params;
    // params_ is already set on a first start, so a module that calls getInitParameters() while it
    // starts gets the dictionary.
    registrator_->startInitialization(*this, params);
}

bool ApplicationContext::isInitialized() const {
    // Tells that the start has begun, not that the modules are ready; EVENT_CONTEXT_INITIALIZED is
    // the sign for that.
    return registrator_->isInitializationStarted();
}

void ApplicationContext::destroy() {
    registrator_->destroy();
}

std::shared_ptr<modules::IModule> ApplicationContext::getModule(std::string_view name) const {
    return registrator_->getModule(name);
}

void ApplicationContext::addModule(const std::shared_ptr<modules::IModule>& module) {
    (void)registrator_->addModule(module);
}

void ApplicationContext::reinitModule(const std::shared_ptr<modules::IModule>& module) {
    registrator_->reinitModule(module);
}

void ApplicationContext::setRealizationProvider(std::shared_ptr<IRealizationProvider> provider) {
    provider_ = std::move(provider);
}

std::any ApplicationContext::getRealizationByName(std::string_view fullyQualifiedName) const {
    std::any found = registrator_->getRealization(fullyQualifiedName);
    // Only an empty any reaches the provider; an any that holds a null pointer counts as found.
    if (!found.has_value() && provider_) return provider_->getRealizationByName(fullyQualifiedName);
    return found;
}

std::shared_ptr<modules::IModule> ApplicationContext::getModuleForName(std::string_view fullyQualifiedName) const {
    return registrator_->getModuleFor(fullyQualifiedName);
}

std::vector<std::shared_ptr<modules::IModule>> ApplicationContext::getModulesInitializedWithErrors() const {
    return registrator_->getModulesInitializedWithErrors();
}

}  // namespace core
