// How a group of variant sounds picks the variant of each play; compared as exact, case-sensitive texts.
#pragma once

#include <string_view>

namespace core::sounds {

struct PlayBehavior {
    static constexpr std::string_view SHUFFLE = "shuffle";
    static constexpr std::string_view SEQUENCE = "sequence";
    static constexpr std::string_view RANDOM = "random";
    static constexpr std::string_view NONE = "none";
};

}  // namespace core::sounds
