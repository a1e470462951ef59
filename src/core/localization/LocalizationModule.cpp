/*
 * Turns start-up parameters into a running localization manager and reports the module ready when
 * its texts are loaded. Initialization checks the parameters, builds the manager, attaches one
 * listener for completion and one for failure, and only then starts the loading. Completion leads
 * to the module's ready report; failure leads to a trace line and an exit request instead. Both
 * outcomes drop the failure listener.
 */
#include "core/localization/LocalizationModule.hpp"

#include "core/CommonContextParams.hpp"
#include "core/IApplicationContext.hpp"
#include "core/assets/fileManager/IResource.hpp"
#include "core/eventbus/IVelEventBus.hpp"
#include "core/eventbus/Topic.hpp"
#include "core/localization/LocalizationModuleInfo.hpp"
#include "core/modules/exceptions/ModuleError.hpp"
#include "platform/native/NativeStage.hpp"
#include "platform/runtime/Runtime.hpp"
#include "platform/trace/Trace.hpp"

namespace core::localization {

using platform::events::Event;

namespace {

// Reads a parameter held as std::string or as a C string; missing, null and empty all come back as
// "", so callers need one check.
std::string textParameter(const modules::Parameters* params, std::string_view key) {
    if (const auto* text = modules::parameterAs<std::string>(params, key)) return *text;
    if (const auto* chars = modules::parameterAs<const char*>(params, key); chars != nullptr && *chars != nullptr)
        return *chars;
    return {};
}

}  // namespace

LocalizationModule::LocalizationModule() {
    info_ = std::make_shared<LocalizationModuleInfo>(std::string(MODULE_NAME));
    interfaces_.emplace_back(INTERFACE_ILOCALIZATION_MANAGER);
}

LocalizationModule::~LocalizationModule() = default;

void LocalizationModule::initialize(IApplicationContext& context, const modules::ParametersPtr& params) {
    BaseModule::initialize(context, params);
    const modules::Parameters* values = params.get();
    const std::string base = textParameter(values, PARAM_BASE_URL);
    if (base.empty()) throw modules::exceptions::ModuleError("There is not default app location defined!");
    const std::string locale = textParameter(values, PARAM_LOCALE);
    if (locale.empty()) throw modules::exceptions::ModuleError("There are not supported locales defined!");
    if (const std::string fallback = textParameter(values, PARAM_DEFAULT_LOCALE); !fallback.empty())
        defaultLocale_ = fallback;
    // The parameter holds a pointer, so both the entry and its value are tested; without a stage
    // runtime_ stays null and a failure is only traced.
    if (const auto* stage =
            modules::parameterAs<platform::native::NativeStage*>(values, CommonContextParams::PARAM_STAGE);
        stage != nullptr && *stage != nullptr)
        runtime_ = &(*stage)->runtime();

    manager_ = std::make_shared<LocalizationManager>(context, base, locale);
    // Both listeners go on before init(), so an outcome reported during that call is still heard.
    if (const auto bus = context.getRealization<eventbus::IVelEventBus>()) {
        failureListener_ = bus->subscribe(
            std::string(assets::fileManager::IResource::ERROR), [this](Event&) { onTextsFailed(); },
            eventbus::Topic(LocalizationManager::MANAGER_TOPIC).key());
    }
    manager_->addEventListener(
        Event::COMPLETE,
        [this](Event&) {
            // Listeners come off before the report, because the report can start the next module
            // at once.
            manager_->removeEventListenersOf(this);
            failureListener_.reset();
            handleModuleInitialization();
        },
        this);
    manager_->init();
}

void LocalizationModule::onTextsFailed() {
    failureListener_.reset();
    platform::trace::Trace::write(
        "LocalizationModule: the en-US texts (" +
        (manager_ ? manager_->textsPath(LocalizationManager::DEFAULT_LOCALE) : std::string()) +
        ") could not be read; the application cannot start");
    if (runtime_ != nullptr) runtime_->exit(EXIT_CODE_NO_TEXTS);
}

// The value is wrapped as shared_ptr<ILocalizationManager>, the exact type an any_cast must name;
// it is empty before initialize and after destroy.
std::any LocalizationModule::getRealization(std::string_view interfaceName) const {
    if (interfaceName != INTERFACE_ILOCALIZATION_MANAGER || !manager_) return {};
    return std::shared_ptr<ILocalizationManager>(manager_);
}

void LocalizationModule::destroy() {
    BaseModule::destroy();
    failureListener_.reset();
    if (manager_) {
        manager_->removeEventListenersOf(this);
        manager_->destroy();
    }
    manager_.reset();
}

}  // namespace core::localization
