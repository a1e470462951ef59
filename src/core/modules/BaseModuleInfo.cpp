#include "core/modules/BaseModuleInfo.hpp"

#include <algorithm>

namespace core::modules {

BaseModuleInfo::BaseModuleInfo(std::string name) : _name(std::move(name)) {}

void BaseModuleInfo::addDependency(const std::string& moduleName) {
    if (std::find(_dependences.begin(), _dependences.end(), moduleName) != _dependences.end()) return;
    _dependences.push_back(moduleName);
}

}  // namespace core::modules
