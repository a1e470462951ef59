/*
 * Takes a level's name and its frame through one showing: built once, hidden at game start,
 * brought in after a delay and faded out again. onStartNewGame() schedules appear(), whose intro
 * notice leads to onLeftFrameIntroComplete(); from then until disappear() the frame layer stays
 * flattened. The steps after initialize() return early without a name or after disposal, so a late
 * appear() does nothing.
 */
#include "puzzle/hud/StageNameUI.hpp"

#include "core/ui/text/VelTextField.hpp"
#include "platform/skeleton/Armature.hpp"
#include "puzzle/constants/FontTypes.hpp"
#include "puzzle/widgets/MirroredDragonBones.hpp"

namespace puzzle::hud {

using platform::display::DisplayObject;
using platform::tween::prop;
using platform::tween::TweenVars;

StageNameUI::StageNameUI(const locator::CommonManagers& managers) : HudPart(managers) {}

StageNameUI::~StageNameUI() = default;

void StageNameUI::initialize(std::int32_t levelIndex, const std::string& stageName) {
    buildFrames(levelIndex, FRAME_SUFFIX);
    nameText_ = makeField(kNameWidth, kNameHeight, constants::FontTypes::MEDIUM, kNameFontSize, 0xFFFFFF);
    nameText_->setAutoScale(true);
    nameText_->setText(upperCase(stageName));
    addChild(nameText_);
}

void StageNameUI::onStartNewGame(std::uint32_t uiColor, double delay) {
    if (!nameText_ || isDisposed()) return;
    nameText_->setColor(uiColor);
    // Hides name and frame together for the wait; appear() raises this alpha and fades the name by
    // its own.
    alpha = 0;
    later(delay, [this] { appear(); });
}

void StageNameUI::appear() {
    if (!nameText_ || isDisposed()) return;
    alpha = 1;
    // A fade-out left by disappear() would otherwise keep pulling the same alpha to 0.
    stopTweensOf(nameText_, {"alpha"});
    nameText_->alpha = 0;
    nameText_->setScale(kEntranceScale);
    TweenVars vars;
    vars.ease = Ease::QuintInOut;
    tween(nameText_, kEntranceSeconds,
          {prop<&DisplayObject::alpha>(1), prop<&DisplayObject::scaleX>(1), prop<&DisplayObject::scaleY>(1)},
          std::move(vars));
    if (!frames_) return;
    frames_->playAnimation(INTRO);
    if (const auto left = frames_->display())
        leftFrameIntroComplete_ = left->subscribe(
            platform::skeleton::Armature::COMPLETE, [this](platform::display::Event&) { onLeftFrameIntroComplete(); },
            this);
}

void StageNameUI::onLeftFrameIntroComplete() {
    // Taken once, so the COMPLETE of a later animation does not flatten the layer again.
    leftFrameIntroComplete_.reset();
    frameLayer_->flatten();
}

void StageNameUI::disappear() {
    if (!nameText_ || isDisposed()) return;
    // The notice goes first, so an intro cut short cannot flatten the layer during the close.
    leftFrameIntroComplete_.reset();
    frameLayer_->unflatten();
    stopTweensOf(nameText_, {"alpha"});
    TweenVars vars;
    vars.onComplete = [this] { alpha = 0; };
    tween(nameText_, kExitSeconds, {prop<&DisplayObject::alpha>(0)}, std::move(vars));
    playFrames(CLOSE);
}

void StageNameUI::dispose() {
    if (isDisposed()) return;
    leftFrameIntroComplete_.reset();
    HudPart::dispose();
}

}  // namespace puzzle::hud
