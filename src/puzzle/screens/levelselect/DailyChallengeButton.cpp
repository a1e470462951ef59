#include "puzzle/screens/levelselect/DailyChallengeButton.hpp"

#include "core/ui/text/VelTextField.hpp"
#include "platform/display/Image.hpp"

namespace puzzle::screens::levelselect {

DailyChallengeButton::DailyChallengeButton(const locator::CommonManagers& managers) : StageButton(managers) {}
DailyChallengeButton::~DailyChallengeButton() = default;
void DailyChallengeButton::initialize(std::shared_ptr<data::LevelData> levelData) {
    StageButton::initialize(std::move(levelData));
}
double DailyChallengeButton::playIntroAnimation(double delay) {
    return delay + introDuration();
}
double DailyChallengeButton::playCloseAnimation(double delay) {
    return StageButton::playCloseAnimation(delay);
}
double DailyChallengeButton::introDuration() const {
    return 1;
}
void DailyChallengeButton::playBackingUnlockAnimation() {}
void DailyChallengeButton::onButtonClicked() {}
std::int32_t DailyChallengeButton::decideState() const {
    return LOCKED_STATE;
}
void DailyChallengeButton::buildPlayed() {}
void DailyChallengeButton::buildNewLabel() {}

}  // namespace puzzle::screens::levelselect
