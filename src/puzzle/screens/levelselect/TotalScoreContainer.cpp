/*
 * Adds up the stage high scores once, in the constructor, then plays the plate and its two texts
 * in and out on request. appear() and disappear() each cancel the other's delayed step through
 * pendingShow_ and pendingHide_, so the latest call decides whether the container ends up visible.
 * Without a tween engine the fades and delays collapse into immediate changes. Once destroy() has
 * set destroyed_, appear(), disappear() and late callbacks do nothing.
 */
#include "puzzle/screens/levelselect/TotalScoreContainer.hpp"

#include "core/common/util/StringUtility.hpp"
#include "core/ui/text/VelTextField.hpp"
#include "puzzle/constants/FontTypes.hpp"
#include "puzzle/data/DataManager.hpp"
#include "puzzle/data/DataSyncManager.hpp"
#include "puzzle/data/LevelData.hpp"
#include "puzzle/data/LevelsData.hpp"
#include "puzzle/locator/CommonManagers.hpp"
#include "puzzle/locator/GameServices.hpp"
#include "puzzle/utils/GameUtility.hpp"
#include "puzzle/widgets/MirroredDragonBones.hpp"

namespace puzzle::screens::levelselect {

using core::common::BigInt;
using platform::display::DisplayObject;
using platform::tween::prop;

namespace {

constexpr double kScoreFontSize = 34;
constexpr double kLabelFontSize = 16;

// The pivot at half the size centres the text on its x and y, so the caller sets only an offset
// from the container's origin. The box is cut to whole units while the pivot keeps the fraction: a
// width of 0.8 * 232 = 185.6 gives a box of 185 and a pivotX of 92.8.
std::shared_ptr<core::ui::text::VelTextField> makeText(std::string text, double width, double height, double size) {
    auto field = std::make_shared<core::ui::text::VelTextField>(static_cast<int>(width), static_cast<int>(height),
                                                                std::move(text), puzzle::constants::FontTypes::MEDIUM,
                                                                size, 0xFFFFFF, false);
    field->setHAlign("center");
    field->setVAlign("center");
    field->setAutoScale(true);
    field->pivotX = width / 2;
    field->pivotY = height / 2;
    field->alpha = 0;
    field->touchable = false;
    return field;
}

}  // namespace

TotalScoreContainer::TotalScoreContainer(const locator::CommonManagers& managers) {
    visible = false;
    const auto& services = managers.gameServices();
    if (services) tweens_ = services->tweens();

    const auto& dm = managers.dataManager();
    // Without level data total_ keeps its initial value, and null entries are skipped. A high
    // score that changes later does not alter total_ or the text built from it.
    if (dm && dm->levelsData())
        for (const auto& level : dm->levelsData()->stageDatas())
            if (level) total_ = BigInt::plus(total_, level->highScore());
    if (const auto& sync = managers.dataSyncManager()) sync->saveTotalStageScores(total_, true, true);

    containerArmature_ = std::make_shared<widgets::MirroredDragonBones>(managers, LIBRARY, PLATE_MOVIE);
    containerArmature_->touchable = false;
    addChild(containerArmature_);

    const std::string delimiter = services ? services->text(DELIMITER_KEY) : std::string(",");
    scoreText_ =
        makeText(utils::GameUtility::addBigIntCommas(total_, delimiter), 0.8 * WIDTH, 0.62 * HEIGHT, kScoreFontSize);
    scoreText_->y = -0.12 * HEIGHT;
    addChild(scoreText_);
    std::string label = services ? services->text(LABEL_KEY) : std::string();
    totalText_ =
        makeText(core::common::util::StringUtility::upperCase(label), 0.6 * WIDTH, 0.34 * HEIGHT, kLabelFontSize);
    totalText_->y = 0.3 * HEIGHT;
    addChild(totalText_);
}

TotalScoreContainer::~TotalScoreContainer() = default;

void TotalScoreContainer::appear(double delay) {
    if (destroyed_) return;
    if (tweens_) {
        tweens_->kill(pendingHide_);
        tweens_->kill(pendingShow_);
    }
    pendingHide_ = {};
    // The delayed branch calls shared_from_this(), so the container must already be owned by a
    // shared_ptr. With appear(0.3) the plate starts at 0.3 s, the score fades from 0.4 to 0.9 s
    // and the label from 0.5 to 1.0 s.
    if (delay > 0 && tweens_) {
        std::weak_ptr<TotalScoreContainer> self = std::static_pointer_cast<TotalScoreContainer>(shared_from_this());
        pendingShow_ = tweens_->delayedCall(
            delay,
            [self] {
                if (auto container = self.lock(); container && !container->destroyed_) container->show();
            },
            this);
    } else {
        show();
    }
    fade(scoreText_, 1, delay + SCORE_FADE_AT);
    fade(totalText_, 1, delay + LABEL_FADE_AT);
}

void TotalScoreContainer::show() {
    pendingShow_ = {};
    visible = true;
    if (containerArmature_) containerArmature_->playAnimation(INTRO);
}

void TotalScoreContainer::disappear() {
    if (destroyed_) return;
    // A show still waiting from appear(delay) would otherwise make the container visible again
    // after this close.
    if (tweens_) tweens_->kill(pendingShow_);
    pendingShow_ = {};
    if (containerArmature_) containerArmature_->playAnimation(CLOSE);
    fade(scoreText_, 0, SCORE_FADE_AT);
    fade(totalText_, 0, LABEL_FADE_AT);
    if (tweens_) tweens_->kill(pendingHide_);
    later(HIDE_DELAY, &TotalScoreContainer::hide);
}

void TotalScoreContainer::hide() {
    pendingHide_ = {};
    visible = false;
    if (containerArmature_) containerArmature_->playAnimation(NORMAL);
}

// False without an engine, because later() then runs hide() inside disappear() and leaves nothing
// waiting.
bool TotalScoreContainer::isHidePending() const {
    return tweens_ && pendingHide_ && tweens_->isActive(pendingHide_);
}

void TotalScoreContainer::fade(const std::shared_ptr<DisplayObject>& target, double alpha, double delay) {
    if (!target) return;
    // With no engine the delay is dropped and the final alpha is set at once.
    if (!tweens_) {
        target->alpha = alpha;
        return;
    }
    platform::tween::TweenVars vars;
    vars.delay = delay;
    // A new fade of a text replaces every earlier one, waiting or running.
    vars.overwrite = platform::tween::Overwrite::AllOnStart;
    tweens_->killTweensOf(target);
    tweens_->to(target, FADE_SECONDS, {prop<&DisplayObject::alpha>(alpha)}, std::move(vars));
}

// The handle goes into pendingHide_ whatever the step is, so appear() cancels it and
// isHidePending() reports it.
void TotalScoreContainer::later(double seconds, void (TotalScoreContainer::*step)()) {
    if (!tweens_) {
        (this->*step)();
        return;
    }
    std::weak_ptr<TotalScoreContainer> self = std::static_pointer_cast<TotalScoreContainer>(shared_from_this());
    pendingHide_ = tweens_->delayedCall(
        seconds,
        [self, step] {
            if (auto container = self.lock(); container && !container->destroyed_) ((*container).*step)();
        },
        this);
}

void TotalScoreContainer::destroy() {
    if (destroyed_) return;
    // Set before the teardown, so a delayed step that still locks the container finds the flag and
    // returns.
    destroyed_ = true;
    if (tweens_) {
        // Matches the delayed calls by the owner passed as the last argument of delayedCall; the
        // fades are tied to the texts instead and must be killed while those pointers are still
        // set.
        tweens_->killDelayedCallsTo(this);
        if (scoreText_) tweens_->killTweensOf(scoreText_);
        if (totalText_) tweens_->killTweensOf(totalText_);
    }
    if (containerArmature_) containerArmature_->destroy();
    containerArmature_.reset();
    scoreText_.reset();
    totalText_.reset();
    removeChildren(true);
    removeFromParent();
}

void TotalScoreContainer::dispose() {
    destroy();
    Sprite::dispose();
}

}  // namespace puzzle::screens::levelselect
