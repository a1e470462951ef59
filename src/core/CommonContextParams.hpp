// Keys of the shared module parameters that are common to several modules.
#pragma once

#include <string_view>

namespace core {

struct CommonContextParams {
    /// The runtime's native stage, added by the start-up before initialisation.
    static constexpr std::string_view PARAM_STAGE = "stage";
    static constexpr std::string_view PARAM_BASE_URL = "baseurl";
    static constexpr std::string_view PARAM_SERVICE_PARAMS = "serviceparams";
};

}  // namespace core
