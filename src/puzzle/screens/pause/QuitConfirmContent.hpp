// The pause popup's exit confirmation: a title, a message, YES and NO.
#pragma once

#include <memory>
#include <string_view>

#include "puzzle/screens/options/FadingContent.hpp"

namespace puzzle::screens::pause {

/// Owns its texts and buttons. YES and NO play "ButtonClick" and send "optionsPopupYesClicked" and
/// "optionsPopupNoClicked" on the page.
class QuitConfirmContent : public options::FadingContent {
public:
    static constexpr std::string_view PAGE_VIEW = "QuitConfirmPopup";
    static constexpr double MESSAGE_HEIGHT = 200;

    using FadingContent::FadingContent;

    void initialize(const widgets::PopupBacking& back) override;
    void appear(std::function<void()> onShown) override;
    void disappear(std::function<void()> onComplete) override;

    [[nodiscard]] const std::shared_ptr<core::ui::text::VelTextField>& header() const { return header_; }
    [[nodiscard]] const std::shared_ptr<core::ui::text::VelTextField>& messageText() const { return messageText_; }
    [[nodiscard]] const std::shared_ptr<widgets::ButtonWithIconAndText>& confirmButton() const {
        return confirmButton_;
    }
    [[nodiscard]] const std::shared_ptr<widgets::ButtonWithIconAndText>& cancelButton() const { return cancelButton_; }

protected:
    std::shared_ptr<core::ui::text::VelTextField> header_;
    std::shared_ptr<core::ui::text::VelTextField> messageText_;
    std::shared_ptr<widgets::ButtonWithIconAndText> confirmButton_;
    std::shared_ptr<widgets::ButtonWithIconAndText> cancelButton_;
};

}  // namespace puzzle::screens::pause
