/*
 * Sends orbs from around the grid's centre to the moves display, one per extra move, and raises
 * the shown count as each lands. initialize() does all the scheduling up front: one flight per
 * orb, and one closing call that removes and disposes the effect. Landings go through
 * onOrbArrived(), which shows the count and drops the orb. dispose() may cut in at any point, and
 * it runs the update function last, so the display is refreshed even when flights were cut short.
 */
#include "puzzle/engine/scenery/ExtraMovesEffect.hpp"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "core/common/util/SharedRandomSource.hpp"
#include "puzzle/locator/GameServices.hpp"

namespace puzzle::engine::scenery {

namespace {

using platform::display::DisplayObject;
using platform::tween::prop;

/// Visual randomness only, from the runtime's source: never the level's seeded generator.
double randomAngle() {
    return core::common::util::SharedRandomSource::next() * 2 * std::numbers::pi;
}

}  // namespace

ExtraMovesEffect::ExtraMovesEffect(std::shared_ptr<locator::GameServices> services) : services_(std::move(services)) {
    touchable = false;
}

ExtraMovesEffect::~ExtraMovesEffect() {
    // The calls are keyed by this address, so they must be gone before it can be reused.
    if (const auto tweens = tweens_.lock()) tweens->killDelayedCallsTo(this);
}

void ExtraMovesEffect::initialize(std::int32_t numExtraMoves, double movesUIX, double movesUIY,
                                  SetMovesText setMovesTextFunction, UpdateMovesText updateMovesTextFunction,
                                  const GridGeometry& grid) {
    if (isDisposed()) return;
    setMovesText_ = std::move(setMovesTextFunction);
    updateMovesText_ = std::move(updateMovesTextFunction);
    const auto tweens = services_->tweens();
    tweens_ = tweens;
    services_->playSound("Success");
    // Callbacks hold weak pointers, so a pending flight does not keep a removed effect alive.
    std::weak_ptr<DisplayObject> weak = weak_from_this();
    for (std::int32_t k = 0; k < numExtraMoves; ++k) {
        auto orb = services_->image("orangeOrb", locator::GameServices::MissLine::Scenery);
        if (orb) {
            orb->pivotX = orb->texture()->width() / 2;
            orb->pivotY = orb->texture()->height() / 2;
            orb->setWidth(kOrbSize);
            orb->setHeight(kOrbSize);
            const double angle = randomAngle();
            orb->x = grid.centerX() + std::cos(angle) * kStartSpread;
            orb->y = grid.centerY() + std::sin(angle) * kStartSpread;
            // Added at the bottom, so orbs that leave earlier are drawn above those that follow.
            addChildAt(orb, 0);
            orbs_.push_back(orb);
        }
        if (!tweens) {
            // No clock to fly on: the orb lands at once.
            onOrbArrived(orb, k);
            continue;
        }
        platform::tween::TweenVars vars;
        // Orb 0 leaves at 0.8 s and orb 2 at 1.2 s, landing at 1.9 s.
        vars.delay = kFirstDelay + kOrbStagger * k;
        vars.ease = platform::tween::Ease::QuintIn;
        vars.onComplete = [weak, weakOrb = std::weak_ptr<platform::display::Image>(orb), k] {
            if (const auto self = std::static_pointer_cast<ExtraMovesEffect>(weak.lock()))
                self->onOrbArrived(weakOrb.lock(), k);
        };
        if (orb) {
            tweens->to(orb, kFlightSeconds, {prop<&DisplayObject::x>(movesUIX), prop<&DisplayObject::y>(movesUIY)},
                       std::move(vars));
        } else {
            // Missing art: the moves still count up on time.
            tweens->delayedCall(vars.delay + kFlightSeconds, vars.onComplete, this);
        }
    }
    // Works out to 0.5 s after the last landing: for three orbs the end is 2.4 s and the last
    // lands at 1.9 s. A longer flight or shorter linger eats into that gap and could cut off the
    // last orbs.
    const double end = kFirstDelay + kOrbStagger * numExtraMoves + kLinger;
    // Without an engine the orbs have all landed in the loop, so the effect is already disposed
    // when initialize() returns.
    if (!tweens) {
        removeFromParent();
        dispose();
        return;
    }
    tweens->delayedCall(
        end,
        [weak] {
            if (const auto self = weak.lock()) {
                self->removeFromParent();
                self->dispose();
            }
        },
        this);
}

void ExtraMovesEffect::onOrbArrived(const std::shared_ptr<platform::display::Image>& orb, std::int32_t k) {
    if (isDisposed()) return;
    if (setMovesText_) setMovesText_(k + 1);
    if (orb) {
        // Taken off the list before it is disposed, so that dispose() does not handle it a second
        // time. The orb is null when the art is missing; the count and sound still happen.
        orbs_.erase(std::remove(orbs_.begin(), orbs_.end(), orb), orbs_.end());
        orb->removeFromParent(true);
    }
    services_->playSound("TileMerge");
}

void ExtraMovesEffect::dispose() {
    if (isDisposed()) return;
    // Removing the effect's last outside owner, for example from within the update function, must
    // not destroy it while this method is still running.
    const auto keepAlive = weak_from_this().lock();
    const auto tweens = tweens_.lock();
    if (tweens) tweens->killDelayedCallsTo(this);
    for (const auto& orb : orbs_) {
        // Stopped before the orb is removed, so a flight cut short does not go on to report a
        // landing.
        if (tweens) tweens->killTweensOf(orb);
        orb->removeFromParent(true);
    }
    orbs_.clear();
    // The update function may be the last owner of what it reaches; run it from a local.
    const auto update = std::move(updateMovesText_);
    // A moved-from std::function is not guaranteed to be empty, so it is cleared explicitly.
    updateMovesText_ = nullptr;
    setMovesText_ = nullptr;
    Sprite::dispose();
    // Runs after the base has been disposed, so a call back into dispose() returns at its first
    // check and the update happens once.
    if (update) update();
}

}  // namespace puzzle::engine::scenery
