// One day cell of the daily calendar: the weekday letter, the day number or a check mark, and its skeletal frame;
// reports a touch-down on itself.
#pragma once

#include <cstdint>
#include <memory>
#include <string_view>

#include "platform/display/DisplayObjectContainer.hpp"
#include "platform/events/Subscription.hpp"
#include "platform/tween/TweenEngine.hpp"

namespace core::ui::text {
class VelTextField;
}
namespace platform::display {
class Image;
class TouchEvent;
}  // namespace platform::display
namespace platform::skeleton {
class Armature;
}
namespace puzzle::data {
class DailyChallengeData;
}
namespace puzzle::locator {
class CommonManagers;
class GameServices;
}  // namespace puzzle::locator

namespace puzzle::screens::daily {

/// Owns its armature, touch square, texts and check mark (its children) until destroy(); shares its day with the
/// level catalogue and the services with the locator, which must outlive it. Its fades hold it weakly; after
/// destroy() nothing of it runs.
///
/// Sends "dailyChallengeDaySelected" (a GameFlowEvent without data) on itself when a touch begins on it, after the
/// click "ButtonClick".
class CalendarDaySelector : public platform::display::Sprite {
public:
    static constexpr std::uint32_t SELECTED_FONT_COLOR = 0x000000;
    static constexpr std::uint32_t DESELECTED_FONT_COLOR = 0xD7C9FF;
    static constexpr std::string_view LIBRARY = "dbPopups";
    static constexpr std::string_view MOVIE = "button_flight_date";
    static constexpr std::string_view NORMAL = "normal";
    static constexpr std::string_view INTRO = "intro";
    static constexpr std::string_view CLOSE = "close";
    static constexpr std::string_view SELECT = "select";
    static constexpr std::string_view SELECT_FAST = "selectFast";
    static constexpr std::string_view DESELECT = "deselect";
    static constexpr std::string_view CLICK_SOUND = "ButtonClick";
    static constexpr double FADE_SECONDS = 0.4;
    /// The cell's size in design units when the movie is missing.
    static constexpr double DEFAULT_WIDTH = 44;
    static constexpr double DEFAULT_HEIGHT = 62;

    /// `index`: 0 = today up to 6 days back; the day is looked up in the catalogue when the cell is built.
    CalendarDaySelector(const locator::CommonManagers& managers, std::int32_t index);
    ~CalendarDaySelector() override;

    /// Builds the cell unselected: letter and number transparent, the check mark (a completed day) opaque.
    void initialize();
    /// After `delay` seconds: "select" when selected, else "intro"; letter, number and check mark to opaque.
    void appear(double delay = 0);
    /// After `delay` seconds: letter, number and check mark to transparent, "close".
    void disappear(double delay = 0);
    /// Selected: "selectFast", selected colours.
    void select();
    /// Not selected: "deselect", deselected colours.
    void deselect();
    /// Stops listening to touches, releases the armature and the texts, leaves its parent; inert afterwards.
    void destroy();
    void dispose() override;

    [[nodiscard]] std::int32_t index() const { return index_; }
    [[nodiscard]] bool isSelected() const { return isSelected_; }
    /// Whether the day was completed when the cell was built.
    [[nodiscard]] bool isCompleted() const { return isCompleted_; }
    /// Null when the catalogue has no such day.
    [[nodiscard]] const std::shared_ptr<data::DailyChallengeData>& dailyChallengeData() const {
        return dailyChallengeData_;
    }
    /// Null when the library lacks the movie.
    [[nodiscard]] const std::shared_ptr<platform::skeleton::Armature>& armature() const { return armature_; }
    [[nodiscard]] const std::shared_ptr<core::ui::text::VelTextField>& dayLetterTextField() const {
        return dayLetterTextField_;
    }
    [[nodiscard]] const std::shared_ptr<core::ui::text::VelTextField>& dayNumberTextField() const {
        return dayNumberTextField_;
    }
    /// Null for a day not completed (or without the picture).
    [[nodiscard]] const std::shared_ptr<platform::display::Image>& checkmark() const { return checkmark_; }
    /// The cell's size in design units.
    [[nodiscard]] double cellWidth() const { return cellWidth_; }
    [[nodiscard]] double cellHeight() const { return cellHeight_; }

private:
    void onTouch(platform::display::TouchEvent& event);
    void play(std::string_view animation);
    void colorTexts(std::uint32_t color);
    void fadeAll(double to, double delay);

    const locator::CommonManagers& managers_;
    std::shared_ptr<locator::GameServices> services_;
    std::shared_ptr<platform::tween::TweenEngine> tweens_;
    std::int32_t index_;
    std::shared_ptr<data::DailyChallengeData> dailyChallengeData_;
    std::shared_ptr<platform::skeleton::Armature> armature_;
    std::shared_ptr<platform::display::DisplayObject> touchSquare_;
    std::shared_ptr<core::ui::text::VelTextField> dayLetterTextField_;
    std::shared_ptr<core::ui::text::VelTextField> dayNumberTextField_;
    std::shared_ptr<platform::display::Image> checkmark_;
    platform::events::Subscription touchListener_;
    double cellWidth_ = DEFAULT_WIDTH;
    double cellHeight_ = DEFAULT_HEIGHT;
    bool isSelected_ = false;
    bool isCompleted_ = false;
    bool destroyed_ = false;
};

}  // namespace puzzle::screens::daily
