// The keys under which the application hands the game its context and display root.
#pragma once

#include <string_view>

namespace core::app::params {

struct GameParameterKeys {
    static constexpr std::string_view APPCONTEXT = "game.parameter.appContext";
    static constexpr std::string_view DISPLAY_ROOT = "game.parameter.displayRoot";
};

}  // namespace core::app::params
