// The label a button gets from a game text field.
#pragma once

#include <string_view>

#include "platform/display/DisplayObjectContainer.hpp"

namespace core::ui::text {

struct ButtonLabel {
    /// Adds to `button` a game text field of the button's size (whole units) with the text in `font` at 0.4 of the
    /// button's height, centred both ways, untouchable, its pivot at its centre, at (width / 2, height / 2 + 2).
    static void addTextToButton(platform::display::DisplayObjectContainer& button, std::string_view textString,
                                std::string_view font);
};

}  // namespace core::ui::text
