#include "puzzle/widgets/UndoButton.hpp"

namespace puzzle::widgets {

void UndoButton::setIsEnabled(bool isEnabled) {
    isEnabled_ = isEnabled;
}
void UndoButton::onAppearComplete() {
    SmallAnimatingButton::onAppearComplete();
}
void UndoButton::onButtonClicked() {
    SmallAnimatingButton::onButtonClicked();
}

}  // namespace puzzle::widgets
