// The stand-in's placeholder ad: a full-screen view over the game with a sample card and a close button that
// shows after a countdown, on the native stage, taking the input while it shows. Owned by the stand-in that
// opened it; borrows the runtime, which must outlive it. Headless runs close it at the end of its countdown.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "platform/events/Event.hpp"
#include "platform/events/Subscription.hpp"
#include "platform/image/PictureDecoder.hpp"
#include "platform/native/NativeDisplayObject.hpp"
#include "platform/runtime/ServiceDelays.hpp"

namespace platform::runtime {
class Runtime;
}

namespace platform::native {
class NativeStage;
class NativeTextField;
}  // namespace platform::native

namespace platform::ext::standin {

class StandInAdOverlay {
public:
    static constexpr double kCardWidth = 400;
    static constexpr double kCardHeight = 600;
    static constexpr double kCloseSize = 48;
    static constexpr int kCountdownSeconds = 3;
    static constexpr std::uint32_t kScrimColor = 0x222222;
    static constexpr double kScrimAlpha = 0.8;

    /// The card and close-button pictures (the application embeds them); a plain drawing stands in for one
    /// that is missing.
    struct Pictures {
        std::shared_ptr<const image::DecodedPicture> card;
        std::shared_ptr<const image::DecodedPicture> close;
    };
    /// A touch on the card; it may not destroy the overlay.
    using Clicked = std::function<void()>;
    /// Called once, after the overlay has left the stage; it may destroy the overlay.
    using Closed = std::function<void()>;

    /// Shows at once, above everything on the native stage, and starts the countdown.
    StandInAdOverlay(runtime::Runtime& runtime, Pictures pictures, Clicked clicked, Closed closed);
    StandInAdOverlay(const StandInAdOverlay&) = delete;
    StandInAdOverlay& operator=(const StandInAdOverlay&) = delete;
    /// Leaves the stage without calling back.
    ~StandInAdOverlay();

    [[nodiscard]] bool isOpen() const { return open_; }
    /// Whether the countdown has ended and the close button shows.
    [[nodiscard]] bool canClose() const { return secondsLeft_ == 0; }
    /// The countdown text shown ("Close in 3"); empty once the button shows.
    [[nodiscard]] std::string countdownText() const;
    [[nodiscard]] native::NativeRectangle cardBounds() const { return card_; }
    /// Where the close button lies; none before it shows.
    [[nodiscard]] std::optional<native::NativeRectangle> closeBounds() const;
    /// As a click on the close button; nothing before it shows.
    void close();

private:
    void layout();
    void tick();
    void onInput(events::Event& event);
    void finish();
    void takeDown();

    runtime::Runtime& runtime_;
    std::weak_ptr<native::NativeStage> stage_;
    Pictures pictures_;
    Clicked clicked_;
    Closed closed_;
    bool open_ = true;
    int secondsLeft_ = kCountdownSeconds;
    native::NativeRectangle card_{};
    native::NativeRectangle closeArea_{};
    bool pressedCard_ = false;
    bool pressedClose_ = false;
    std::shared_ptr<native::NativeSprite> root_;
    events::Subscription resized_;
    runtime::ServiceDelays delays_;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace platform::ext::standin
