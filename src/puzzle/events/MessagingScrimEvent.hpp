// The tutorial's requests to lift named parts of the game screen above its scrim.
#pragma once

#include <any>
#include <string>
#include <string_view>

#include "platform/display/Event.hpp"

namespace puzzle::events {

// The part to lift is named by the event type itself, not by a field of the data.
class MessagingScrimEvent : public platform::display::Event {
public:
    static constexpr std::string_view COLORED_TILES = "coloredTiles";
    static constexpr std::string_view MOVESUI = "movesui";
    static constexpr std::string_view SCOREUI = "scoreui";
    static constexpr std::string_view BOARD = "board";
    static constexpr std::string_view SOLIVA_WELCOME = "solivaWelcome";
    static constexpr std::string_view EARLY_LEVEL_SELECT_BUTTONS = "earlyLevelSelectButtons";
    static constexpr std::string_view EARLIEST_HATLESS_LEVEL_BUTTON = "earliestHatlessLevelButton";

    // Data comes before the bubbles flag. A lone bool passed second would be stored as data and
    // leave the event not bubbling, so pass the data explicitly when setting the flag.
    explicit MessagingScrimEvent(std::string_view type, std::any data = {}, bool bubbles = false)
        : Event(std::string(type), bubbles, std::move(data)) {}
};

}  // namespace puzzle::events
