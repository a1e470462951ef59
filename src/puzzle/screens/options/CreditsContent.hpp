// The credits page of the pause and options popups: a title, two columns of credit lines and BACK.
#pragma once

#include <memory>
#include <string_view>

#include "puzzle/screens/options/FadingContent.hpp"

namespace puzzle::screens::options {

/// Owns its title, columns and button. BACK plays "ButtonClick" and sends "optionsPopupResumeClicked" on the page
/// only, never on the bus.
class CreditsContent : public FadingContent {
public:
    /// The page name the pause popup's confirmations report too.
    static constexpr std::string_view PAGE_VIEW = "QuitConfirmPopup";
    static constexpr double COLUMN_FONT_SIZE = 16;
    static constexpr double LARGE_TITLE_FONT_SIZE = 30;
    static constexpr double BACK_SCALE = 0.75;
    static constexpr double BACK_PRESSED_SCALE = 0.7;

    using FadingContent::FadingContent;

    void initialize(const widgets::PopupBacking& back) override;
    void appear(std::function<void()> onShown) override;
    void disappear(std::function<void()> onComplete) override;
    /// The title at size 30, 0.35 H above the centre (the options popup's form).
    void increaseHeaderSize(const widgets::PopupBacking& back);

    [[nodiscard]] const std::shared_ptr<core::ui::text::VelTextField>& header() const { return header_; }
    [[nodiscard]] const std::shared_ptr<core::ui::text::VelTextField>& creditsLeftText() const {
        return creditsLeftText_;
    }
    [[nodiscard]] const std::shared_ptr<core::ui::text::VelTextField>& creditsRightText() const {
        return creditsRightText_;
    }
    [[nodiscard]] const std::shared_ptr<widgets::ButtonWithIconAndText>& backButton() const { return backButton_; }

private:
    std::shared_ptr<core::ui::text::VelTextField> header_;
    std::shared_ptr<core::ui::text::VelTextField> creditsLeftText_;
    std::shared_ptr<core::ui::text::VelTextField> creditsRightText_;
    std::shared_ptr<widgets::ButtonWithIconAndText> backButton_;
};

}  // namespace puzzle::screens::options
