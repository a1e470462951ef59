// The tutorial framework's display layer and step mechanics: the scrim, the layer of objects lifted above it, the
// callout arrow, the narrator, tap-to-step with its 1 s lock and steps that wait for events on the bus.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/display/DisplayObjectContainer.hpp"
#include "platform/events/Subscription.hpp"
#include "platform/tween/TweenEngine.hpp"

namespace core::eventbus {
class IVelEventBus;
}
namespace platform::display {
class Image;
class Quad;
class TouchEvent;
}  // namespace platform::display
namespace puzzle::locator {
class CommonManagers;
class GameServices;
}  // namespace puzzle::locator
namespace puzzle::widgets {
class Narrator;
}

namespace puzzle::tutorial::messaging {

class CalloutArrow;

/// Owns its scrim, layers, arrow, narrator and special image (its children) until destroy(); borrows the touch
/// layer and the parent layer given to initialize(). Objects lifted above the scrim are held only until they
/// are put back. Shares the services it takes from the locator at construction. After destroy() no lock release,
/// tween, touch or bus callback of the view runs.
class MessagingView : public platform::display::Sprite {
public:
    using BusCallback = std::function<void(platform::display::Event&)>;

    static constexpr std::string_view SCRIM_TEXTURE = "whiteSquare32";
    static constexpr std::uint32_t kScrimColor = 0x222222;
    static constexpr double kScrimSize = 3000;
    static constexpr double kScrimFadeSeconds = 0.4;
    static constexpr double kDefaultScrimAlpha = 0.8;
    static constexpr double kStepLockSeconds = 1;
    static constexpr std::string_view DEFAULT_CLICK_SFX = "FUEClick";
    static constexpr std::string_view SPEECH_SFX = "sfx_fuepopup_appear";

    /// The stage size starts as the locator's content dimensions (zero without a screen geometry).
    explicit MessagingView(const locator::CommonManagers& managers);
    ~MessagingView() override;
    MessagingView(const MessagingView&) = delete;
    MessagingView& operator=(const MessagingView&) = delete;

    /// The visible area in design units; set before initialize().
    void setStageWidth(std::int32_t value) { stageWidth_ = value; }
    void setStageHeight(std::int32_t value) { stageHeight_ = value; }

    /// Joins `parentLayer`, builds the scrim, the above-scrim layer, the arrow and the narrator, and steps on
    /// touches that end on `touchListenLayer`. `fontName` is not used.
    virtual void initialize(const std::shared_ptr<platform::display::Sprite>& touchListenLayer,
                            const std::shared_ptr<platform::display::Sprite>& parentLayer, std::string_view fontName,
                            std::string_view clickSfxName = DEFAULT_CLICK_SFX);
    /// Lifts the objects above the scrim where they stand on screen; one already lifted is skipped.
    /// Untouchable unless `areObjectsTouchable` (then their flag is left as it was).
    void addDisplayObjects(const std::vector<std::shared_ptr<platform::display::DisplayObject>>& displayObjects,
                           bool areObjectsTouchable);
    /// Releases everything the view holds, the view itself included; inert afterwards.
    virtual void destroy();

    // Read by owners and tests.
    /// The stretched atlas square; null when the region is missing (the view then draws no scrim).
    [[nodiscard]] const std::shared_ptr<platform::display::Quad>& scrim() const { return scrim_; }
    [[nodiscard]] const std::shared_ptr<platform::display::Sprite>& aboveScrimLayer() const { return aboveScrimLayer_; }
    [[nodiscard]] const std::shared_ptr<CalloutArrow>& calloutArrow() const { return calloutArrow_; }
    [[nodiscard]] const std::shared_ptr<widgets::Narrator>& narrator() const { return narrator_; }
    [[nodiscard]] const std::shared_ptr<platform::display::Image>& specialImage() const { return specialImage_; }
    [[nodiscard]] bool canStepToNextMessage() const { return canStepToNextMessage_; }
    /// Whether the current step waits for at least one bus event.
    [[nodiscard]] bool isListeningForEvents() const { return eventsToListenTo_.has_value(); }
    [[nodiscard]] const std::optional<std::string>& currentSequenceName() const { return currentSequenceName_; }
    [[nodiscard]] const std::vector<std::string>& queuedSequenceNames() const { return queuedSequenceNames_; }
    /// The objects now lifted, in lifting order.
    [[nodiscard]] const std::vector<std::shared_ptr<platform::display::DisplayObject>>& displayObjectsOverScrim()
        const {
        return displayObjectsOverScrim_;
    }

protected:
    /// A sequence runs and its step waits for a tap.
    [[nodiscard]] bool isInSequenceNotListeningForEvent() const;
    /// Fades the grey scrim in from 0 over 0.4 s (a black filter dropped).
    void showScrim(double scrimAlpha = kDefaultScrimAlpha);
    /// Shows the scrim black and opaque at once; `scrimAlpha` is not used.
    void showBlackScrim(double scrimAlpha = 1);
    /// Hides the scrim (false: leaves it at alpha 0, still taking touches), then puts lifted objects back.
    void hideScrim(bool doAllowClicking = true);
    /// Puts every lifted object back, last lifted first, to its parent, index, place and touchable flag.
    void returnDisplayObjectsAboveScrimToParents();
    /// With an event name, the step first waits for that bus event and advances on it; then the narrator shows
    /// the text at (x, y) and the bubble sound plays.
    void showSpeechAt(double x = -1, double y = -1, std::string_view text = "",
                      std::string_view eventToStepToNextMessage = {}, double fontSize = 28, double targetWidth = 0,
                      double targetHeight = 0, bool showClickInstructions = true);
    void hideNarrator();
    void hideNarratorBody();
    void hideSpeechText();
    void showCalloutArrowAt(double x, double y, double rotation);
    void hideCalloutArrow();
    /// Replaces the special image with the atlas region, centred on (x, y) on top of the view.
    void showSpecialImageAt(std::string_view imageName, double x, double y);
    void removeSpecialImage();
    /// Arrow, scrim (and lifts), bubble, text, special image and bus waits, in that order.
    void hideEverything();
    /// Makes the step wait for the bus event; the callback decides whether to advance. Hides the click hint.
    void addBranchingPath(std::string_view eventName, BusCallback callback);
    /// The ready-made callback that simply advances.
    void onStepToNextMessageEventToListenToTriggered(platform::display::Event& event);
    /// The base step: drops the bus waits and locks taps for 1 s (an earlier release is not cancelled).
    /// Scripts override it: call this first, then count and run the next step.
    virtual void stepToNextMessage();
    /// Stops waiting for bus events.
    void stopListeningForEvents();

    [[nodiscard]] const std::shared_ptr<locator::GameServices>& services() const { return services_; }
    [[nodiscard]] const std::shared_ptr<platform::tween::TweenEngine>& tweens() const { return tweens_; }
    [[nodiscard]] const std::shared_ptr<core::eventbus::IVelEventBus>& eventBus() const { return eventBus_; }

    std::optional<std::string> currentSequenceName_;
    std::vector<std::string> queuedSequenceNames_;
    std::int32_t stageWidth_ = 0;
    std::int32_t stageHeight_ = 0;

private:
    void onTouch(platform::display::TouchEvent& event);
    void releaseLockLater();
    void clear();
    /// The key of the lock's delayed calls.
    [[nodiscard]] const void* lockKey() const { return &canStepToNextMessage_; }

    std::shared_ptr<locator::GameServices> services_;
    std::shared_ptr<platform::tween::TweenEngine> tweens_;
    std::shared_ptr<core::eventbus::IVelEventBus> eventBus_;
    std::shared_ptr<platform::display::Sprite> aboveScrimLayer_;
    std::shared_ptr<CalloutArrow> calloutArrow_;
    std::shared_ptr<platform::display::Image> specialImage_;
    std::shared_ptr<widgets::Narrator> narrator_;
    std::shared_ptr<platform::display::Quad> scrim_;
    bool canStepToNextMessage_ = true;
    std::optional<std::map<std::string, platform::events::Subscription, std::less<>>> eventsToListenTo_;
    std::string clickSfxName_{DEFAULT_CLICK_SFX};
    std::vector<std::shared_ptr<platform::display::DisplayObject>> displayObjectsOverScrim_;
    std::vector<std::weak_ptr<platform::display::DisplayObject>> displayObjectsOverScrimParents_;
    std::vector<std::size_t> displayObjectsOverScrimIndexInParent_;
    std::vector<bool> displayObjectsOverScrimWasTouchable_;
    std::weak_ptr<platform::display::Sprite> touchListenLayer_;
    platform::events::Subscription touchListener_;
    /// The locator, read only while the view builds itself.
    const locator::CommonManagers* managers_ = nullptr;
    bool destroyed_ = false;
};

}  // namespace puzzle::tutorial::messaging
