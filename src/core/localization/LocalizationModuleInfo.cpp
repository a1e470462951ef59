/*
 * Names the modules localization depends on, which the registrator reads to order the start-up.
 */
#include "core/localization/LocalizationModuleInfo.hpp"

namespace core::localization {

LocalizationModuleInfo::LocalizationModuleInfo(std::string name) : BaseModuleInfo(std::move(name)) {
    version_ = VERSION;
    addDependency("EventBusModule");
    addDependency("AssetsModule");
}

}  // namespace core::localization
