/*
 * Builds the text labels used by the game-over contents, so that they share one alignment and one
 * origin. With the pivot in the middle, callers set x and y as the label's centre.
 */
#include "puzzle/screens/gameover/Labels.hpp"

#include <exception>

#include "core/common/Logger.hpp"
#include "core/localization/ILocalizationManager.hpp"
#include "core/ui/text/VelTextField.hpp"
#include "puzzle/locator/CommonManagers.hpp"

namespace puzzle::screens::gameover {

std::shared_ptr<core::ui::text::VelTextField> makeLabel(double width, double height, std::string text,
                                                        const std::string& font, double fontSize, std::uint32_t color) {
    // The box takes whole units, so fractions are cut: a width of 266.4 becomes 266. The pivot is
    // computed from the finished box rather than from the arguments.
    auto field = std::make_shared<core::ui::text::VelTextField>(static_cast<int>(width), static_cast<int>(height),
                                                                std::move(text), font, fontSize, color);
    field->setHAlign("center");
    field->setVAlign("center");
    field->pivotX = field->boxWidth() / 2;
    field->pivotY = field->boxHeight() / 2;
    field->setAutoScale(true);
    field->touchable = false;
    return field;
}

}  // namespace puzzle::screens::gameover
