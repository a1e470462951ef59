// The tutorial's speech bubble: a text on one of five stretchable bubble shapes, fitted to a comfortable width,
// with a click-to-continue hint that fades in below the bubble after 5 s.
#pragma once

#include <array>
#include <cstddef>
#include <functional>
#include <memory>
#include <span>
#include <string_view>
#include <vector>

#include "platform/display/DisplayObjectContainer.hpp"
#include "platform/geom/Point.hpp"
#include "platform/tween/TweenEngine.hpp"

namespace core::ui::text {
class VelTextField;
}
namespace puzzle::locator {
class CommonManagers;
class GameServices;
}  // namespace puzzle::locator

namespace puzzle::widgets {

class PopupBacking;

/// Owns its five bubbles, the message and the hint (its children) until destroy(); shares the services it takes
/// from the locator at construction. It and its parts take no touches. After destroy() none of its tweens runs.
/// A missing bubble movie leaves that shape empty (logged once by the game services).
class Narrator : public platform::display::Sprite {
public:
    static constexpr double SPEECH_BUBBLE_MAX_WIDTH = 360;
    static constexpr std::string_view LIBRARY = "dbPopups";
    /// The shapes in the order the walk visits them.
    static constexpr std::array<std::string_view, 5> BUBBLE_NAMES{
        "popup_message_fue_small", "popup_message_fue", "popup_message_fue_square", "popup_message_fue_big_horizontal",
        "popup_message_fue_big_vertical"};
    /// The narrower boxes tried after 360, as shares of it.
    static constexpr std::array<double, 3> kNarrowerShares{0.6, 0.74, 0.88};
    static constexpr double kTextBoxHeight = 600;
    static constexpr double kDefaultFontSize = 24;
    static constexpr double kBubblePadding = 75;
    static constexpr double kStartDifference = 1000;
    static constexpr std::string_view CLICK_TO_CONTINUE = "contextfue_clickToContinue";
    static constexpr double kHintWidthShare = 0.8;
    static constexpr double kHintHeight = 25;
    static constexpr double kHintFontSize = 22;
    static constexpr double kHintGap = 8;
    static constexpr double kHintDelay = 5;
    static constexpr double kHintFadeSeconds = 0.5;
    static constexpr double kPopSeconds = 0.34;
    static constexpr double kPopDelay = 0.1;
    static constexpr double kPopStartScale = 0.4;

    /// The drawn text's size.
    struct TextSize {
        double width = 0;
        double height = 0;
    };
    /// The drawn size of the message laid out in a box of that width.
    using Measure = std::function<TextSize(double boxWidth)>;
    /// The chosen box width, how far the message moves right to stay centred, and the drawn size there.
    struct WidthFit {
        double boxWidth = SPEECH_BUBBLE_MAX_WIDTH;
        double shiftX = 0;
        TextSize drawn;
    };

    /// The first narrower box that keeps the line count and draws strictly narrower, else 360.
    [[nodiscard]] static WidthFit fitWidth(const Measure& measure);
    /// The bubble the walk from a difference of 1000 stops at, given the shapes' natural sizes in list order.
    [[nodiscard]] static std::size_t pickBubble(std::span<const platform::geom::Point> naturalSizes, double targetWidth,
                                                double targetHeight);

    explicit Narrator(const locator::CommonManagers& managers);
    ~Narrator() override;
    Narrator(const Narrator&) = delete;
    Narrator& operator=(const Narrator&) = delete;

    /// Builds the five bubbles, the message and the hint; the narrator starts invisible with no bubble.
    void initialize();
    /// Shows one message; a target of 0 keeps the last position on that axis.
    void showSpeechAt(double targetX = 0, double targetY = 0, std::string_view string = {}, double delay = 0,
                      double fontSize = 28, double targetWidth = 0, double targetHeight = 0,
                      bool showClickInstructions = true);
    /// The current bubble closes and stops being current.
    void hideBody();
    /// Hides the message and the hint.
    void hideSpeechText();
    /// Stops the hint's fade (a pending one included) and sets its alpha to 0.
    void hideInstructionsText();
    void disappear();
    /// Releases the message, the hint and the bubbles; inert afterwards.
    void destroy();

    [[nodiscard]] const std::vector<std::shared_ptr<PopupBacking>>& popupBackings() const { return popupBackings_; }
    [[nodiscard]] const std::shared_ptr<PopupBacking>& currentPopupBacking() const { return currentPopupBacking_; }
    [[nodiscard]] const std::shared_ptr<core::ui::text::VelTextField>& speechText() const { return speechText_; }
    [[nodiscard]] const std::shared_ptr<core::ui::text::VelTextField>& instructionsText() const {
        return instructionsText_;
    }
    /// The five shapes' natural sizes, in list order.
    [[nodiscard]] std::vector<platform::geom::Point> naturalSizes() const;

private:
    std::shared_ptr<locator::GameServices> services_;
    std::shared_ptr<platform::tween::TweenEngine> tweens_;
    std::vector<std::shared_ptr<PopupBacking>> popupBackings_;
    std::shared_ptr<PopupBacking> currentPopupBacking_;
    std::shared_ptr<core::ui::text::VelTextField> speechText_;
    std::shared_ptr<core::ui::text::VelTextField> instructionsText_;
    const locator::CommonManagers* managers_ = nullptr;
    bool destroyed_ = false;
};

}  // namespace puzzle::widgets
