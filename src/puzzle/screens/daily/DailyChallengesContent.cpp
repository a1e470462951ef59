#include "puzzle/screens/daily/DailyChallengesContent.hpp"

#include "core/ui/text/VelTextField.hpp"
#include "puzzle/locator/CommonManagers.hpp"
#include "puzzle/screens/daily/DailyChallengeCalendar.hpp"
#include "puzzle/widgets/ButtonWithIconAndText.hpp"
#include "puzzle/widgets/MirroredDragonBones.hpp"
#include "puzzle/widgets/PopupBacking.hpp"

namespace puzzle::screens::daily {

DailyChallengesContent::DailyChallengesContent(const locator::CommonManagers& managers) : managers_(managers) {
    visible = false;
    touchable = false;
}

DailyChallengesContent::~DailyChallengesContent() = default;

void DailyChallengesContent::initialize() {}
void DailyChallengesContent::positionElements() {}
void DailyChallengesContent::appear() {
    visible = true;
}
void DailyChallengesContent::disappear(double /*delay*/) {
    visible = false;
}
void DailyChallengesContent::destroy() {
    destroyed_ = true;
}
void DailyChallengesContent::dispose() {
    destroy();
    Sprite::dispose();
}
std::string DailyChallengesContent::goalText(const locator::CommonManagers& /*managers*/,
                                             const data::LevelData* /*level*/) {
    return {};
}

}  // namespace puzzle::screens::daily
