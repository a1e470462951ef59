/*
 * Holds a module's description; dependency names keep the order in which they were first added,
 * and repeats are dropped.
 */
#include "core/modules/BaseModuleInfo.hpp"

#include <algorithm>

namespace core::modules {

BaseModuleInfo::BaseModuleInfo(std::string name) : name_(std::move(name)) {}

void BaseModuleInfo::addDependency(const std::string& moduleName) {
    if (std::find(dependences_.begin(), dependences_.end(), moduleName) != dependences_.end()) return;
    dependences_.push_back(moduleName);
}

}  // namespace core::modules
