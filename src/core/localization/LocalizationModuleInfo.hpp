// The localization module's description: "LocalizationModule", version "1.0.2 dev", depends on the event bus
// and the assets modules.
#pragma once

#include <string>

#include "core/modules/BaseModuleInfo.hpp"

namespace core::localization {

class LocalizationModuleInfo : public modules::BaseModuleInfo {
public:
    static constexpr const char* VERSION = "1.0.2 dev";
    explicit LocalizationModuleInfo(std::string name = "LocalizationModule");
};

}  // namespace core::localization
