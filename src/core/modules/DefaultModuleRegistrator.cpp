/*
 * Registers modules, orders them by their dependencies and initializes them strictly one after
 * another. Each module's report drives the chain: it stores the module's realizations and starts
 * the next module, and the last report sends the context-initialized event. A module that never
 * reports therefore holds up everything behind it. Repeated initialization of a single module runs
 * beside this chain, with its own listener and its own list of pending entries.
 */
#include "core/modules/DefaultModuleRegistrator.hpp"

#include <algorithm>
#include <stdexcept>

#include "core/modules/ModuleState.hpp"
#include "core/modules/events/ApplicationContextEvent.hpp"
#include "core/modules/events/ModuleEvent.hpp"
#include "core/modules/exceptions/ModuleError.hpp"
#include "platform/trace/Trace.hpp"

namespace core::modules {

using events::ApplicationContextEvent;
using events::ModuleEvent;
using platform::trace::Trace;

// A clock passed in is not owned and must outlive the registrator; with null, a system clock is
// created and owned here.
DefaultModuleRegistrator::DefaultModuleRegistrator(const platform::time::IClock* clock) : clock_(clock) {
    if (clock_ == nullptr) {
        ownClock_ = std::make_unique<platform::time::SystemClock>();
        clock_ = ownClock_.get();
    }
}

DefaultModuleRegistrator::~DefaultModuleRegistrator() {
    // Modules may outlive the registry: take our listeners off them.
    for (const auto& module : modules_.values())
        if (module) module->removeEventListenersOf(this);
    // reinitModule does not require a registered module, so pending ones need their own pass.
    for (const auto& pending : reinits_)
        if (pending.module) pending.module->removeEventListenersOf(this);
}

// Returns false for a null module or one without info, and throws once initialization has started
// or when the name is taken. These checks come before the table is touched, so a refused module
// leaves no trace in it.
bool DefaultModuleRegistrator::addModule(const std::shared_ptr<IModule>& module) {
    if (started_)
        throw exceptions::WrongStateError("All modules already initialized. Adding new modules doesn't allowed");
    if (!module) return false;
    const auto info = module->getModuleInfo();
    if (!info) return false;
    const std::string name = info->getName();
    if (modules_.find(name) != nullptr) throw exceptions::DuplicateModuleError("Duplication of the module " + name);
    modules_.put(name, module);
    // Dependencies may name modules that are not registered yet; validate() checks them at the
    // start.
    solver_.addModuleDependency(name, info->getDependencies());
    info->getModuleState().setState(ModuleState::STATE_REGISTRED);
    subscribeReport(*module);
    return true;
}

std::shared_ptr<IModule> DefaultModuleRegistrator::getModule(std::string_view name) const {
    return modules_.get(name);
}

// Asks the modules themselves, in table order, and returns the first that gives a value. Unlike
// getRealization, it does not depend on a report having been handled.
std::shared_ptr<IModule> DefaultModuleRegistrator::getModuleFor(std::string_view fullyQualifiedName) const {
    for (const auto& module : modules_.values())
        if (module && module->getRealization(fullyQualifiedName).has_value()) return module;
    return nullptr;
}

void DefaultModuleRegistrator::startInitialization(IApplicationContext& context, const ParametersPtr& params) {
    if (started_)
        throw exceptions::WrongStateError("All modules already initialized. Twice initialization doesn't awailable");
    // Set before validation, so a start that throws still closes the registry to new modules and
    // to a second start.
    started_ = true;
    // Kept by address for the later modules and for reinitModule, so the context must outlive
    // those calls.
    context_ = &context;
    params_ = params;
    validate();
    layers_ = solver_.solveLayers();
    order_.clear();
    // Flattens the layers into one sequence: {A,B} and {C} become A, B, C. Modules of the same
    // layer also run one at a time.
    for (std::size_t i = 0; i < layers_.size(); ++i) {
        std::string names;
        for (const auto& name : layers_[i]) names += (names.empty() ? "" : ",") + name;
        Trace::write("Module layer " + std::to_string(i + 1) + ": " + names);
        order_.insert(order_.end(), layers_[i].begin(), layers_[i].end());
    }
    place_ = 0;
    if (order_.empty()) {
        // Nothing to wait for: complete at once.
        Trace::write("All modules already initialized");
        ApplicationContextEvent done{std::string(ApplicationContextEvent::EVENT_CONTEXT_INITIALIZED)};
        dispatchEvent(done);
        return;
    }
    initializeModuleAt(0);
}

// Gathers every missing dependency before throwing, each listed once however many modules need it.
// If two modules need X and one needs Y, the message reads "Missed 2 modules (X,Y)".
void DefaultModuleRegistrator::validate() const {
    std::vector<std::string> missed;
    for (int i = 0; i < modules_.getKeysCount(); ++i) {
        const auto& name = modules_.getKeyAt(i);
        const auto& module = modules_.getValueAt(i);
        Trace::write("Module=" + module->toString() + "  name=" + name);
        for (const auto& dependency : module->getModuleInfo()->getDependencies()) {
            if (modules_.find(dependency) != nullptr) continue;
            if (std::find(missed.begin(), missed.end(), dependency) == missed.end()) missed.push_back(dependency);
        }
    }
    if (missed.empty()) return;
    std::string names;
    for (std::size_t i = 0; i < missed.size(); ++i) {
        if (i > 0) names += ",";
        names += missed[i];
    }
    throw exceptions::MissedModulesError("Missed " + std::to_string(missed.size()) + " modules (" + names + ")");
}

// Starts the module at a position that must lie inside order_. The module may report from within
// its own initialize call, so state and start time are set beforehand and nothing follows the
// call.
void DefaultModuleRegistrator::initializeModuleAt(std::size_t place) {
    const auto module = modules_.get(order_[place]);
    const auto info = module->getModuleInfo();
    info->getModuleState().setState(ModuleState::STATE_INITIALIZING);
    startTime_ = now();
    Trace::write("Start initialization of " + info->getName() + " module. Version=" + info->getVersion());
    module->initialize(*context_, params_);
}

void DefaultModuleRegistrator::subscribeReport(IModule& module) {
    for (auto type : {ModuleEvent::EVENT_MODULE_INITIALIZED, ModuleEvent::EVENT_MODULE_INITIALIZED_WITH_ERRORS})
        module.addEventListener(type, platform::events::memberListener<void(platform::events::Event&)>(
                                          this, &DefaultModuleRegistrator::onModuleReport));
}

// The identity is built from the same object and method as in subscribeReport; otherwise the
// listeners would not be matched.
void DefaultModuleRegistrator::unsubscribeReport(IModule& module) {
    const auto identity = platform::events::identityOf(this, &DefaultModuleRegistrator::onModuleReport);
    module.removeEventListener(ModuleEvent::EVENT_MODULE_INITIALIZED, identity);
    module.removeEventListener(ModuleEvent::EVENT_MODULE_INITIALIZED_WITH_ERRORS, identity);
}

void DefaultModuleRegistrator::storeRealizations(const IModule& module) {
    for (const auto& name : module.getInterfaces()) {
        std::any realization = module.getRealization(name);
        // Interfaces the module lists but gives no value for are left out of the store.
        if (realization.has_value()) realizations_.put(name, std::move(realization));
    }
}

// Handles a module's first report, with or without errors; both kinds move the chain on.
void DefaultModuleRegistrator::onModuleReport(platform::events::Event& event) {
    const auto* report = event.as<ModuleEvent>();
    if (report == nullptr || report->module() == nullptr) return;
    IModule& module = *report->module();
    const auto info = module.getModuleInfo();
    // Only the module whose turn it is may move the chain on; an early report would skip a module.
    if (!info || place_ >= order_.size() || order_[place_] != info->getName() ||
        modules_.get(order_[place_]).get() != &module)
        return;
    const bool withErrors = event.type() == ModuleEvent::EVENT_MODULE_INITIALIZED_WITH_ERRORS;
    // From here on, a report caused by reinitModule reaches only onModuleReinitReport and cannot
    // move the chain.
    unsubscribeReport(module);
    info->getModuleState().setState(withErrors ? ModuleState::STATE_INITIALIZED_WITH_ERRORS
                                               : ModuleState::STATE_INITIALIZED);
    // Stored before the next module starts, so that module can already obtain what this one
    // provides.
    storeRealizations(module);
    Trace::write("Module " + info->getName() + " initialized" + (withErrors ? " with errors" : "") +
                 ". Time = " + std::to_string(now() - startTime_) + " msc");
    // Advanced before the next start, because a report sent from inside that initialize call is
    // compared with order_[place_]. With three modules place_ runs from 0 to 3, and at 3 the
    // completion event goes out.
    ++place_;
    if (place_ < order_.size()) {
        initializeModuleAt(place_);
        return;
    }
    Trace::write("All modules already initialized");
    ApplicationContextEvent done{std::string(ApplicationContextEvent::EVENT_CONTEXT_INITIALIZED)};
    dispatchEvent(done);
}

// Runs initialize again with the context and parameters kept from the start. A null module is
// ignored, and calling this before startInitialization throws.
void DefaultModuleRegistrator::reinitModule(const std::shared_ptr<IModule>& module) {
    if (!module) return;
    if (context_ == nullptr) throw std::logic_error("Module reinitialization needs a started initialization");
    module->addEventListener(ModuleEvent::EVENT_MODULE_INITIALIZED,
                             platform::events::memberListener<void(platform::events::Event&)>(
                                 this, &DefaultModuleRegistrator::onModuleReinitReport));
    module->addEventListener(ModuleEvent::EVENT_MODULE_INITIALIZED_WITH_ERRORS,
                             platform::events::memberListener<void(platform::events::Event&)>(
                                 this, &DefaultModuleRegistrator::onModuleReinitReport));
    // Recorded before initialize, since a report arriving during that call is dropped if no entry
    // matches it.
    reinits_.push_back(PendingReinit{module, now()});
    module->initialize(*context_, params_);
}

void DefaultModuleRegistrator::onModuleReinitReport(platform::events::Event& event) {
    const auto* report = event.as<ModuleEvent>();
    if (report == nullptr || report->module() == nullptr) return;
    IModule* raw = report->module();
    auto it =
        std::find_if(reinits_.begin(), reinits_.end(), [raw](const PendingReinit& p) { return p.module.get() == raw; });
    if (it == reinits_.end()) return;
    // The copy keeps the module alive after the entry is erased. Erasing before the event goes out
    // lets a listener request another reinitialization of the same module.
    const PendingReinit pending = *it;
    reinits_.erase(it);

    const bool withErrors = event.type() == ModuleEvent::EVENT_MODULE_INITIALIZED_WITH_ERRORS;
    const auto identity = platform::events::identityOf(this, &DefaultModuleRegistrator::onModuleReinitReport);
    raw->removeEventListener(ModuleEvent::EVENT_MODULE_INITIALIZED, identity);
    raw->removeEventListener(ModuleEvent::EVENT_MODULE_INITIALIZED_WITH_ERRORS, identity);
    const auto info = raw->getModuleInfo();
    info->getModuleState().setState(withErrors ? ModuleState::STATE_INITIALIZED_WITH_ERRORS
                                               : ModuleState::STATE_INITIALIZED);
    // Offers the store the values the module provides after its new initialization.
    storeRealizations(*raw);
    Trace::write("Module " + info->getName() + " reinitialized" + (withErrors ? " with errors" : "") +
                 ". Time = " + std::to_string(now() - pending.startTime) + " msc");
    ApplicationContextEvent done{std::string(ApplicationContextEvent::EVENT_MODULE_REINITIALIZED),
                                 std::any(pending.module)};
    dispatchEvent(done);
}

// Takes each module through the same steps in table order: listeners off, destroy, then the
// unregistered state. The table is cleared only after the loop, as the loop still reads from it.
void DefaultModuleRegistrator::destroy() {
    for (const auto& module : modules_.values()) {
        // A destroyed module is inert: a late report from it must not touch the registry.
        module->removeEventListenersOf(this);
        module->destroy();
        module->getModuleInfo()->getModuleState().setState(ModuleState::STATE_UNREGISTRED);
    }
    modules_.clear();
}

// Reads only what storeRealizations kept, so an interface becomes available once its module has
// reported.
std::any DefaultModuleRegistrator::getRealization(std::string_view fullyQualifiedName) const {
    return realizations_.get(fullyQualifiedName);
}

// Reads the current states, so a module that later reinitializes without errors no longer appears.
std::vector<std::shared_ptr<IModule>> DefaultModuleRegistrator::getModulesInitializedWithErrors() const {
    std::vector<std::shared_ptr<IModule>> out;
    for (const auto& module : modules_.values())
        if (module->getModuleInfo()->getModuleState().state() == ModuleState::STATE_INITIALIZED_WITH_ERRORS)
            out.push_back(module);
    return out;
}

}  // namespace core::modules
