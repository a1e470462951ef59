/*
 * Shows a short explanation when a swap is refused. show() looks the reason up in a fixed table,
 * fills the base bubble's text field, opens the bubble and schedules hide(), whose handle is kept
 * so that it can be cancelled.
 */
#include "puzzle/hud/BlockedSwapUI.hpp"

#include <array>

#include "core/ui/text/VelTextField.hpp"
#include "puzzle/constants/FontTypes.hpp"
#include "puzzle/constants/MoveFailTypes.hpp"

namespace puzzle::hud {

using puzzle::constants::MoveFailTypes;

namespace {

struct ReasonHint {
    std::string_view reason;
    BlockedSwapUI::Hint hint;
};

constexpr std::array<ReasonHint, 3> kHints{{
    {MoveFailTypes::TOO_SMALL, {"contextfue_blockedSwap_tooSmall", 22}},
    {MoveFailTypes::TOO_MANY_TILES, {"contextfue_blockedSwap_tooMany", 24}},
    {MoveFailTypes::TOO_MANY_MOVES_WITHOUT_MATCHING, {"contextfue_blockedSwap_tooManyMovesWithoutMatching", 24}},
}};

}  // namespace

BlockedSwapUI::BlockedSwapUI(const locator::CommonManagers& managers)
    : HintBubble(managers, kBackingScale, kTextShare, constants::FontTypes::BOOK, kDefaultFontSize) {}

const BlockedSwapUI::Hint* BlockedSwapUI::hintFor(std::string_view reason) {
    for (const auto& entry : kHints)
        if (entry.reason == reason) return &entry.hint;
    return nullptr;
}

void BlockedSwapUI::show(std::string_view reason) {
    const Hint* hint = hintFor(reason);
    // Returning this early leaves a bubble that is already open with its text and its closing
    // time.
    if (hint == nullptr || !textField()) return;
    textField()->setFontSize(hint->fontSize);
    textField()->setText(text(hint->key));
    open();
    // Without this, a bubble shown at 0 s and again at 1.5 s would close at 2 s, not at 3.5 s.
    if (pendingHide_ && tweens_) tweens_->kill(pendingHide_);
    pendingHide_ = later(kCloseDelay, [this] { hide(); });
}

void BlockedSwapUI::hide() {
    if (pendingHide_ && tweens_) tweens_->kill(pendingHide_);
    pendingHide_ = {};
    close();
}

}  // namespace puzzle::hud
