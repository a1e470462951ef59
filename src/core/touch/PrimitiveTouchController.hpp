// Turns the raw touches on one display object (its initiator) into taps, moves, roll over and out, swipes and
// releases, with slopes measured in fractions of an inch of screen.
#pragma once

#include <memory>
#include <optional>
#include <string_view>

#include "core/touch/events/PrimitiveTouchControllerEventData.hpp"
#include "platform/display/DisplayObject.hpp"
#include "platform/display/EventDispatcher.hpp"
#include "platform/display/Touch.hpp"
#include "platform/geom/Point.hpp"
#include "platform/geom/Rectangle.hpp"

namespace core::touch {

/// Holds its initiator and the stage it listens on weakly; sends each gesture on itself (not bubbling) only when
/// it has a listener for that type.
class PrimitiveTouchController : public platform::display::EventDispatcher {
public:
    static constexpr double TIME_FOR_SWIPE = 0.35;
    /// The tap slope at the default radius: this fraction of an inch.
    static constexpr double TAP_SLOPE_INCHES = 0.2;
    /// The dots per inch used when the host reports none: the desktop's usual 96 (DeviceCapabilities' default).
    static constexpr double DEFAULT_DPI = 96;

    /// The density slopes are computed from; the game sets it from the runtime's device capabilities.
    static void setScreenDpi(double dpi) { dpi_() = dpi > 0 ? dpi : DEFAULT_DPI; }
    [[nodiscard]] static double screenDpi() { return dpi_(); }

    /// Without an initiator the controller stays inert. r != -1 sets the tap slope (and, with a centre and r > 0,
    /// makes the area a circle). `debug` is kept for the area outline, which this build does not draw.
    explicit PrimitiveTouchController(const std::shared_ptr<platform::display::DisplayObject>& initiator, double r = -1,
                                      std::optional<platform::geom::Point> center = std::nullopt, bool debug = false);
    ~PrimitiveTouchController() override;
    PrimitiveTouchController(const PrimitiveTouchController&) = delete;
    PrimitiveTouchController& operator=(const PrimitiveTouchController&) = delete;

    /// Stops listening and forgets the initiator; no event follows.
    void destroy();

    [[nodiscard]] double tapSlope() const { return tapSlope_; }
    [[nodiscard]] double swipeSlope() const { return swipeSlope_; }
    [[nodiscard]] const platform::geom::Rectangle& areaRect() const { return area_; }
    [[nodiscard]] bool scrolledIn() const { return scrolledIn_; }
    [[nodiscard]] bool debug() const { return debug_; }
    [[nodiscard]] bool isListening() const { return listeningStage_ != nullptr; }
    /// Whether a point of the initiator's space lies in the touch area.
    [[nodiscard]] bool isInside(platform::geom::Point p) const;

private:
    static double& dpi_() {
        static double dpi = DEFAULT_DPI;
        return dpi;
    }
    void listenOnStage();
    void onDisplayTouch(platform::display::Event& event);
    void touchDown(const platform::display::Touch& touch, platform::geom::Point p);
    void move(platform::geom::Point p);
    void release(const platform::display::Touch& touch, platform::geom::Point p);
    void send(std::string_view type, const events::PrimitiveTouchControllerEventData& data);

    std::weak_ptr<platform::display::DisplayObject> initiator_;
    std::optional<platform::geom::Point> center_;
    double r_;
    bool debug_;
    platform::geom::Rectangle area_;
    double tapSlope_ = 0;
    double swipeSlope_ = 0;
    std::optional<platform::geom::Point> downPosition_;
    double downTime_ = 0;
    std::optional<platform::geom::Point> lastPosition_;
    bool scrolledIn_ = false;
    platform::display::DisplayObject* listeningStage_ = nullptr;
    std::weak_ptr<platform::display::DisplayObject> stageRef_;
};

}  // namespace core::touch
