#include "core/modules/ModuleDependencySolver.hpp"

#include "core/modules/exceptions/ModuleError.hpp"

namespace core::modules {

void ModuleDependencySolver::addModuleDependency(const std::string& dependentModuleName,
                                                 const std::vector<std::string>& baseModulesNames) {
    auto* deps = _entries.find(dependentModuleName);
    if (deps == nullptr) {
        _entries.put(dependentModuleName, {});
        deps = _entries.find(dependentModuleName);
    }
    for (const auto& base : baseModulesNames) deps->put(base, base);
}

std::vector<std::string> ModuleDependencySolver::solve() {
    std::vector<std::string> order;
    for (;;) {
        std::vector<std::string> leaves;
        for (int i = 0; i < _entries.getKeysCount(); ++i)
            if (_entries.getValueAt(i).getKeysCount() == 0) leaves.push_back(_entries.getKeyAt(i));
        if (leaves.empty()) break;
        for (const auto& leaf : leaves) {
            order.push_back(leaf);
            _entries.remove(leaf);
        }
        for (const auto& leaf : leaves)
            for (int i = 0; i < _entries.getKeysCount(); ++i) _entries.find(_entries.getKeyAt(i))->remove(leaf);
    }
    if (_entries.getKeysCount() > 0) {
        std::string names;
        for (int i = 0; i < _entries.getKeysCount(); ++i) {
            if (i > 0) names += ",";
            names += _entries.getKeyAt(i);
        }
        _entries.clear();
        throw exceptions::CyclicModuleDependencyError("Problem in following modules: " + names);
    }
    return order;
}

}  // namespace core::modules
