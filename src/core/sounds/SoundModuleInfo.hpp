// The sound module's description: "SoundManagerModule", version "1.0.3", depends on "AssetsModule".
#pragma once

#include <string>

#include "core/modules/BaseModuleInfo.hpp"

namespace core::sounds {

class SoundModuleInfo : public modules::BaseModuleInfo {
public:
    static constexpr const char* VERSION_1_0_3 = "1.0.3";
    explicit SoundModuleInfo(std::string name = "SoundManagerModule");
};

}  // namespace core::sounds
