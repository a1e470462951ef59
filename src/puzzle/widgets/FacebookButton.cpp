#include "puzzle/widgets/FacebookButton.hpp"

namespace puzzle::widgets {

void FacebookButton::onButtonClicked() {
    SmallAnimatingButton::onButtonClicked();
}

}  // namespace puzzle::widgets
