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

    [[nodiscard]] std::string getName() const override { return _name; }
    [[nodiscard]] std::string getVersion() const override { return _version; }
    [[nodiscard]] ModuleState& getModuleState() override { return _state; }
    [[nodiscard]] const std::vector<std::string>& getDependencies() const override { return _dependences; }

protected:
    /// Appends the name unless it is listed already.
    void addDependency(const std::string& moduleName);

    std::string _name;
    std::vector<std::string> _dependences;
    ModuleState _state;
    std::string _version;
};

}  // namespace core::modules
