/*
 * Adds a text field, sized and placed from the button's own measurements, as a child of the
 * button; nothing is remembered, so a second call adds a second field.
 */
#include "core/ui/text/ButtonLabel.hpp"

#include <memory>
#include <string>

#include "core/ui/text/VelTextField.hpp"

namespace core::ui::text {

void ButtonLabel::addTextToButton(platform::display::DisplayObjectContainer& button, std::string_view textString,
                                  std::string_view font) {
    // Measured before addChild, while the new field cannot yet count towards the button's size;
    // 200 by 50 gives font size 20 and position (100, 27).
    const double width = button.width();
    const double height = button.height();
    auto field = std::make_shared<VelTextField>(static_cast<int>(width), static_cast<int>(height),
                                                std::string(textString), font, height * 0.4);
    field->touchable = false;
    field->setHAlign("center");
    field->setVAlign("center");
    field->alignPivot();
    field->x = width * 0.5;
    field->y = height * 0.5 + 2;
    button.addChild(field);
}

}  // namespace core::ui::text
