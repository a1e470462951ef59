// The social-network module's description: "FacebookModule", version "1.0.0 dev", no dependencies.
#pragma once

#include "core/modules/BaseModuleInfo.hpp"

namespace core::social {

class FacebookModuleInfo : public modules::BaseModuleInfo {
public:
    FacebookModuleInfo();
};

}  // namespace core::social
