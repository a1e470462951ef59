/*
 * Supplies default start-up answers and looks up realizations by name in one map. The map begins
 * with a valueless entry for the screen-resolution resolver, and a lookup turns that entry into
 * the configurator itself. Set-up takes two steps, the constructor and then initialize(), which
 * create() runs in that order. A preload manager made here works on the runtime of a known stage,
 * or on a runtime that the configurator keeps for itself.
 */
#include "core/app/ApplicationConfigurator.hpp"

#include "core/CommonContextParams.hpp"
#include "core/IApplicationContext.hpp"
#include "platform/native/NativeStage.hpp"
#include "platform/runtime/Runtime.hpp"

namespace core::app {

ApplicationConfigurator::ApplicationConfigurator(preloader::PreloaderActions actions) : actions_(std::move(actions)) {
    // The name is known from the start, but its object cannot be stored yet: no shared_ptr owns
    // the configurator while its constructor runs.
    realizations_.put(IScreenResolutionResolver::kQualifiedName, std::any());
}

void ApplicationConfigurator::initialize() {
    modules_.clear();
    parameters_ = std::make_shared<modules::Parameters>();
    loopParameters_ = params::ApplicationMainLoopParameters();
}

std::any ApplicationConfigurator::getRealizationByName(std::string_view name) const {
    const auto* held = realizations_.find(name);
    if (held == nullptr) return {};
    // Only a valueless entry is answered with the configurator, so a resolver stored under this
    // name takes precedence.
    if (!held->has_value() && name == IScreenResolutionResolver::kQualifiedName) {
        // The configurator itself, formed on request so that the map holds no reference to its owner.
        auto self = std::const_pointer_cast<ApplicationConfigurator>(weak_from_this().lock());
        // std::any_cast matches the exact type, so without this cast getRealization() would find a
        // pointer to the configurator and return null.
        if (self) return {std::static_pointer_cast<IScreenResolutionResolver>(self)};
    }
    return *held;
}

void ApplicationConfigurator::addRealization(std::string_view name, std::any realization) {
    realizations_.put(name, std::move(realization));
}

void ApplicationConfigurator::clear() {
    // This drops the resolver's valueless entry too, so that name then yields an empty std::any.
    realizations_.clear();
}

std::shared_ptr<IRealizationProvider> ApplicationConfigurator::getRealizationProvider() {
    // Throws std::bad_weak_ptr unless a shared_ptr already owns the configurator.
    return std::static_pointer_cast<IRealizationProvider>(shared_from_this());
}

ApplicationConfigurator::~ApplicationConfigurator() = default;

platform::runtime::Runtime& ApplicationConfigurator::runtime(const IApplicationContext* context) {
    platform::native::NativeStage* stage = stage_;
    if (stage == nullptr && context != nullptr) {
        // Not asked as resolver: the start-up put the stage into the shared parameters all the same.
        const auto* param = modules::parameterAs<platform::native::NativeStage*>(context->getInitParameters().get(),
                                                                                 CommonContextParams::PARAM_STAGE);
        if (param != nullptr) stage = *param;
    }
    if (stage != nullptr) return stage->runtime();
    if (!ownRuntime_) ownRuntime_ = std::make_unique<platform::runtime::Runtime>();
    return *ownRuntime_;
}

std::shared_ptr<preloader::IApplicationPreloadManager> ApplicationConfigurator::getPreloadManager(
    const std::shared_ptr<IApplicationContext>& context) {
    return std::make_shared<preloader::ApplicationPreloadManager>(context, actions_, runtime(context.get()),
                                                                  loadingPictures_);
}

std::shared_ptr<app::IGame> ApplicationConfigurator::createGame(const modules::ParametersPtr& /*params*/) {
    return nullptr;
}

}  // namespace core::app
