// Where the toolbox's static utilities draw their uniform values; it does not own the runtime's source.
#pragma once

#include "platform/runtime/RandomSource.hpp"

namespace core::common::util {

/// The start-up points it at the runtime's random source (Runtime::random()); until then, and after use(nullptr),
/// an entropy-seeded source of its own serves.
class SharedRandomSource {
public:
    [[nodiscard]] static platform::runtime::IRandomSource& get();
    /// Not owned; must outlive its use here. Null goes back to the own source.
    static void use(platform::runtime::IRandomSource* source);
    /// One uniform draw in [0, 1).
    [[nodiscard]] static double next() { return get().next(); }
};

}  // namespace core::common::util
