/*
 * Takes a label and a number through entrance, low-moves pulse and exit. initialize() has to come
 * first, since the other calls do nothing until the texts exist. onStartNewGame() makes the
 * display transparent and schedules appear(); disappear() ends with the display's alpha at 0,
 * which appear() puts back to 1. The frame layer is flattened when its intro ends, so disappear()
 * and the low-moves callout unflatten it before they play the frame.
 */
#include "puzzle/hud/MovesUI.hpp"

#include <string>

#include "core/ui/text/VelTextField.hpp"
#include "platform/skeleton/Armature.hpp"
#include "puzzle/constants/FontTypes.hpp"
#include "puzzle/widgets/MirroredDragonBones.hpp"

namespace puzzle::hud {

using platform::display::DisplayObject;
using platform::tween::prop;
using platform::tween::TweenVars;
using puzzle::constants::FontTypes;

MovesUI::MovesUI(const locator::CommonManagers& managers) : HudPart(managers) {}

MovesUI::~MovesUI() = default;

void MovesUI::initialize(std::int32_t colorIndex) {
    buildFrames(colorIndex, FRAME_SUFFIX);
    nameText_ = makeField(kLabelWidth, kLabelHeight, FontTypes::MEDIUM_SMALL, kLabelFontSize, 0xFFFFFF);
    nameText_->setAutoScale(true);
    nameText_->setText(upperCase(text(LABEL_KEY)));
    nameText_->y = kLabelY;
    addChild(nameText_);
    valueText_ = makeField(kValueWidth, kValueHeight, FontTypes::MEDIUM, kValueFontSize, 0xFFFFFF);
    valueText_->setAutoScale(true);
    valueText_->y = kValueY;
    addChild(valueText_);
}

void MovesUI::onStartNewGame(std::uint32_t uiColor, std::uint32_t uiColorLight, double delay) {
    if (!nameText_ || isDisposed()) return;
    nameText_->setColor(uiColor);
    // Also takes off the gold that an earlier low-moves warning left on the number.
    valueText_->setColor(uiColorLight);
    alpha = 0;
    later(delay, [this] { appear(); });
}

void MovesUI::appear() {
    if (!nameText_ || isDisposed()) return;
    alpha = 1;
    const std::shared_ptr<DisplayObject> texts[] = {nameText_, valueText_};
    const double delays[] = {0, kValueEntranceDelay};
    for (std::size_t i = 0; i < 2; ++i) {
        // Stops every tween, not just the fades: the exit's completion would set the display's
        // alpha to 0, and the pulse would fight the entrance over the scale.
        stopTweensOf(texts[i]);
        texts[i]->alpha = 1;
        texts[i]->setScale(kEntranceScale);
        TweenVars vars;
        vars.ease = Ease::QuintInOut;
        vars.delay = delays[i];
        tween(texts[i], kEntranceSeconds, {prop<&DisplayObject::scaleX>(1), prop<&DisplayObject::scaleY>(1)},
              std::move(vars));
    }
    pulse_ = {};
    playFrames(INTRO);
    fadeFrames(1, kFrameFadeSeconds);
    if (const auto first = frames_ ? frames_->display() : nullptr)
        frameIntroComplete_ = first->subscribe(
            platform::skeleton::Armature::COMPLETE, [this](platform::display::Event&) { onFrameIntroComplete(); },
            this);
}

void MovesUI::onFrameIntroComplete() {
    // Serves one intro only; if kept, the end of a later animation would flatten the layer too.
    frameIntroComplete_.reset();
    // Nothing animates in the frame now: it is drawn as one batch until it plays again.
    frameLayer_->flatten();
}

void MovesUI::disappear() {
    if (!nameText_ || isDisposed()) return;
    // An exit during the intro must not leave a listener that flattens the frame while its close
    // plays.
    frameIntroComplete_.reset();
    frameLayer_->unflatten();
    stopTweensOf(nameText_, {"alpha"});
    tween(nameText_, kExitSeconds, {prop<&DisplayObject::alpha>(0)});
    stopTweensOf(valueText_, {"alpha"});
    TweenVars vars;
    vars.onComplete = [this] { alpha = 0; };
    tween(valueText_, kExitSeconds, {prop<&DisplayObject::alpha>(0)}, std::move(vars));
    playFrames(CLOSE);
    fadeFrames(0, kExitSeconds);
}

void MovesUI::updateMovesText(std::int32_t numMovesLeft) {
    if (!valueText_ || isDisposed()) return;
    valueText_->setText(std::to_string(numMovesLeft));
    // Tests for exactly three, so a count of 4, 3, 2 starts the warning once, at 3; the number is
    // still gold at 2 because nothing here sets the colour back.
    if (numMovesLeft != LOW_MOVES_COUNT) return;
    valueText_->setColor(LOW_MOVES_COLOR);
    playLowOnMovesCallout();
}

void MovesUI::playLowOnMovesCallout() {
    if (!valueText_ || isDisposed()) return;
    frameLayer_->unflatten();
    if (pulse_ && tweens_) tweens_->kill(pulse_);
    // The pulse swings between the scale it starts from and 1.1, so a pulse cut off midway must
    // not leave its scale as the new low end.
    valueText_->setScale(1);
    TweenVars vars;
    // Zero repeats without end.
    vars.repeatCount = 0;
    vars.reverse = true;
    pulse_ =
        tween(valueText_, kPulseSeconds,
              {prop<&DisplayObject::scaleX>(kPulseScale), prop<&DisplayObject::scaleY>(kPulseScale)}, std::move(vars));
    playFrames(LOW_MOVES);
}

bool MovesUI::isPulsing() const {
    return isActive(pulse_);
}

void MovesUI::dispose() {
    if (isDisposed()) return;
    frameIntroComplete_.reset();
    HudPart::dispose();
}

}  // namespace puzzle::hud
