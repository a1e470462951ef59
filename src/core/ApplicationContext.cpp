#include "core/ApplicationContext.hpp"

#include <stdexcept>

#include "core/modules/DefaultModuleRegistrator.hpp"
#include "core/modules/events/ApplicationContextEvent.hpp"

namespace core {

using modules::events::ApplicationContextEvent;

ApplicationContext::ApplicationContext(const platform::runtime::IClock* clock)
    : ApplicationContext(std::make_unique<modules::DefaultModuleRegistrator>(clock)) {}

ApplicationContext::ApplicationContext(std::unique_ptr<modules::IModuleRegistrator> registrator)
    : _registrator(std::move(registrator)) {
    if (!_registrator) throw std::invalid_argument("ApplicationContext needs a module registrator");
    for (auto type :
         {ApplicationContextEvent::EVENT_CONTEXT_INITIALIZED, ApplicationContextEvent::EVENT_MODULE_REINITIALIZED})
        _registrator->addEventListener(
            type, [this](platform::runtime::Event& event) { forward(event); }, this);
}

ApplicationContext::~ApplicationContext() {
    _registrator->removeEventListenersOf(this);
}

void ApplicationContext::forward(platform::runtime::Event& event) {
    dispatchEvent(event.clone());
}

void ApplicationContext::initialize(const modules::ParametersPtr& params) {
    // A refused second start keeps the dictionary of the first.
    if (!_registrator->isInitializationStarted()) _params = params;
    _registrator->startInitialization(*this, params);
}

bool ApplicationContext::isInitialized() const {
    return _registrator->isInitializationStarted();
}

void ApplicationContext::destroy() {
    _registrator->destroy();
}

std::shared_ptr<modules::IModule> ApplicationContext::getModule(std::string_view name) const {
    return _registrator->getModule(name);
}

void ApplicationContext::addModule(const std::shared_ptr<modules::IModule>& module) {
    (void)_registrator->addModule(module);
}

void ApplicationContext::reinitModule(const std::shared_ptr<modules::IModule>& module) {
    _registrator->reinitModule(module);
}

void ApplicationContext::setRealizationProvider(std::shared_ptr<IRealizationProvider> provider) {
    _provider = std::move(provider);
}

std::any ApplicationContext::getRealizationByName(std::string_view fullyQualifiedName) const {
    std::any found = _registrator->getRealization(fullyQualifiedName);
    if (!found.has_value() && _provider) return _provider->getRealizationByName(fullyQualifiedName);
    return found;
}

std::shared_ptr<modules::IModule> ApplicationContext::getModuleForName(std::string_view fullyQualifiedName) const {
    return _registrator->getModuleFor(fullyQualifiedName);
}

std::vector<std::shared_ptr<modules::IModule>> ApplicationContext::getModulesInitializedWithErrors() const {
    return _registrator->getModulesInitializedWithErrors();
}

}  // namespace core
