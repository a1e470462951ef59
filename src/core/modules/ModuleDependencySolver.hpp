// Orders modules in dependency layers; registration order breaks ties within a layer.
#pragma once

#include <string>
#include <vector>

#include "core/common/SimpleMap.hpp"

namespace core::modules {

class ModuleDependencySolver {
public:
    /// Finds the module's entry or appends one, then adds each base name once.
    void addModuleDependency(const std::string& dependentModuleName, const std::vector<std::string>& baseModulesNames);

    /// The initialisation order; consumes the content. Throws CyclicModuleDependencyError naming what is left.
    [[nodiscard]] std::vector<std::string> solve();
    /// The same order cut into its layers: each layer holds the modules whose last dependency lies in an
    /// earlier one, in registration order.
    [[nodiscard]] std::vector<std::vector<std::string>> solveLayers();

private:
    // module name -> its dependency names (each mapped to itself, in insertion order)
    core::common::SimpleMap<core::common::SimpleMap<std::string>> entries_;
};

}  // namespace core::modules
