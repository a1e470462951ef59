/*
 * Builds and fades a page that asks a question and leaves the outcome to its listeners: the
 * buttons only click and signal, and close nothing themselves. initialize() must run before
 * appear() or disappear(), since both fade the elements it creates.
 */
#include "puzzle/screens/pause/QuitConfirmContent.hpp"

#include "core/ui/text/VelTextField.hpp"
#include "puzzle/constants/FontTypes.hpp"
#include "puzzle/events/GameFlowEvent.hpp"
#include "puzzle/widgets/ButtonWithIconAndText.hpp"
#include "puzzle/widgets/PopupBacking.hpp"

namespace puzzle::screens::pause {

using constants::FontTypes;
using events::GameFlowEvent;

// Positions are fractions of the frame's original size: for h = 500 the title sits at y = -165,
// the message at -65 and both buttons at 90.
void QuitConfirmContent::initialize(const widgets::PopupBacking& back) {
    const auto size = back.originalDimensions();
    const double w = size.x;
    const double h = size.y;
    header_ = addText(w, TITLE_HEIGHT, text("pause_quit_title", false), FontTypes::BOOK_SMALL, TITLE_FONT_SIZE,
                      TITLE_COLOR, 0, -0.33 * h);
    messageText_ = addText(0.85 * w, MESSAGE_HEIGHT, text("pause_quit_text", false), FontTypes::BOOK_SMALL,
                           TITLE_FONT_SIZE, TEXT_COLOR, 0, -0.13 * h);
    confirmButton_ = addButton("orangeButton_up", "icon_yes", text("button_yes", false), -0.2 * w, 0.18 * h, [this] {
        // The signal goes last, since a listener may start closing the page in answer to it.
        playClick();
        signal(GameFlowEvent::OPTIONS_POPUP_YES_CLICKED);
    });
    cancelButton_ = addButton("blueButton_up", "icon_no", text("button_no", false), 0.2 * w, 0.18 * h, [this] {
        playClick();
        signal(GameFlowEvent::OPTIONS_POPUP_NO_CLICKED);
    });
}

void QuitConfirmContent::appear(std::function<void()> onShown) {
    // On a destroyed page neither the page view nor `onShown` runs, so a caller can't count on the
    // callback.
    if (isDestroyed()) return;
    pageView(PAGE_VIEW);
    fadeIn(0.2, {{header_, 0.4}, {messageText_, 0.5}, {cancelButton_, 0.6}, {confirmButton_, 0.6}}, 0.8,
           std::move(onShown));
}

void QuitConfirmContent::disappear(std::function<void()> onComplete) {
    fadeOut(0.3, {{confirmButton_, 0.1}, {cancelButton_, 0.1}, {messageText_, 0.22}, {header_, 0.34}}, messageText_,
            std::move(onComplete));
}

}  // namespace puzzle::screens::pause
