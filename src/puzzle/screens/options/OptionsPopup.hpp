// The options popup of level select: RESUME, MORE GAMES, the sound switch and the credits, two pages in one frame.
#pragma once

#include <memory>
#include <string_view>

#include "puzzle/screens/options/SwitchingPopup.hpp"

namespace puzzle::screens::options {

class CreditsContent;
class OptionsContent;

/// Opened by the flow under "OptionsPopup"; closed by the flow on "optionsPopupResumeClicked", which RESUME and
/// the back key on the main page send. Owns its pages until destroy() or dispose(); the locator must outlive it.
class OptionsPopup : public SwitchingPopup {
public:
    static constexpr std::string_view BACKING_MOVIE = "popup_option_base";

    OptionsPopup(core::IApplicationContext* context, const locator::CommonManagers& managers)
        : SwitchingPopup(context, managers) {}

    /// Credits: back to the main page, as BACK. Main page: "optionsPopupResumeClicked" on the bus, as RESUME.
    void returnToPreviousState() override;

    [[nodiscard]] const std::shared_ptr<OptionsContent>& optionsContent() const { return optionsContent_; }
    [[nodiscard]] const std::shared_ptr<CreditsContent>& creditsContent() const { return creditsContent_; }

protected:
    void buildElements() override;

private:
    void onCreditsClicked();
    void onBackFromCredits();

    std::shared_ptr<OptionsContent> optionsContent_;
    std::shared_ptr<CreditsContent> creditsContent_;
};

}  // namespace puzzle::screens::options
