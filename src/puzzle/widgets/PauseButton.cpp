#include "puzzle/widgets/PauseButton.hpp"

namespace puzzle::widgets {

void PauseButton::onButtonClicked() {
    SmallAnimatingButton::onButtonClicked();
}

}  // namespace puzzle::widgets
