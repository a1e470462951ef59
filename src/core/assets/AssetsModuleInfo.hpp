// The assets module's description: "AssetsModule", version "1.0.7 dev", no dependencies.
#pragma once

#include <string>

#include "core/modules/BaseModuleInfo.hpp"

namespace core::assets {

class AssetsModuleInfo : public modules::BaseModuleInfo {
public:
    static constexpr const char* VERSION = "1.0.7 dev";
    explicit AssetsModuleInfo(std::string name = "AssetsModule");
};

}  // namespace core::assets
