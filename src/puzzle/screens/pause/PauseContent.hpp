// The pause popup's main page: its title, RESUME, RESET, the sound switch, EXIT and CREDITS.
#pragma once

#include <memory>
#include <string_view>

#include "puzzle/screens/options/FadingContent.hpp"

namespace puzzle::screens::pause {

/// Owns its title and buttons. RESUME sends "pausePopupResumeClicked" on the bus; RESET, EXIT and CREDITS send
/// "optionsPopupResetClicked", "optionsPopupQuitClicked" and "optionsPopupCreditsClicked" on the page; SOUND
/// switches every sound, stores the setting and reports "sound_off" or "sound_on". Each press plays "ButtonClick"
/// before its action.
class PauseContent : public options::FadingContent {
public:
    static constexpr std::string_view PAGE_VIEW = "OptionsPopup";
    static constexpr std::string_view SOUND_OFF_EVENT = "sound_off";
    static constexpr std::string_view SOUND_ON_EVENT = "sound_on";

    using FadingContent::FadingContent;

    void initialize(const widgets::PopupBacking& back) override;
    void appear(std::function<void()> onShown) override;
    void disappear(std::function<void()> onComplete) override;

    /// Sends "pausePopupResumeClicked" on the bus once, without a click, and takes no more touches.
    void resume();

    [[nodiscard]] const std::shared_ptr<core::ui::text::VelTextField>& header() const { return header_; }
    [[nodiscard]] const std::shared_ptr<widgets::ButtonWithIconAndText>& resumeButton() const { return resumeButton_; }
    [[nodiscard]] const std::shared_ptr<widgets::ButtonWithIconAndText>& resetButton() const { return resetButton_; }
    [[nodiscard]] const std::shared_ptr<widgets::ButtonWithIconAndText>& soundEnabledButton() const {
        return soundEnabledButton_;
    }
    [[nodiscard]] const std::shared_ptr<widgets::ButtonWithIconAndText>& soundMutedButton() const {
        return soundMutedButton_;
    }
    [[nodiscard]] const std::shared_ptr<widgets::ButtonWithIconAndText>& menuButton() const { return menuButton_; }
    [[nodiscard]] const std::shared_ptr<widgets::ButtonWithIconAndText>& creditsButton() const {
        return creditsButton_;
    }

private:
    void showCorrectSoundButton();
    void onSoundButtonClicked();
    /// A click, then the signal on the page.
    [[nodiscard]] std::function<void()> clickAndSignal(std::string_view type);

    std::shared_ptr<core::ui::text::VelTextField> header_;
    std::shared_ptr<widgets::ButtonWithIconAndText> resumeButton_;
    std::shared_ptr<widgets::ButtonWithIconAndText> resetButton_;
    std::shared_ptr<widgets::ButtonWithIconAndText> soundEnabledButton_;
    std::shared_ptr<widgets::ButtonWithIconAndText> soundMutedButton_;
    std::shared_ptr<widgets::ButtonWithIconAndText> menuButton_;
    std::shared_ptr<widgets::ButtonWithIconAndText> creditsButton_;
    bool resumed_ = false;
};

}  // namespace puzzle::screens::pause
