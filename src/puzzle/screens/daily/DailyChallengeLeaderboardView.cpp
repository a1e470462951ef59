#include "puzzle/screens/daily/DailyChallengeLeaderboardView.hpp"

#include "core/ui/text/VelTextField.hpp"
#include "core/ui/tileList/VelScroller.hpp"
#include "core/ui/tileList/VelTileList.hpp"
#include "platform/display/Button.hpp"
#include "platform/skeleton/Armature.hpp"
#include "puzzle/locator/CommonManagers.hpp"
#include "puzzle/locator/GameServices.hpp"
#include "puzzle/screens/daily/DailyChallengeCalendar.hpp"
#include "puzzle/widgets/ButtonWithIconAndText.hpp"
#include "puzzle/widgets/MirroredDragonBones.hpp"

namespace puzzle::screens::daily {

DailyChallengeLeaderboardView::DailyChallengeLeaderboardView(
    const locator::CommonManagers& managers, std::shared_ptr<services::social::INetworkCommunicator> communicator)
    : managers_(managers), communicator_(std::move(communicator)) {}

DailyChallengeLeaderboardView::~DailyChallengeLeaderboardView() = default;

void DailyChallengeLeaderboardView::initialize() {}
void DailyChallengeLeaderboardView::appear() {}
void DailyChallengeLeaderboardView::disappear() {}
void DailyChallengeLeaderboardView::destroy() { destroyed_ = true; }
void DailyChallengeLeaderboardView::dispose() {
    destroy();
    Sprite::dispose();
}
void DailyChallengeLeaderboardView::initializeLeaderboard(const std::string& /*key*/) {}
double DailyChallengeLeaderboardView::contentHeight() const { return 0; }
double DailyChallengeLeaderboardView::contentWidth() const { return 0; }

}  // namespace puzzle::screens::daily
