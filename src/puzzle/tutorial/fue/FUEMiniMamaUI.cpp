#include "puzzle/tutorial/fue/FUEMiniMamaUI.hpp"

#include "core/ui/text/VelTextField.hpp"
#include "platform/display/Image.hpp"
#include "puzzle/data/DataManager.hpp"
#include "puzzle/locator/CommonManagers.hpp"

namespace puzzle::tutorial::fue {

FUEMiniMamaUI::FUEMiniMamaUI(const locator::CommonManagers& managers)
    : FueWidget(managers), dataManager_(managers.dataManager()) {}

FUEMiniMamaUI::~FUEMiniMamaUI() = default;

void FUEMiniMamaUI::initialize() {}

void FUEMiniMamaUI::updateLabel() {}

void FUEMiniMamaUI::switchToGoalLabels() {}

void FUEMiniMamaUI::hide() {
    destroy();
}

void FUEMiniMamaUI::dispose() {
    FueWidget::dispose();
}

}  // namespace puzzle::tutorial::fue
