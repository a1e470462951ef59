/*
 * Draws the objective button, fades it in and out, and turns a completed press into a request on
 * the event bus. initialize() must come first, since the start, appear and disappear calls do
 * nothing until the label exists. A new game makes the button transparent and schedules appear();
 * the backing then runs its own animation while tweens fade the button and its label. Touches
 * shrink the button on press and are tested against its bounds on release.
 */
#include "puzzle/hud/ChallengeObjectiveButton.hpp"

#include <cmath>

#include "core/eventbus/IVelEventBus.hpp"
#include "core/ui/text/VelTextField.hpp"
#include "platform/display/TouchEvent.hpp"
#include "platform/skeleton/Armature.hpp"
#include "puzzle/constants/FontTypes.hpp"
#include "puzzle/events/GameFlowEvent.hpp"
#include "puzzle/locator/CommonManagers.hpp"
#include "puzzle/locator/GameServices.hpp"
#include "puzzle/locator/ScreenGeometry.hpp"

namespace puzzle::hud {

using platform::display::DisplayObject;
using platform::display::TouchPhase;
using platform::tween::prop;
using platform::tween::TweenVars;

ChallengeObjectiveButton::ChallengeObjectiveButton(const locator::CommonManagers& managers)
    : HudPart(managers), eventBus_(managers.eventBus()), geometry_(managers.screenGeometry()) {}

ChallengeObjectiveButton::~ChallengeObjectiveButton() = default;

void ChallengeObjectiveButton::initialize() {
    // These sizes hold only if no movie with a real size turns up; the label box is then 208 * 0.8
    // = 166.4 by 44 * 0.8 = 35.2.
    double width = kBackingWidth;
    double height = kBackingHeight;
    backingArmature_ = services_->movie(LIBRARY, BACKING, locator::GameServices::MissLine::Scenery);
    if (backingArmature_) {
        backingArmature_->play(NORMAL);
        const auto& backing = backingArmature_->display();
        backing->setScale(kBackingScale);
        addChild(backing);
        // The movie is centred on the button's origin.
        if (backing->width() > 0 && backing->height() > 0) {
            width = backing->width();
            height = backing->height();
        }
    }
    textfield_ =
        makeField(width * kLabelShare, height * kLabelShare, constants::FontTypes::MEDIUM, kLabelFontSize, 0xFFFFFF);
    textfield_->setAutoScale(true);
    textfield_->setText(upperCase(text(LABEL_KEY)));
    textfield_->alpha = 0;
    addChild(textfield_);
    touchListener_ = subscribe(
        platform::display::TouchEvent::TOUCH,
        [this](platform::display::Event& event) {
            if (auto* touch = dynamic_cast<platform::display::TouchEvent*>(&event)) onTouch(*touch);
        },
        this);
}

void ChallengeObjectiveButton::onStartNewGame(std::uint32_t uiColor, std::uint32_t /*uiColorLight*/, double delay) {
    if (!textfield_) return;
    alpha = 0;
    textfield_->setColor(uiColor);
    later(delay, [this] { appear(); });
}

void ChallengeObjectiveButton::appear() {
    if (!textfield_) return;
    playBacking(INTRO);
    // An alpha fade still running on the same target would pull against the new one, so it is
    // stopped first; the label gets the same treatment below.
    stopTweensOf(shared_from_this(), {"alpha"});
    tween(shared_from_this(), kFadeInSeconds, {prop<&DisplayObject::alpha>(1)});
    stopTweensOf(textfield_, {"alpha"});
    // The label starts 0.7 s after the backing's intro and is fully visible at 1.2 s.
    TweenVars vars;
    vars.delay = kLabelFadeInDelay;
    tween(textfield_, kLabelFadeInSeconds, {prop<&DisplayObject::alpha>(1)}, std::move(vars));
}

void ChallengeObjectiveButton::disappear() {
    if (!textfield_) return;
    playBacking(CLOSE);
    stopTweensOf(textfield_, {"alpha"});
    // The label holds for 0.5 s of the closing animation and is gone at 0.8 s.
    TweenVars vars;
    vars.delay = kLabelFadeOutDelay;
    tween(textfield_, kLabelFadeOutSeconds, {prop<&DisplayObject::alpha>(0)}, std::move(vars));
}

void ChallengeObjectiveButton::playBacking(std::string_view animation) {
    if (backingArmature_) backingArmature_->play(animation);
}

// A missing geometry, or a factor that is zero, negative or not finite, counts as 1; a factor of 0
// would shrink the touch area to a point.
double ChallengeObjectiveButton::contentScaleFactor() const {
    const double factor = geometry_ ? geometry_->ContentScaleFactor : 1;
    return std::isfinite(factor) && factor > 0 ? factor : 1;
}

// Measures from the button's origin, which is its centre, and scales the half sizes to stage
// pixels: a width of 208 at factor 2 accepts up to 208 pixels on either side.
bool ChallengeObjectiveButton::isWithinBounds(platform::geom::Point stagePoint) const {
    const auto centre = localToGlobal({0, 0});
    const double halfWidth = width() / 2 * contentScaleFactor();
    const double halfHeight = height() / 2 * contentScaleFactor();
    return std::abs(stagePoint.x - centre.x) <= halfWidth && std::abs(stagePoint.y - centre.y) <= halfHeight;
}

void ChallengeObjectiveButton::onTouch(platform::display::TouchEvent& event) {
    if (isDisposed()) return;
    if (event.getTouch(this, TouchPhase::Began) != nullptr) {
        setScale(kPressedScale);
        return;
    }
    const auto* ended = event.getTouch(this, TouchPhase::Ended);
    if (ended == nullptr) return;
    // The full size is restored before the bounds test, so the release is not judged against the
    // pressed scale, and also when the release turns out not to be a click.
    setScale(1);
    // A press that began before the HUD made the button untouchable does not click either.
    if (!touchable || !isWithinBounds({ended->globalX, ended->globalY})) return;
    services_->playSound(CLICK_SOUND);
    if (!eventBus_) return;
    events::GameFlowEvent open(events::GameFlowEvent::OPEN_CHALLENGE_OBJECTIVE_POPUP);
    eventBus_->dispatchDisplayEvent(open);
}

void ChallengeObjectiveButton::destroy() {
    if (isDisposed()) return;
    removeFromParent(true);
    // Covers a button that the removal left undisposed, such as one that was never put on a layer.
    if (!isDisposed()) dispose();
}

void ChallengeObjectiveButton::dispose() {
    if (isDisposed()) return;
    // Touches are cut off first and the animations next, so neither a press nor a pending appear()
    // can reach the backing and label while they are released. The base goes last.
    touchListener_.reset();
    stopAnimations();
    if (backingArmature_) backingArmature_->dispose();
    backingArmature_.reset();
    if (textfield_) textfield_->removeFromParent(true);
    textfield_.reset();
    HudPart::dispose();
}

}  // namespace puzzle::hud
