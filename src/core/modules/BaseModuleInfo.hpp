// Base of every module's description: name, version text, state and dependency names, all held by value.
#pragma once

#include <string>
#include <vector>

#include "core/modules/IModuleInfo.hpp"
#include "core/modules/ModuleState.hpp"

namespace core::modules {

class BaseModuleInfo : public IModuleInfo {
public:
    explicit BaseModuleInfo(std::string name);

    [[nodiscard]] std::string getName() const override { return name_; }
    [[nodiscard]] std::string getVersion() const override { return version_; }
    [[nodiscard]] ModuleState& getModuleState() override { return state_; }
    [[nodiscard]] const std::vector<std::string>& getDependencies() const override { return dependences_; }

protected:
    /// Appends the name unless it is listed already.
    void addDependency(const std::string& moduleName);

    std::string name_;
    std::vector<std::string> dependences_;
    ModuleState state_;
    std::string version_;
};

}  // namespace core::modules
