// A stand-in's own view over the game, like a vendor's: a title, rows of text and buttons, on the native stage,
// taking the input while it shows. Owned by the stand-in that opened it; borrows the runtime, which must
// outlive it. Headless runs press its headless answer 1 s after it opens.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/events/Subscription.hpp"
#include "platform/native/NativeDisplayObject.hpp"
#include "platform/runtime/ServiceDelays.hpp"

namespace platform::runtime {
class Runtime;
}

namespace platform::ext::standin {

class StandInOverlay {
public:
    static constexpr std::string_view CLOSE = "close";
    static constexpr std::string_view ACCEPT = "accept";
    static constexpr std::string_view CANCEL = "cancel";
    /// How long a headless run leaves an overlay open.
    static constexpr double kHeadlessCloseMs = 1000.0;

    struct Button {
        std::string label;
        std::string answer;
    };
    struct Content {
        std::string title;
        std::vector<std::string> rows;
        std::vector<Button> buttons = {{"Close", std::string(CLOSE)}};
        /// The answer the back key presses.
        std::string backAnswer = std::string(CLOSE);
        /// The answer a headless run presses.
        std::string headlessAnswer = std::string(CLOSE);
    };
    /// Called once, after the overlay has left the stage; it may destroy the overlay.
    using Answered = std::function<void(const std::string& answer)>;

    /// Shows at once, above everything on the native stage.
    StandInOverlay(runtime::Runtime& runtime, Content content, Answered answered);
    StandInOverlay(const StandInOverlay&) = delete;
    StandInOverlay& operator=(const StandInOverlay&) = delete;
    /// Leaves the stage without answering.
    ~StandInOverlay();

    /// As a click on the button of that answer; nothing when it has none or is closed.
    void press(std::string_view answer);
    [[nodiscard]] bool isOpen() const { return open_; }
    [[nodiscard]] const Content& content() const { return content_; }
    /// The rows shown (those that fit, the last one "..." when some were left out).
    [[nodiscard]] std::vector<std::string> shownRows() const;
    /// Where the button of that answer lies on the native stage; none when there is no such button.
    [[nodiscard]] std::optional<native::NativeRectangle> buttonBounds(std::string_view answer) const;

private:
    void layout();
    void onInput(events::Event& event);
    [[nodiscard]] const Button* buttonAt(double x, double y) const;
    void finish(const std::string& answer);
    void takeDown();

    runtime::Runtime& runtime_;
    /// The runtime lets its stage go before its extensions, which may still hold an overlay.
    std::weak_ptr<native::NativeStage> stage_;
    Content content_;
    Answered answered_;
    bool open_ = true;
    std::shared_ptr<native::NativeSprite> root_ = std::make_shared<native::NativeSprite>();
    std::vector<std::pair<native::NativeRectangle, std::size_t>> buttonAreas_;
    std::vector<std::string> shownRows_;
    const Button* pressed_ = nullptr;
    events::Subscription resized_;
    runtime::ServiceDelays delays_;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace platform::ext::standin
