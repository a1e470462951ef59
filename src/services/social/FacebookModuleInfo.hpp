// The social-network module's description: "FacebookModule", version "1.0.0 dev", no dependencies.
#pragma once

#include "core/modules/BaseModuleInfo.hpp"

namespace services::social {

class FacebookModuleInfo : public core::modules::BaseModuleInfo {
public:
    FacebookModuleInfo();
};

}  // namespace services::social
