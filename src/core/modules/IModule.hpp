// The contract of every module: initialised once by the context, it then serves its interfaces' realizations.
#pragma once

#include <any>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "core/modules/IModuleInfo.hpp"
#include "core/modules/Parameters.hpp"
#include "platform/events/EventDispatcher.hpp"

namespace core {
class IApplicationContext;
}

namespace core::modules {

/// A module sends "event.modules.moduleInitialized" (or "...WithErrors") exactly once per initialize().
class IModule : public platform::events::EventDispatcher {
public:
    static constexpr std::string_view kQualifiedName = "core.modules::IModule";
    virtual void initialize(IApplicationContext& context, const ParametersPtr& params) = 0;
    [[nodiscard]] virtual std::shared_ptr<IModuleInfo> getModuleInfo() const = 0;
    [[nodiscard]] virtual const std::vector<std::string>& getInterfaces() const = 0;
    /// The object realizing the interface: a std::shared_ptr<Interface> in the any, or empty.
    [[nodiscard]] virtual std::any getRealization(std::string_view interfaceName) const = 0;
    virtual void destroy() = 0;
    /// Text form for the debug output.
    [[nodiscard]] virtual std::string toString() const { return "[object Module]"; }
};

}  // namespace core::modules
