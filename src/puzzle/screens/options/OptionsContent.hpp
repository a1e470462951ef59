// The options popup's main page: its title, RESUME, MORE GAMES, the sound switch and CREDITS.
#pragma once

#include <memory>
#include <string_view>

#include "puzzle/screens/options/FadingContent.hpp"

namespace puzzle::screens::options {

/// Owns its title and buttons. RESUME sends "optionsPopupResumeClicked" and MORE GAMES "openCrossPromotionPopup" on
/// the bus; CREDITS sends "optionsPopupCreditsClicked" on the page; SOUND switches every sound and stores the
/// setting. Each press plays "ButtonClick" before its action.
class OptionsContent : public FadingContent {
public:
    static constexpr std::string_view PAGE_VIEW = "OptionsPopup";
    static constexpr double TITLE_FONT_SIZE = 30;

    using FadingContent::FadingContent;

    void initialize(const widgets::PopupBacking& back) override;
    void appear(std::function<void()> onShown) override;
    void disappear(std::function<void()> onComplete) override;

    /// Sends "optionsPopupResumeClicked" on the bus once, without a click, and takes no more touches.
    void resume();

    [[nodiscard]] const std::shared_ptr<core::ui::text::VelTextField>& header() const { return header_; }
    [[nodiscard]] const std::shared_ptr<widgets::ButtonWithIconAndText>& resumeButton() const { return resumeButton_; }
    [[nodiscard]] const std::shared_ptr<widgets::ButtonWithIconAndText>& moreGamesButton() const {
        return moreGamesButton_;
    }
    [[nodiscard]] const std::shared_ptr<widgets::ButtonWithIconAndText>& soundEnabledButton() const {
        return soundEnabledButton_;
    }
    [[nodiscard]] const std::shared_ptr<widgets::ButtonWithIconAndText>& soundMutedButton() const {
        return soundMutedButton_;
    }
    [[nodiscard]] const std::shared_ptr<widgets::ButtonWithIconAndText>& creditsButton() const {
        return creditsButton_;
    }

private:
    /// Below RESUME, two rows at 0.10 H and 0.25 H in two columns 0.18 W either side: MORE GAMES left and SOUND
    /// right in the first, CREDITS right in the second.
    void positionButtons(const widgets::PopupBacking& back);
    void showCorrectSoundButton();
    void onSoundButtonClicked();

    std::shared_ptr<core::ui::text::VelTextField> header_;
    std::shared_ptr<widgets::ButtonWithIconAndText> resumeButton_;
    std::shared_ptr<widgets::ButtonWithIconAndText> moreGamesButton_;
    std::shared_ptr<widgets::ButtonWithIconAndText> soundEnabledButton_;
    std::shared_ptr<widgets::ButtonWithIconAndText> soundMutedButton_;
    std::shared_ptr<widgets::ButtonWithIconAndText> creditsButton_;
    bool resumed_ = false;
};

}  // namespace puzzle::screens::options
