/*
 * Lays out the main pause page, wires its buttons and fades them in and out in steps. Reset, menu
 * and credits only signal on the page and leave the reaction to its owner, while resume goes
 * straight to the bus and the sound switch is handled here. initialize() has to run before the
 * other steps, since they use the elements it creates.
 */
#include "puzzle/screens/pause/PauseContent.hpp"

#include "core/ui/text/VelTextField.hpp"
#include "puzzle/constants/FontTypes.hpp"
#include "puzzle/events/GameFlowEvent.hpp"
#include "puzzle/locator/CommonManagers.hpp"
#include "puzzle/widgets/ButtonWithIconAndText.hpp"
#include "puzzle/widgets/PopupBacking.hpp"
#include "services/analytics/IAnalyticManager.hpp"

namespace puzzle::screens::pause {

using events::GameFlowEvent;

std::function<void()> PauseContent::clickAndSignal(std::string_view type) {
    // The returned closure keeps only a view of the type, so pass a string that outlives the
    // button, such as the event constants used here.
    return [this, type] {
        playClick();
        signal(type);
    };
}

void PauseContent::initialize(const widgets::PopupBacking& back) {
    // Positions are fractions of the backing's unscaled size, measured from its centre: with h =
    // 500 the title sits at y = -165 and the resume button at y = -60.
    const auto size = back.originalDimensions();
    const double w = size.x;
    const double h = size.y;
    header_ = addText(w, TITLE_HEIGHT, text("pause_title", false), constants::FontTypes::BOOK_SMALL, TITLE_FONT_SIZE,
                      TITLE_COLOR, 0, -0.33 * h);
    resumeButton_ =
        addButton("orangeButton_thin_up", "icon_play", text("pause_button_resume", true), 0, -0.12 * h, [this] {
            playClick();
            resume();
        });
    resetButton_ = addButton("blueButton_thin_up", "icon_reset", text("pause_button_reset", true), -0.18 * w, 0.10 * h,
                             clickAndSignal(GameFlowEvent::PAUSE_POPUP_RESET_CLICKED));
    // The two sound buttons share one label and one spot and differ only in the icon;
    // showCorrectSoundButton() leaves one of them visible.
    const std::string sound = text("button_sound", false);
    soundEnabledButton_ =
        addButton("blueButton_thin_up", "icon_sound", sound, 0.18 * w, 0.10 * h, [this] { onSoundButtonClicked(); });
    soundMutedButton_ =
        addButton("blueButton_thin_up", "icon_soundOff", sound, 0.18 * w, 0.10 * h, [this] { onSoundButtonClicked(); });
    menuButton_ = addButton("blueButton_thin_up", "icon_menu", text("pause_button_menu", true), -0.18 * w, 0.30 * h,
                            clickAndSignal(GameFlowEvent::PAUSE_POPUP_QUIT_CLICKED));
    creditsButton_ = addButton("blueButton_thin_up", "icon_credits", text("options_button_credits", true), 0.18 * w,
                               0.30 * h, clickAndSignal(GameFlowEvent::OPTIONS_POPUP_CREDITS_CLICKED));
    for (const auto* button : {&resetButton_, &soundEnabledButton_, &soundMutedButton_, &menuButton_, &creditsButton_})
        (*button)->alignElementsHorizontallyFixed();
    showCorrectSoundButton();
}

void PauseContent::showCorrectSoundButton() {
    const bool muted = isSoundMuted();
    soundMutedButton_->visible = muted;
    soundEnabledButton_->visible = !muted;
}

void PauseContent::onSoundButtonClicked() {
    // The click is requested before the switch, so it is still played under the old setting when
    // the player turns sound off.
    playClick();
    const bool muted = toggleSound();
    showCorrectSoundButton();
    if (const auto& analytics = managers_.analyticsManager())
        analytics->customEvent(muted ? SOUND_OFF_EVENT : SOUND_ON_EVENT);
}

void PauseContent::resume() {
    if (resumed_ || isDestroyed()) return;
    // Set before sending, so a listener that calls resume() again from within the event gets no
    // second one.
    resumed_ = true;
    stopTakingTouches();
    sendOnBus(GameFlowEvent::PAUSE_POPUP_RESUME_CLICKED);
}

void PauseContent::appear(std::function<void()> onShown) {
    if (isDestroyed()) return;
    pageView(PAGE_VIEW);
    // Both sound buttons are faded although one is hidden; otherwise a later switch would reveal a
    // button that had not been faded in. The 0.9 matches the last step, 0.7 + 0.2.
    fadeIn(0.2,
           {{header_, 0.4},
            {resumeButton_, 0.5},
            {resetButton_, 0.6},
            {soundEnabledButton_, 0.6},
            {soundMutedButton_, 0.6},
            {menuButton_, 0.7},
            {creditsButton_, 0.7}},
           0.9, std::move(onShown));
}

void PauseContent::disappear(std::function<void()> onComplete) {
    // Runs in the reverse order of appear(): the bottom row goes first and the title last.
    fadeOut(0.2,
            {{menuButton_, 0.1},
             {creditsButton_, 0.1},
             {resetButton_, 0.2},
             {soundEnabledButton_, 0.2},
             {soundMutedButton_, 0.2},
             {resumeButton_, 0.3},
             {header_, 0.4}},
            resumeButton_, std::move(onComplete));
}

}  // namespace puzzle::screens::pause
