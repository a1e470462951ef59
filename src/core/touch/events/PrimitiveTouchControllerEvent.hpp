// The gesture types a touch controller sends on itself, each with PrimitiveTouchControllerEventData as data.
#pragma once

#include <string_view>

namespace core::touch::events {

struct PrimitiveTouchControllerEvent {
    static constexpr std::string_view TAP = "touchcontrollerevent.tap";
    static constexpr std::string_view MOVE = "touchcontrollerevent.move";
    static constexpr std::string_view ROLL_OVER = "touchcontrollerevent.scroll_in";
    static constexpr std::string_view ROLL_OUT = "touchcontrollerevent.scroll_out";
    static constexpr std::string_view SWIPE = "touchcontrollerevent.swipe";
    static constexpr std::string_view RELEASE = "touchcontrollerevent.release";
};

}  // namespace core::touch::events
