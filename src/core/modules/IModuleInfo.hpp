// A module's description: name, version, state and the names of the modules it needs.
#pragma once

#include <string>
#include <vector>

namespace core::modules {

class ModuleState;

class IModuleInfo {
public:
    static constexpr std::string_view kQualifiedName = "core.modules::IModuleInfo";
    virtual ~IModuleInfo() = default;
    [[nodiscard]] virtual std::string getName() const = 0;
    /// Empty until the module sets it.
    [[nodiscard]] virtual std::string getVersion() const = 0;
    [[nodiscard]] virtual ModuleState& getModuleState() = 0;
    [[nodiscard]] virtual const std::vector<std::string>& getDependencies() const = 0;
};

}  // namespace core::modules
