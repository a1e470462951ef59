/*
 * Layers a dependency graph by peeling it: each pass collects the entries with no dependency left,
 * removes them and strikes their names from the remaining ones, which frees the next layer.
 * Dependencies must be added before solving, because solving empties the map whether it succeeds
 * or throws.
 */
#include "core/modules/ModuleDependencySolver.hpp"

#include "core/modules/exceptions/ModuleError.hpp"

namespace core::modules {

void ModuleDependencySolver::addModuleDependency(const std::string& dependentModuleName,
                                                 const std::vector<std::string>& baseModulesNames) {
    auto* deps = entries_.find(dependentModuleName);
    if (deps == nullptr) {
        entries_.put(dependentModuleName, {});
        deps = entries_.find(dependentModuleName);
    }
    for (const auto& base : baseModulesNames) deps->put(base, base);
}

std::vector<std::string> ModuleDependencySolver::solve() {
    std::vector<std::string> order;
    for (auto& layer : solveLayers()) order.insert(order.end(), layer.begin(), layer.end());
    return order;
}

std::vector<std::vector<std::string>> ModuleDependencySolver::solveLayers() {
    std::vector<std::vector<std::string>> layers;
    for (;;) {
        std::vector<std::string> leaves;
        for (int i = 0; i < entries_.getKeysCount(); ++i)
            if (entries_.getValueAt(i).getKeysCount() == 0) leaves.push_back(entries_.getKeyAt(i));
        if (leaves.empty()) break;
        // The layer is complete before anything is removed, so a module freed by this pass waits
        // for the next: with B needing A and C needing B, the layers are A, then B, then C.
        for (const auto& leaf : leaves) entries_.remove(leaf);
        for (const auto& leaf : leaves)
            for (int i = 0; i < entries_.getKeysCount(); ++i) entries_.find(entries_.getKeyAt(i))->remove(leaf);
        layers.push_back(std::move(leaves));
    }
    // What remains can never become a leaf: members of a cycle, modules depending on one, or
    // modules naming a base that has no entry.
    if (entries_.getKeysCount() > 0) {
        std::string names;
        for (int i = 0; i < entries_.getKeysCount(); ++i) {
            if (i > 0) names += ",";
            names += entries_.getKeyAt(i);
        }
        entries_.clear();
        throw exceptions::CyclicModuleDependencyError("Problem in following modules: " + names);
    }
    return layers;
}

}  // namespace core::modules
