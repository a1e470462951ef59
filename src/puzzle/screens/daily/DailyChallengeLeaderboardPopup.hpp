// The popup of the friends leaderboard of one daily-challenge day: a header over the leaderboard view, closed by
// BACK; RECOMMEND opens the social network's invite dialog.
#pragma once

#include <cstdint>
#include <memory>
#include <string_view>

#include "platform/events/SubscriptionSet.hpp"
#include "puzzle/screens/GamePopup.hpp"
#include "puzzle/screens/ScrimOverlay.hpp"

namespace core::ui::text {
class VelTextField;
}
namespace platform::display {
class Image;
}
namespace puzzle::locator {
class CommonManagers;
class GameServices;
}  // namespace puzzle::locator
namespace puzzle::widgets {
class MirroredDragonBones;
}

namespace puzzle::screens::daily {

class DailyChallengeLeaderboardView;

/// Opened by the flow under "dailyChallengeLeaderboard" with ScreenData {gameContext, dayIndex}; closed by the
/// flow on its "popupDisappearComplete", 0.4 s after BACK or the flow's disappear() (the back key). Takes touches from
/// the moment it opens. Owns its overlay, header and view until destroy() or dispose(); after either no fade, listener
/// or page answer of it runs. The locator must outlive it.
class DailyChallengeLeaderboardPopup : public GamePopup {
public:
    static constexpr std::uint32_t OVERLAY_COLOR = ScrimOverlay::COLOR;
    static constexpr double OVERLAY_ALPHA = 0.85;
    static constexpr double OVERLAY_FADE = 0.2;
    static constexpr double OVERLAY_FADE_DELAY = 0.3;
    static constexpr std::string_view HEADER_LIBRARY = "dbPopups";
    static constexpr std::string_view HEADER_MOVIE = "popup_flight_header";
    static constexpr std::string_view TITLE_KEY = "dailyChallenge_leaderboard";
    /// The header's width as a share of the content width.
    static constexpr double HEADER_WIDTH_SHARE = 0.85;
    static constexpr double FIT_HEIGHT = 0.8;
    static constexpr double FIT_WIDTH = 0.9;
    /// The container's top as a share of the height left over.
    static constexpr double TOP_SHARE = 0.6;

    DailyChallengeLeaderboardPopup(core::IApplicationContext* context, const locator::CommonManagers& managers);
    ~DailyChallengeLeaderboardPopup() override;

    /// The view's appear, the header's "intro", the fit, then the base's show.
    void appear() override;
    /// The view's disappear, the header's "close" with its text hidden, the base's hide, the overlay faded out
    /// in 0.2 s from 0.3 s. Again while hiding starts the base's hide over.
    void disappear() override;
    /// The base's resize, the overlay as large as the scrim, the view under the header, the container fitted.
    void resizeStageHandler() override;
    void destroy() override;
    void dispose() override;

    [[nodiscard]] const std::shared_ptr<platform::display::Image>& scrimOverlay() const {
        return scrimOverlay_.image();
    }
    [[nodiscard]] const std::shared_ptr<widgets::MirroredDragonBones>& headerArmature() const {
        return headerArmature_;
    }
    [[nodiscard]] const std::shared_ptr<core::ui::text::VelTextField>& headerText() const { return headerText_; }
    [[nodiscard]] const std::shared_ptr<DailyChallengeLeaderboardView>& leaderboardView() const {
        return leaderboardView_;
    }
    /// The day selected at opening (the open data's, 0 without one).
    [[nodiscard]] std::int32_t dayIndex() const { return dayIndex_; }

protected:
    void buildElements() override;

private:
    void onBack();
    void onInvite();
    void release();
    [[nodiscard]] double headerWidth() const;

    const locator::CommonManagers& managers_;
    std::shared_ptr<locator::GameServices> services_;
    ScrimOverlay scrimOverlay_;
    std::shared_ptr<widgets::MirroredDragonBones> headerArmature_;
    std::shared_ptr<core::ui::text::VelTextField> headerText_;
    std::shared_ptr<DailyChallengeLeaderboardView> leaderboardView_;
    platform::events::SubscriptionSet listeners_;
    std::int32_t dayIndex_ = 0;
    bool closing_ = false;
    bool released_ = false;
};

}  // namespace puzzle::screens::daily
