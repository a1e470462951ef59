#include "puzzle/screens/daily/ChallengeObjectivePopup.hpp"

#include "core/ui/text/VelTextField.hpp"
#include "puzzle/locator/CommonManagers.hpp"
#include "puzzle/widgets/ButtonWithIconAndText.hpp"
#include "puzzle/widgets/PopupBacking.hpp"

namespace puzzle::screens::daily {

ChallengeObjectivePopup::ChallengeObjectivePopup(core::IApplicationContext* context,
                                                 const locator::CommonManagers& managers)
    : GamePopup(context), managers_(managers) {}

ChallengeObjectivePopup::~ChallengeObjectivePopup() = default;

void ChallengeObjectivePopup::buildElements() {
    GamePopup::buildElements();
}
void ChallengeObjectivePopup::appear() {
    GamePopup::appear();
}
void ChallengeObjectivePopup::disappear() {
    GamePopup::disappear();
}
void ChallengeObjectivePopup::destroy() {
    GamePopup::destroy();
}
void ChallengeObjectivePopup::dispose() {
    GamePopup::dispose();
}

}  // namespace puzzle::screens::daily
