// The stage leaderboard popup: a tint over the scrim, the orange header with its title, and the leaderboard view
// scaled to the header's width; BACK closes it, RECOMMEND opens the invite dialog.
#pragma once

#include <memory>
#include <string>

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
}
namespace puzzle::widgets {
class MirroredDragonBones;
}

namespace puzzle::screens::friends {

class LeaderBoardView;

/// Opened by the flow under "StageLeaderboard" with the board key to show first (ScreenData::currentLBKey).
/// Owns its overlay, header, title and view until dispose() or destroy(), after which nothing of it runs. The
/// locator must outlive it.
class LeaderBoardPopup : public GamePopup {
public:
    static constexpr std::string_view HEADER_LIBRARY = "dbPopups";
    static constexpr std::string_view HEADER_MOVIE = "popup_pause_header";
    static constexpr std::string_view TITLE_KEY = "facebook_leaderboards";
    static constexpr std::uint32_t OVERLAY_COLOR = ScrimOverlay::COLOR;
    static constexpr double OVERLAY_ALPHA = 0.65;
    static constexpr double OVERLAY_FADE = 0.6;
    static constexpr double OVERLAY_FADE_DELAY = 0.3;
    static constexpr double VIEW_GAP = 35;
    static constexpr double FIT_HEIGHT = 0.85;
    static constexpr double FIT_WIDTH = 0.9;

    LeaderBoardPopup(core::IApplicationContext* context, const locator::CommonManagers& managers);
    ~LeaderBoardPopup() override;

    /// The header's intro, the view's appear with the given key, the fit, then the base's appear.
    void appear() override;
    /// The header and view close, the overlay fades; the base's fade then reports the end. Once.
    void disappear() override;
    void resizeStageHandler() override;
    void destroy() override;
    void dispose() override;

    [[nodiscard]] const std::string& currentLBKey() const { return currentLBKey_; }
    /// Null when the atlas has no "whiteSquare32".
    [[nodiscard]] const std::shared_ptr<platform::display::Image>& scrimOverlay() const {
        return scrimOverlay_.image();
    }
    [[nodiscard]] const std::shared_ptr<widgets::MirroredDragonBones>& header() const { return header_; }
    [[nodiscard]] const std::shared_ptr<core::ui::text::VelTextField>& headerText() const { return headerText_; }
    [[nodiscard]] const std::shared_ptr<LeaderBoardView>& view() const { return view_; }
    [[nodiscard]] bool isClosing() const { return closing_; }

protected:
    void buildElements() override;
    void positionElements() override;

private:
    void onInvite();
    void releaseParts();

    const locator::CommonManagers& managers_;
    std::string currentLBKey_;
    ScrimOverlay scrimOverlay_;
    std::shared_ptr<widgets::MirroredDragonBones> header_;
    std::shared_ptr<core::ui::text::VelTextField> headerText_;
    std::shared_ptr<LeaderBoardView> view_;
    platform::events::SubscriptionSet viewListeners_;
    bool closing_ = false;
    bool released_ = false;
};

}  // namespace puzzle::screens::friends
