/*
 * Builds the page once, then drives it through two fades and a handful of button handlers.
 * initialize() has to come first, because the placing, the sound switch and both fades use the
 * elements it creates. The sound switch is really two buttons on one spot, and the mute state
 * decides which of them is visible. Resuming is a one-way step shared by the RESUME button and
 * outside callers.
 */
#include "puzzle/screens/options/OptionsContent.hpp"

#include "core/ui/text/VelTextField.hpp"
#include "puzzle/constants/FontTypes.hpp"
#include "puzzle/events/GameFlowEvent.hpp"
#include "puzzle/widgets/ButtonWithIconAndText.hpp"
#include "puzzle/widgets/PopupBacking.hpp"

namespace puzzle::screens::options {

using events::GameFlowEvent;

void OptionsContent::initialize(const widgets::PopupBacking& back) {
    const auto size = back.originalDimensions();
    // Positions are fractions of the frame's size: at a height of 400 the title lies at y -140 and
    // RESUME at -60.
    header_ = addText(size.x, TITLE_HEIGHT, text("options_title", false), constants::FontTypes::BOOK, TITLE_FONT_SIZE,
                      TITLE_COLOR, 0, -0.35 * size.y);
    resumeButton_ =
        addButton("orangeButton_thin_up", "icon_play", text("options_button_resume", false), 0, -0.15 * size.y, [this] {
            // The click is played here because resume() is also called without a press and has to
            // stay silent then.
            playClick();
            resume();
        });
    moreGamesButton_ =
        addButton("blueButton_thin_up", "icon_moreGamesVeltrane", text("options_button_moreGames", true), 0, 0, [this] {
            playClick();
            sendOnBus(GameFlowEvent::OPEN_CROSS_PROMOTION_POPUP);
        });
    const std::string sound = text("button_sound", false);
    soundEnabledButton_ =
        addButton("blueButton_thin_up", "icon_sound", sound, 0, 0, [this] { onSoundButtonClicked(); });
    soundMutedButton_ =
        addButton("blueButton_thin_up", "icon_soundOff", sound, 0, 0, [this] { onSoundButtonClicked(); });
    creditsButton_ =
        addButton("blueButton_thin_up", "icon_credits", text("options_button_credits", true), 0, 0, [this] {
            playClick();
            // Sent on the page, since the popup holding it listens there and does the switch.
            signal(GameFlowEvent::OPTIONS_POPUP_CREDITS_CLICKED);
        });
    for (const auto* button : {&moreGamesButton_, &soundEnabledButton_, &soundMutedButton_, &creditsButton_})
        (*button)->alignElementsHorizontallyFixed();
    positionButtons(back);
    showCorrectSoundButton();
}

void OptionsContent::positionButtons(const widgets::PopupBacking& back) {
    const auto size = back.originalDimensions();
    const double left = -0.18 * size.x;
    const double right = 0.18 * size.x;
    const double firstRow = 0.10 * size.y;
    const double secondRow = 0.25 * size.y;
    moreGamesButton_->x = left;
    moreGamesButton_->y = firstRow;
    // Both sound buttons share one place, so a toggle looks like a change of icon. In a frame 500
    // by 400 they sit at (90, 40).
    for (const auto* button : {&soundEnabledButton_, &soundMutedButton_}) {
        (*button)->x = right;
        (*button)->y = firstRow;
    }
    creditsButton_->x = right;
    creditsButton_->y = secondRow;
}

void OptionsContent::showCorrectSoundButton() {
    const bool muted = isSoundMuted();
    soundMutedButton_->visible = muted;
    soundEnabledButton_->visible = !muted;
}

void OptionsContent::onSoundButtonClicked() {
    playClick();
    toggleSound();
    // Has to follow toggleSound(), because it reads the mute state again to choose the button.
    showCorrectSoundButton();
}

void OptionsContent::resume() {
    if (resumed_ || isDestroyed()) return;
    // Set before the event goes out, so a listener that calls back into resume() sends no second
    // one.
    resumed_ = true;
    stopTakingTouches();
    sendOnBus(GameFlowEvent::OPTIONS_POPUP_RESUME_CLICKED);
}

void OptionsContent::appear(std::function<void()> onShown) {
    if (isDestroyed()) return;
    pageView(PAGE_VIEW);
    // The hidden sound button is faded in as well; otherwise a later toggle would reveal a button
    // still at alpha 0.
    fadeIn(0.2,
           {{header_, 0.4},
            {resumeButton_, 0.5},
            {moreGamesButton_, 0.6},
            {soundEnabledButton_, 0.6},
            {soundMutedButton_, 0.6},
            {creditsButton_, 0.7}},
           1.0, std::move(onShown));
}

void OptionsContent::disappear(std::function<void()> onComplete) {
    // The times run in the reverse order of appear(): CREDITS leaves first and the title last.
    fadeOut(0.2,
            {{creditsButton_, 0.2},
             {moreGamesButton_, 0.3},
             {soundEnabledButton_, 0.3},
             {soundMutedButton_, 0.3},
             {resumeButton_, 0.4},
             {header_, 0.5}},
            resumeButton_, std::move(onComplete));
}

}  // namespace puzzle::screens::options
