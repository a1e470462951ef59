// The popup that asks the player to rate the game with one to five stars and leads to the store page or the
// maker's feedback page.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/events/SubscriptionSet.hpp"
#include "platform/geom/Rectangle.hpp"
#include "platform/tween/TweenEngine.hpp"
#include "puzzle/screens/GamePopup.hpp"

namespace core::ui::text {
class VelTextField;
}
namespace platform::display {
class Button;
class Image;
class TouchEvent;
}  // namespace platform::display
namespace puzzle::locator {
class CommonManagers;
class GameServices;
}  // namespace puzzle::locator
namespace puzzle::widgets {
class ButtonWithIconAndText;
class PopupBacking;
}  // namespace puzzle::widgets

namespace puzzle::screens::rate {

/// Opened by the flow under "RateGamePopup" above the game-over popup; closed by the flow on its
/// "popupDisappearComplete" (the back key calls disappear()). Owns its frame, texts, buttons and stars until
/// destroy() or dispose(); after either no tween, delayed step or listener of it runs. The locator must outlive it.
///
/// Raises the player's `rateGameState` from 0 to 1 when built and to 2 when a page opens; saves at each change.
class RateGamePopup : public GamePopup {
public:
    static constexpr int NUM_STARS = 5;
    /// The lowest star index, counted from 0, that counts as a good rating.
    static constexpr int GOOD_STAR_RATING = 2;
    static constexpr std::string_view FRAME_LIBRARY = "dbPopups";
    static constexpr std::string_view BACKING_MOVIE = "popup_message_rate";
    static constexpr std::string_view HEADER_MOVIE = "popup_rate_header";
    static constexpr double BACKING_STRETCH = 1.25;
    static constexpr std::uint32_t HEADER_COLOR = 0xFFFB8B;
    static constexpr double HEADER_FONT_SIZE = 22;
    static constexpr double HEADER_HEIGHT = 100;
    /// The seconds after appear() at which the content takes touches and the stars' rectangles are taken.
    static constexpr double TOUCHES_AT = 2.4;
    /// The seconds after disappear() at which the base's disappear (frame and scrim) starts.
    static constexpr double BASE_DISAPPEAR_AT = 0.45;
    static constexpr std::string_view HAND_CURSOR = "hand";
    static constexpr std::string_view NO_FEEDBACK_LINK_LINE = "RateGamePopup: no feedback link is set, so none opens";

    /// The views of the popup, in the order they come.
    enum class Phase : std::uint8_t { Appearing, Rating, Switching, Confirming, Disappearing };

    /// Sends the page view "RateGamePopup".
    RateGamePopup(core::IApplicationContext* context, const locator::CommonManagers& managers);
    ~RateGamePopup() override;

    /// The scrim cleared, then the header, the stars and the buttons faded in over 2.4 s; the base's appear
    /// (sound, scrim, frame) when the header is in.
    void appear() override;
    /// No touches from now; buttons, stars and header faded out, then the base's disappear. Once only.
    void disappear() override;
    void destroy() override;
    void dispose() override;

    [[nodiscard]] Phase phase() const { return phase_; }
    [[nodiscard]] bool isRatingChosen() const { return ratingChosen_; }
    /// The star under the last touch (the chosen one once chosen); -1 before any.
    [[nodiscard]] int starIndex() const { return starIndex_; }
    /// Each empty star's rectangle on the stage, taken when the appear is complete; empty before.
    [[nodiscard]] const std::vector<platform::geom::Rectangle>& starRectangles() const { return starRectangles_; }
    /// Null when the atlas lacks the picture.
    [[nodiscard]] const std::shared_ptr<platform::display::Image>& emptyStar(int i) const { return emptyStars_[i]; }
    [[nodiscard]] const std::shared_ptr<platform::display::Image>& filledStar(int i) const { return filledStars_[i]; }
    [[nodiscard]] const std::shared_ptr<core::ui::text::VelTextField>& header() const { return header_; }
    [[nodiscard]] const std::shared_ptr<platform::display::Button>& noButton() const { return noButton_; }
    [[nodiscard]] const std::shared_ptr<platform::display::Button>& rateButton() const { return rateButton_; }
    [[nodiscard]] const std::shared_ptr<widgets::ButtonWithIconAndText>& confirmNoButton() const {
        return confirmNoButton_;
    }
    [[nodiscard]] const std::shared_ptr<widgets::ButtonWithIconAndText>& yesButton() const { return yesButton_; }
    [[nodiscard]] const std::shared_ptr<widgets::PopupBacking>& backing() const { return backing_; }

protected:
    void buildElements() override;

private:
    void raiseState(std::int32_t to) const;
    void buildStars(double w);
    std::shared_ptr<platform::display::Button> makeTextButton(std::string_view textKey, double x, double y,
                                                              std::function<void()> onTriggered);
    std::shared_ptr<widgets::ButtonWithIconAndText> makeIconButton(std::string_view iconName, std::string_view textKey,
                                                                   double x, double y,
                                                                   std::function<void()> onTriggered);
    void onAppearComplete();
    void onTouch(platform::display::TouchEvent& event);
    /// The first star whose rectangle holds the stage point; -1 for none.
    [[nodiscard]] int starAt(double x, double y) const;
    void lightStars(int upTo);
    void setHandCursor(bool on);
    void chooseRating(int k);
    void showConfirmView();
    void storeStep();
    void feedbackStep();
    void onNo();
    void takeTouches(bool on);
    /// A fade of the element's alpha after `delay`, replacing its earlier tweens; null `done` for none.
    void fade(const std::shared_ptr<platform::display::DisplayObject>& element, double to, double duration,
              double delay, std::function<void()> done);
    [[nodiscard]] std::string text(std::string_view key, bool substitutions) const;
    void release();

    const locator::CommonManagers& managers_;
    std::shared_ptr<locator::GameServices> services_;
    std::shared_ptr<platform::tween::TweenEngine> tweens_;
    std::shared_ptr<widgets::PopupBacking> backing_;
    std::shared_ptr<core::ui::text::VelTextField> header_;
    std::shared_ptr<platform::display::Button> noButton_;
    std::shared_ptr<platform::display::Button> rateButton_;
    std::shared_ptr<widgets::ButtonWithIconAndText> confirmNoButton_;
    std::shared_ptr<widgets::ButtonWithIconAndText> yesButton_;
    std::array<std::shared_ptr<platform::display::Image>, NUM_STARS> emptyStars_;
    std::array<std::shared_ptr<platform::display::Image>, NUM_STARS> filledStars_;
    /// Each star's scale once in place.
    double starScale_ = 1;
    std::vector<platform::geom::Rectangle> starRectangles_;
    std::vector<std::shared_ptr<platform::display::DisplayObject>> animated_;
    platform::events::SubscriptionSet listeners_;
    Phase phase_ = Phase::Appearing;
    bool ratingChosen_ = false;
    int starIndex_ = -1;
    bool handCursor_ = false;
};

}  // namespace puzzle::screens::rate
