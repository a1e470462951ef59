// The popup at the end of every level: the title, the score counting up beside the best (or why a daily goal was
// missed), the leaderboard block, CONTINUE or EXIT and REPLAY; it saves the score and queues the next screen.
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "platform/events/SubscriptionSet.hpp"
#include "puzzle/screens/GamePopup.hpp"
#include "puzzle/screens/IBackKeyHandler.hpp"

namespace core::ui::text {
class VelTextField;
}
namespace puzzle::locator {
class CommonManagers;
}
namespace puzzle::widgets {
class ButtonWithIconAndText;
class PopupBacking;
}  // namespace puzzle::widgets

namespace puzzle::screens::gameover {

class GameOverLeaderboardContent;
class GameOverScoreContent;

/// Opened by the flow under "GameOverPopup" over the ended game screen. Owns its backing, title, contents and
/// buttons (through its layers) until destroy() or dispose(), after which none of its timed steps, tweens,
/// listeners or sounds runs. The locator must outlive it.
///
/// It takes touches from 1.6 s after it appears until it starts to disappear; the back key acts once, until then.
class GameOverPopup : public GamePopup, public IBackKeyHandler {
public:
    static constexpr std::string_view PAGE_VIEW = "pageGameOverPopup";
    static constexpr std::string_view LIBRARY = "dbPopups";
    static constexpr std::string_view BACKING_MOVIE = "popup_endgame";
    static constexpr std::string_view HEADER_MOVIE = "popup_endgame_header";
    static constexpr double HEADER_OFFSET = 3;
    static constexpr std::string_view CLICK_SOUND = "ButtonClick";
    static constexpr std::string_view ON_COMPLETE_LEVEL = "onCompleteLevel";
    static constexpr std::string_view CROSS_PROMO_WIDGET = "popupwithmenu";
    static constexpr int NUM_TITLES = 9;

    GameOverPopup(core::IApplicationContext* context, const locator::CommonManagers& managers);
    ~GameOverPopup() override;

    /// The timeline: the backing and score at 1.0 s, the buttons at 1.4 s, touches and the rate rule at 1.6 s,
    /// the title and the block at 1.8 s.
    void appear() override;
    /// No touches and no back key from now; the buttons, the backing and contents, the title fade out; the report
    /// at 0.9 s, then "onCloseGameOverPopup" on the bus.
    void disappear() override;
    /// The block's buttons refreshed.
    void activate() override;
    /// As CONTINUE when it shows, else as EXIT; nothing once disappearing.
    void onBackButtonPressed();
    bool onBackKey() override;
    void destroy() override;
    void dispose() override;

    /// Whether the level's goal was met (the score and block shown) or not (the failed message).
    [[nodiscard]] bool goalMet() const { return goalMet_; }
    [[nodiscard]] bool takesTouches() const { return takesTouches_; }
    [[nodiscard]] bool isDisappearing() const { return disappearing_; }
    [[nodiscard]] const std::string& titleKey() const { return titleKey_; }
    [[nodiscard]] const std::shared_ptr<core::ui::text::VelTextField>& header() const { return header_; }
    [[nodiscard]] const std::shared_ptr<GameOverScoreContent>& scoreContent() const { return scoreContent_; }
    [[nodiscard]] const std::shared_ptr<GameOverLeaderboardContent>& leaderboard() const { return leaderboard_; }
    [[nodiscard]] const std::shared_ptr<widgets::ButtonWithIconAndText>& continueButton() const {
        return continueButton_;
    }
    [[nodiscard]] const std::shared_ptr<widgets::ButtonWithIconAndText>& exitButton() const { return exitButton_; }
    [[nodiscard]] const std::shared_ptr<widgets::ButtonWithIconAndText>& replayButton() const { return replayButton_; }
    [[nodiscard]] const std::shared_ptr<widgets::PopupBacking>& backing() const { return backing_; }

protected:
    void buildElements() override;
    void onDisappearComplete() override;

private:
    void onContinue();
    /// EXIT or REPLAY: the click, the interstitial or cross-promotion and then `target` queued, disappear().
    void onLeave(std::string_view target);
    void queue(std::string_view type) const;
    void maybeAskForRating() const;
    [[nodiscard]] bool hasFreshUnlock() const;
    void fade(const std::shared_ptr<platform::display::DisplayObject>& element, double to, double duration,
              std::function<void()> onComplete = {});
    /// Runs `step` after `seconds` while the popup lives.
    void after(double seconds, std::function<void()> step);
    void release();

    const locator::CommonManagers& managers_;
    std::shared_ptr<widgets::PopupBacking> backing_;
    std::shared_ptr<core::ui::text::VelTextField> header_;
    std::shared_ptr<GameOverScoreContent> scoreContent_;
    std::shared_ptr<GameOverLeaderboardContent> leaderboard_;
    std::shared_ptr<widgets::ButtonWithIconAndText> continueButton_;
    std::shared_ptr<widgets::ButtonWithIconAndText> exitButton_;
    std::shared_ptr<widgets::ButtonWithIconAndText> replayButton_;
    std::string titleKey_;
    platform::events::SubscriptionSet listeners_;
    bool goalMet_ = true;
    bool takesTouches_ = false;
    bool disappearing_ = false;
    bool answered_ = false;
    bool released_ = false;
};

}  // namespace puzzle::screens::gameover
