// The module that loads the localized texts and serves their manager as ILocalizationManager; it shares it.
#pragma once

#include <any>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "core/localization/LocalizationManager.hpp"
#include "core/modules/BaseModule.hpp"
#include "platform/events/Subscription.hpp"

namespace platform::runtime {
class Runtime;
}

namespace core::localization {

/// Reports ready once the manager's texts are in memory. When the en-US texts cannot be read it never reports:
/// it writes a line saying so to the debug output and asks the runtime of the "stage" parameter to exit with
/// code 1, so that start-up ends instead of waiting.
class LocalizationModule : public modules::BaseModule {
public:
    static constexpr std::string_view MODULE_NAME = "LocalizationModule";
    static constexpr std::string_view INTERFACE_ILOCALIZATION_MANAGER = ILocalizationManager::kQualifiedName;
    static constexpr std::string_view PARAM_BASE_URL = "param.LocalizationModule.BaseAppLocation";
    static constexpr std::string_view PARAM_LOCALE = "param.LocalizationManager.CurrentLocale";
    static constexpr std::string_view PARAM_DEFAULT_LOCALE = "param.LocalizationModule.DefaultLocale";
    static constexpr int EXIT_CODE_NO_TEXTS = 1;

    LocalizationModule();
    ~LocalizationModule() override;

    /// Throws modules::exceptions::ModuleError "There is not default app location defined!" without a base
    /// location, then "There are not supported locales defined!" without a locale; a malformed locale fails as
    /// the manager's construction does.
    void initialize(IApplicationContext& context, const modules::ParametersPtr& params) override;
    [[nodiscard]] std::any getRealization(std::string_view interfaceName) const override;
    /// Destroys the manager when one was made.
    void destroy() override;

    /// The default locale the parameters named, if any (the manager's stays "en-US").
    [[nodiscard]] const std::optional<std::string>& defaultLocale() const { return defaultLocale_; }

private:
    void onTextsFailed();

    std::shared_ptr<LocalizationManager> manager_;
    std::optional<std::string> defaultLocale_;
    platform::runtime::Runtime* runtime_ = nullptr;
    platform::events::Subscription failureListener_;
};

}  // namespace core::localization
