// The product's version text.
#pragma once

#include <string_view>

namespace app {

struct Version {
    static constexpr std::string_view VERSION = "0.1.0";
};

}  // namespace app
