// The popup over a paused level: resume, restart the level, switch the sound, leave for level select, read the
// credits; four pages in one frame.
#pragma once

#include <memory>
#include <string_view>

#include "puzzle/screens/options/SwitchingPopup.hpp"

namespace puzzle::screens::options {
class CreditsContent;
}

namespace puzzle::screens::pause {

class PauseContent;
class QuitConfirmContent;
class ResetConfirmContent;

/// Opened by the flow under "pausePopup" once play is paused; closed by the flow on "pausePopupResumeClicked",
/// which RESUME and the back key on the main page send. YES in a confirmation hides the game panel's content,
/// queues the next screen and closes the popup itself. Owns its pages until destroy() or dispose(); the locator
/// must outlive it.
class PausePopup : public options::SwitchingPopup {
public:
    static constexpr std::string_view BACKING_MOVIE = "popup_complete_base";
    static constexpr std::string_view RESET_EVENT_PREFIX = "resetLevel_";
    static constexpr std::string_view QUIT_EVENT_PREFIX = "quitLevel_";

    PausePopup(core::IApplicationContext* context, const locator::CommonManagers& managers)
        : SwitchingPopup(context, managers) {}

    /// Credits: back to the main page, as BACK; a confirmation: back to the main page, as NO; the main page:
    /// "pausePopupResumeClicked" on the bus, as RESUME.
    void returnToPreviousState() override;

    [[nodiscard]] const std::shared_ptr<PauseContent>& pauseContent() const { return pauseContent_; }
    [[nodiscard]] const std::shared_ptr<options::CreditsContent>& creditsContent() const { return creditsContent_; }
    [[nodiscard]] const std::shared_ptr<ResetConfirmContent>& resetConfirmContent() const {
        return resetConfirmContent_;
    }
    [[nodiscard]] const std::shared_ptr<QuitConfirmContent>& quitConfirmContent() const { return quitConfirmContent_; }

protected:
    void buildElements() override;

private:
    void onCreditsClicked();
    void onResetGameClicked();
    void onReturnToMenuClicked();
    void onBackFromCredits();
    void onResetCanceled();
    void onResetConfirmed();
    void onQuitCanceled();
    void onQuitConfirmed();
    /// YES: the game panel's content hidden, `target` queued (an interstitial first when one is offered), the
    /// confirmation faded out and then the popup closed, the custom event `prefix` + level type + "_" + index.
    void confirm(const std::shared_ptr<QuitConfirmContent>& confirmation, std::string_view target,
                 std::string_view prefix);
    void queueUpGameFlow(std::string_view eventType) const;

    std::shared_ptr<PauseContent> pauseContent_;
    std::shared_ptr<options::CreditsContent> creditsContent_;
    std::shared_ptr<ResetConfirmContent> resetConfirmContent_;
    std::shared_ptr<QuitConfirmContent> quitConfirmContent_;
};

}  // namespace puzzle::screens::pause
