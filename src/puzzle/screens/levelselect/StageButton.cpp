#include "puzzle/screens/levelselect/StageButton.hpp"

#include "core/ui/text/VelTextField.hpp"
#include "platform/display/Image.hpp"
#include "platform/skeleton/Armature.hpp"
#include "platform/tween/TweenEngine.hpp"
#include "puzzle/data/LevelData.hpp"
#include "puzzle/locator/CommonManagers.hpp"
#include "puzzle/locator/GameServices.hpp"

namespace puzzle::screens::levelselect {

std::string_view StageButton::backingName(std::int32_t levelIndex) {
    switch (levelIndex) {
        case 0:
            return "btn_egg";
        case 1:
            return "btn_pillar";
        case 2:
            return "btn_chrysalis";
        case 3:
            return "btn_soliva";
        default:
            return "btn_flight";
    }
}

StageButton::StageButton(const locator::CommonManagers& managers)
    : services_(managers.gameServices() ? managers.gameServices() : std::make_shared<locator::GameServices>()) {}

StageButton::~StageButton() = default;

void StageButton::initialize(std::shared_ptr<data::LevelData> levelData) {
    levelData_ = std::move(levelData);
}
double StageButton::playIntroAnimation(double delay) {
    return delay + introDuration();
}
double StageButton::playCloseAnimation(double delay) {
    return delay + CLOSE_SECONDS;
}
double StageButton::introDuration() const {
    return 1;
}
void StageButton::onResize() {}
bool StageButton::isInHitRectangle(platform::geom::Point) const {
    return false;
}
void StageButton::destroy() {
    destroyed_ = true;
}
void StageButton::dispose() {
    destroy();
    Sprite::dispose();
}
std::int32_t StageButton::index() const {
    return levelData_ ? levelData_->index() : -1;
}
bool StageButton::isLevelLocked() const {
    return currentStageState_ == LOCKED_STATE || currentStageState_ == NEXT_TO_UNLOCK_STATE;
}
std::string StageButton::playerFacingName() const {
    return levelData_ ? levelData_->playerFacingName() : "";
}
void StageButton::playBackingUnlockAnimation() {}
void StageButton::onCompleteIntroAnimation() {
    isIntroAnimationComplete_ = true;
}
void StageButton::onButtonClicked() {}
std::int32_t StageButton::decideState() const {
    return LOCKED_STATE;
}
void StageButton::buildBacking(double) {}
void StageButton::buildLock(double) {}
void StageButton::buildNextToUnlock(const data::LevelData&) {}
std::shared_ptr<core::ui::text::VelTextField> StageButton::makeText(std::string, double, double, double, double) {
    return nullptr;
}
std::string StageButton::groupedNumber(const std::string& decimal) const {
    return decimal;
}
std::string StageButton::text(std::string_view key) const {
    return services_->text(key);
}
void StageButton::fadeTo(const std::shared_ptr<platform::display::DisplayObject>&, double, double, double,
                         void (StageButton::*)()) {}
void StageButton::callAfter(double, void (StageButton::*)()) {}
void StageButton::playBacking(std::string_view) {}
void StageButton::onTouch(platform::display::TouchEvent&) {}
double StageButton::contentScaleFactor() const {
    return 1;
}

}  // namespace puzzle::screens::levelselect
