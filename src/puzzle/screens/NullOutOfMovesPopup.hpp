// The out-of-moves banner's stand-in until the banner itself arrives: a card over the scrim; with no pack to
// pick it resigns by itself 1 s after it opens (it disappears and declines the extra moves), and
// declineOfferAndClosePopup() disappears at once and declines 1 s later. It declines once.
#pragma once

#include "puzzle/screens/GamePopup.hpp"
#include "puzzle/screens/IBackKeyHandler.hpp"

namespace puzzle::locator {
class CommonManagers;
}

namespace puzzle::screens {

/// Its resign step is keyed to it and ends with it; the decline after a close holds nothing of it but the bus,
/// weakly. The locator must outlive it.
class NullOutOfMovesPopup : public GamePopup, public IBackKeyHandler {
public:
    static constexpr double DECLINE_DELAY = 1.0;

    NullOutOfMovesPopup(core::IApplicationContext* context, const locator::CommonManagers& managers)
        : GamePopup(context), managers_(managers) {}
    ~NullOutOfMovesPopup() override;

    /// Disappears, and 1 s later sends "extraMovesDeclined" on the bus, unless it declined already.
    void declineOfferAndClosePopup();
    /// As declineOfferAndClosePopup().
    bool onBackKey() override;
    [[nodiscard]] bool declined() const { return declined_; }
    void destroy() override;
    void dispose() override;

protected:
    void buildElements() override;

private:
    void cancel();
    /// Sends the decline after `seconds` (at once for 0 or without an engine), independent of this popup.
    void decline(double seconds);

    const locator::CommonManagers& managers_;
    bool declined_ = false;
};

}  // namespace puzzle::screens
