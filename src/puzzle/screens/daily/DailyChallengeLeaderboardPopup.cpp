#include "puzzle/screens/daily/DailyChallengeLeaderboardPopup.hpp"

#include "core/ui/text/VelTextField.hpp"
#include "platform/display/Image.hpp"
#include "puzzle/locator/CommonManagers.hpp"
#include "puzzle/locator/GameServices.hpp"
#include "puzzle/screens/daily/DailyChallengeLeaderboardView.hpp"
#include "puzzle/widgets/MirroredDragonBones.hpp"

namespace puzzle::screens::daily {

DailyChallengeLeaderboardPopup::DailyChallengeLeaderboardPopup(core::IApplicationContext* context,
                                                               const locator::CommonManagers& managers)
    : GamePopup(context), managers_(managers) {}

DailyChallengeLeaderboardPopup::~DailyChallengeLeaderboardPopup() = default;

void DailyChallengeLeaderboardPopup::buildElements() { GamePopup::buildElements(); }
void DailyChallengeLeaderboardPopup::appear() { GamePopup::appear(); }
void DailyChallengeLeaderboardPopup::disappear() { GamePopup::disappear(); }
void DailyChallengeLeaderboardPopup::resizeStageHandler() { GamePopup::resizeStageHandler(); }
void DailyChallengeLeaderboardPopup::destroy() { GamePopup::destroy(); }
void DailyChallengeLeaderboardPopup::dispose() { GamePopup::dispose(); }

}  // namespace puzzle::screens::daily
