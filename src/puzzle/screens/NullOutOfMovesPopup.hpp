// The out-of-moves banner's stand-in until the banner itself arrives: with no pack to pick it resigns at once,
// sending "extraMovesDeclined" on the bus 1 s after it opens, and closes.
#pragma once

#include "core/panels/panelManager/Panel.hpp"

namespace puzzle::locator {
class CommonManagers;
}

namespace puzzle::screens {

/// Its one pending step is keyed to it and cancelled when it is disposed. Borrows the locator, which must outlive
/// it.
class NullOutOfMovesPopup : public core::panels::panelManager::Panel {
public:
    static constexpr double DECLINE_DELAY = 1.0;

    NullOutOfMovesPopup(core::IApplicationContext* context, const locator::CommonManagers& managers)
        : Panel(context), managers_(managers) {}
    ~NullOutOfMovesPopup() override;

    [[nodiscard]] int layer() const override;
    void dispose() override;

protected:
    void open() override;

private:
    void cancel();
    const locator::CommonManagers& managers_;
    bool declined_ = false;
};

}  // namespace puzzle::screens
