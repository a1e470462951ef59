// Turns the raw touches on one display object (its initiator) into taps, moves, roll over and out, swipes and
// releases, with slopes measured in fractions of an inch of screen.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string_view>

#include "core/touch/events/PrimitiveTouchControllerEventData.hpp"
#include "platform/display/DisplayObject.hpp"
#include "platform/display/EventDispatcher.hpp"
#include "platform/display/Touch.hpp"
#include "platform/geom/Point.hpp"
#include "platform/geom/Rectangle.hpp"

namespace platform::native {
class NativeShape;
class NativeStage;
}  // namespace platform::native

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
    /// The runtime's native stage, drawn above the display framework, where drawDebug() draws; the application
    /// sets it when it starts. Held weakly.
    static void setDebugStage(std::weak_ptr<platform::native::NativeStage> stage) { debugStage_() = std::move(stage); }
    static constexpr std::uint32_t DEBUG_COLOR = 0xEE0000;
    static constexpr double DEBUG_LINE = 2;

    /// Without an initiator the controller stays inert. r != -1 sets the tap slope (and, with a centre and r > 0,
    /// makes the area a circle). With `debug` the area's outline is drawn once listening starts (drawDebug()).
    explicit PrimitiveTouchController(const std::shared_ptr<platform::display::DisplayObject>& initiator, double r = -1,
                                      std::optional<platform::geom::Point> center = std::nullopt, bool debug = false);
    ~PrimitiveTouchController() override;
    PrimitiveTouchController(const PrimitiveTouchController&) = delete;
    PrimitiveTouchController& operator=(const PrimitiveTouchController&) = delete;

    /// Stops listening, takes the outline off and forgets the initiator; no event follows.
    void destroy();
    /// With debug on: the area's outline, a 2-pixel line of 0xEE0000 at full opacity, on the debug stage: the
    /// circle of radius r around the centre's global position, or the rectangle of the area's size at the
    /// initiator's global origin. Replaces an outline drawn before; nothing without a debug stage.
    void drawDebug();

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
    static std::weak_ptr<platform::native::NativeStage>& debugStage_() {
        static std::weak_ptr<platform::native::NativeStage> stage;
        return stage;
    }
    void removeOutline();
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
    std::shared_ptr<platform::native::NativeShape> outline_;
    std::weak_ptr<platform::native::NativeStage> outlineStage_;
};

}  // namespace core::touch
