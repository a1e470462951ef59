// The animation module's description: "AnimationModule", version "0.0.1 dev", depends on "AssetsModule".
#pragma once

#include <string>

#include "core/modules/BaseModuleInfo.hpp"

namespace core::animation {

class AnimationModuleInfo : public modules::BaseModuleInfo {
public:
    static constexpr const char* VERSION = "0.0.1 dev";
    explicit AnimationModuleInfo(std::string name = "AnimationModule");
};

}  // namespace core::animation
