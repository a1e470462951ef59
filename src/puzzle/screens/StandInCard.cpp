/*
 * Builds a card from a coloured rectangle and a text field of the same size laid over it, so
 * centring the text in its field also centres it on the card.
 */
#include "puzzle/screens/StandInCard.hpp"

#include "core/ui/text/VelTextField.hpp"
#include "platform/display/Quad.hpp"
#include "puzzle/constants/FontTypes.hpp"

namespace puzzle::screens {

std::shared_ptr<platform::display::Sprite> StandInCard::make(double width, double height, const std::string& name) {
    auto card = std::make_shared<platform::display::Sprite>();
    card->addChild(std::make_shared<platform::display::Quad>(width, height, kCardColor));
    // The field takes whole numbers, so a fraction is cut off: a width of 320.5 gives 320.
    auto label = std::make_shared<core::ui::text::VelTextField>(static_cast<int>(width), static_cast<int>(height), name,
                                                                constants::FontTypes::MEDIUM, kFontSize, kTextColor);
    label->setHAlign("center");
    label->setVAlign("center");
    label->touchable = false;
    card->addChild(label);
    return card;
}

}  // namespace puzzle::screens
