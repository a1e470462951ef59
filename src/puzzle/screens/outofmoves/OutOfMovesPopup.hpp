// The banner that hangs from the top of the screen when a level runs out of moves: the score, the target, three
// packs of extra moves and a resign button. A pack is granted at once on the bus; resigning closes the banner
// and declines the offer on the bus 1 s later. It takes one answer.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "platform/events/SubscriptionSet.hpp"
#include "puzzle/screens/GamePopup.hpp"
#include "puzzle/screens/IBackKeyHandler.hpp"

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

namespace puzzle::screens::outofmoves {

class ExtraMovesButton;
class ResignButton;

/// Opened by the flow under "OutOfMovesPopup". Owns its parts until destroy() or dispose(); the decline it
/// schedules holds only the bus, weakly, and goes out even after the banner is gone. The locator must outlive it.
class OutOfMovesPopup : public GamePopup, public IBackKeyHandler {
public:
    static constexpr int BACKING_HEIGHT = 220;
    static constexpr std::string_view LIBRARY = "dbPopups";
    static constexpr std::string_view CLOSE_HEADER = "popup_outOfMoves_header";
    static constexpr std::string_view PLAY_ON_HEADER = "popup_outOfMoves_header2";
    static constexpr std::string_view CLOSE_TITLE_KEY = "outOfMoves_title_close";
    static constexpr std::string_view PLAY_ON_TITLE_KEY = "outOfMoves_title_playOn";
    static constexpr std::uint32_t CLOSE_TITLE_COLOR = 0xFF5454;
    static constexpr std::uint32_t PLAY_ON_TITLE_COLOR = 0xFFFB8B;
    static constexpr std::string_view BACKGROUND = "outOfMoves_background";
    static constexpr std::string_view SCORE_KEY = "outOfMoves_score";
    static constexpr std::string_view TARGET_KEY = "outOfMoves_target";
    static constexpr std::uint32_t TARGET_COLOR = 0xFFBB5F;
    static constexpr std::uint32_t ANSWERED_TINT = 0x888888;
    static constexpr double SCRIM_ALPHA = 0.4;
    static constexpr double SLIDE_SECONDS = 0.6;
    static constexpr double DECLINE_DELAY = 1.0;

    OutOfMovesPopup(core::IApplicationContext* context, const locator::CommonManagers& managers);
    ~OutOfMovesPopup() override;

    /// Makes the two header halves of the movie and returns the width of the second one's display (0 without).
    int addHeader(std::string_view libraryID, std::string_view movieID);
    /// As the resign button: closes the banner and declines 1 s later; nothing after the first answer.
    void declineOfferAndClosePopup();
    /// As declineOfferAndClosePopup().
    bool onBackKey() override;

    void resizeStageHandler() override;
    /// The sound, the scrim at 0.4 without touches, the slide in from above and then the parts fading in.
    void appear() override;
    /// The parts fade out, then the scrim; "popupDisappearComplete" 0.91 s after the call. Once.
    void disappear() override;
    void destroy() override;
    void dispose() override;

    /// Whether the look is the "we're very close" one.
    [[nodiscard]] bool isClose() const { return close_; }
    /// Whether an answer was given.
    [[nodiscard]] bool answered() const { return answered_; }
    [[nodiscard]] const std::shared_ptr<platform::display::Image>& background() const { return background_; }
    [[nodiscard]] const std::shared_ptr<widgets::MirroredDragonBones>& header() const { return header_; }
    [[nodiscard]] const std::string& headerMovie() const { return headerMovie_; }
    [[nodiscard]] const std::shared_ptr<core::ui::text::VelTextField>& headerLabel() const { return headerLabel_; }
    [[nodiscard]] const std::shared_ptr<core::ui::text::VelTextField>& scoreLabel() const { return scoreLabel_; }
    [[nodiscard]] const std::shared_ptr<core::ui::text::VelTextField>& targetLabel() const { return targetLabel_; }
    [[nodiscard]] const std::array<std::shared_ptr<ExtraMovesButton>, 3>& packButtons() const { return packs_; }
    [[nodiscard]] const std::shared_ptr<ResignButton>& resignButton() const { return resign_; }

protected:
    void buildElements() override;
    void positionElements() override;

private:
    [[nodiscard]] std::string text(std::string_view key, bool substitutions = false) const;
    [[nodiscard]] std::string targetText() const;
    [[nodiscard]] std::shared_ptr<core::ui::text::VelTextField> addLabel(double width, double height, std::string value,
                                                                         const std::string& font, double fontSize,
                                                                         std::uint32_t color);
    void onPackChosen(std::int32_t packIndex);
    void onResign();
    /// Ends the input: the buttons take no touches from now on. False when an answer was given already.
    bool takeAnswer();
    /// A fade of `part`'s alpha; `done` runs only while the banner lives.
    void fade(const std::shared_ptr<platform::display::DisplayObject>& part, double to, double duration, double delay,
              std::function<void()> done = nullptr);
    void revealParts();
    void releaseParts();

    const locator::CommonManagers& managers_;
    std::shared_ptr<locator::GameServices> services_;
    bool close_ = false;
    bool answered_ = false;
    bool closing_ = false;
    /// Set by destroy() and dispose(): nothing of the banner runs afterwards.
    bool gone_ = false;
    std::string headerMovie_;
    std::shared_ptr<platform::display::Image> background_;
    std::shared_ptr<widgets::MirroredDragonBones> header_;
    std::shared_ptr<core::ui::text::VelTextField> headerLabel_;
    std::shared_ptr<core::ui::text::VelTextField> scoreLabel_;
    std::shared_ptr<core::ui::text::VelTextField> targetLabel_;
    std::array<std::shared_ptr<ExtraMovesButton>, 3> packs_;
    std::shared_ptr<ResignButton> resign_;
    platform::events::SubscriptionSet listeners_;
};

}  // namespace puzzle::screens::outofmoves
