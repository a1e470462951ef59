#include "puzzle/tutorial/fue/FUETilesMovedUI.hpp"

#include "core/ui/text/VelTextField.hpp"

namespace puzzle::tutorial::fue {

FUETilesMovedUI::FUETilesMovedUI(const locator::CommonManagers& managers) : FueWidget(managers) {}

FUETilesMovedUI::~FUETilesMovedUI() = default;

void FUETilesMovedUI::initialize() {}

void FUETilesMovedUI::updateText(std::int32_t numLeft) {
    cachedNumLeft_ = numLeft;
}

void FUETilesMovedUI::placeValue() {}

}  // namespace puzzle::tutorial::fue
