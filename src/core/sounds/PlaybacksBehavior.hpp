// What a play does when its sound is at its playback limit; compared as exact, case-sensitive texts.
#pragma once

#include <string_view>

namespace core::sounds {

struct PlaybacksBehavior {
    static constexpr std::string_view STEAL_OLDEST = "StealOldest";
    static constexpr std::string_view STEAL_NEWEST = "StealNewest";
    static constexpr std::string_view STEAL_QUIETEST = "StealQuietest";
    static constexpr std::string_view NONE = "None";
};

}  // namespace core::sounds
