// Class-wide start-up values.
#pragma once

#include <string>

namespace core::app::params {

struct GlobalParams {
    /// A base location, empty unless something sets it.
    static inline std::string baseURL;
};

}  // namespace core::app::params
