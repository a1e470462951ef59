#include "puzzle/widgets/OptionsButton.hpp"

namespace puzzle::widgets {

void OptionsButton::onButtonClicked() {
    SmallAnimatingButton::onButtonClicked();
}

}  // namespace puzzle::widgets
