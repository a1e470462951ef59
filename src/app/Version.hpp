// The product's version: 1.0.37.
#pragma once

#include <string>

namespace app {

// Compile-time constants: after a change, the code that includes this header must be rebuilt.
struct Version {
    static constexpr int version = 1;
    static constexpr int major = 0;
    static constexpr int minor = 37;
    [[nodiscard]] static std::string getAsString();
};

}  // namespace app
