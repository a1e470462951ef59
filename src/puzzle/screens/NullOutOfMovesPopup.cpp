/*
 * Declines the extra moves by one of two routes that share declined_, so the first to run shuts
 * out the other. The timer started in buildElements() disappears and sends the decline in the same
 * step, while declineOfferAndClosePopup() kills that timer, disappears and sends the decline
 * later. Delayed calls are found by the object they are keyed to: cancel() ends those keyed to the
 * popup and leaves the one keyed to the bus alone.
 */
#include "puzzle/screens/NullOutOfMovesPopup.hpp"

#include "core/eventbus/IVelEventBus.hpp"
#include "platform/tween/TweenEngine.hpp"
#include "puzzle/engine/panel/GamePanel.hpp"
#include "puzzle/locator/CommonManagers.hpp"
#include "puzzle/screens/StandInCard.hpp"

namespace puzzle::screens {

namespace {

constexpr double kCardWidth = 320;
constexpr double kCardHeight = 140;

}  // namespace

NullOutOfMovesPopup::~NullOutOfMovesPopup() {
    cancel();
}

void NullOutOfMovesPopup::buildElements() {
    GamePopup::buildElements();
    auto card = StandInCard::make(kCardWidth, kCardHeight, name());
    card->x = -kCardWidth / 2;
    card->y = -kCardHeight / 2;
    popupContainer_->addChild(card);
    auto engine = tweens();
    // Without an engine there is no timer, and the popup waits for declineOfferAndClosePopup() or
    // the back key.
    if (!engine) return;
    std::weak_ptr<NullOutOfMovesPopup> self = std::static_pointer_cast<NullOutOfMovesPopup>(shared_from_this());
    engine->delayedCall(
        DECLINE_DELAY,
        [self] {
            const auto popup = self.lock();
            if (!popup || popup->declined_ || popup->isDisposed()) return;
            popup->declined_ = true;
            popup->disappear();
            popup->decline(0);
        },
        this);
}

void NullOutOfMovesPopup::declineOfferAndClosePopup() {
    if (declined_ || isDisposed()) return;
    declined_ = true;
    cancel();
    disappear();
    decline(DECLINE_DELAY);
}

bool NullOutOfMovesPopup::onBackKey() {
    declineOfferAndClosePopup();
    return true;
}

void NullOutOfMovesPopup::decline(double seconds) {
    std::weak_ptr<core::eventbus::IVelEventBus> bus = managers_.eventBus();
    auto send = [bus] {
        if (auto events = bus.lock()) events->dispatchDisplayEventWith(engine::panel::GamePanel::EXTRA_MOVES_DECLINED);
    };
    auto engine = tweens();
    if (seconds <= 0 || !engine) {
        send();
        return;
    }
    // Keyed to the bus, not to the popup: the popup is closed before the decline goes out.
    engine->delayedCall(seconds, std::move(send), managers_.eventBus().get());
}

// Called from the destructor, destroy() and dispose(), so whichever of them comes first also ends
// the timer.
void NullOutOfMovesPopup::cancel() {
    if (auto engine = tweens()) engine->killDelayedCallsTo(this);
}

void NullOutOfMovesPopup::destroy() {
    cancel();
    GamePopup::destroy();
}

void NullOutOfMovesPopup::dispose() {
    cancel();
    GamePopup::dispose();
}

}  // namespace puzzle::screens
