/*
 * Builds a modal panel on the native stage, holds the input while it is up and reports one chosen
 * answer to its callback. The constructor draws the panel, adds it to the stage and captures
 * input; a resize redraws it from the same content. The back key and touches go through press,
 * which accepts only an answer that some button has, while the headless timer goes straight to
 * finish. Finish takes the panel down before it calls back, because the callback may destroy the
 * object.
 */
#include "platform/ext/standin/StandInOverlay.hpp"

#include <algorithm>

#include "platform/events/InputEvents.hpp"
#include "platform/ext/standin/OverlayParts.hpp"
#include "platform/native/NativeShape.hpp"
#include "platform/native/NativeStage.hpp"
#include "platform/native/NativeTextField.hpp"
#include "platform/runtime/Runtime.hpp"

namespace platform::ext::standin {

namespace {

constexpr std::string_view kCloseKey = "overlay.headless";

constexpr std::uint32_t kScrim = 0x000000;
constexpr std::uint32_t kPanel = 0xF8F9FA;
constexpr std::uint32_t kHeader = 0x1A73E8;
constexpr std::uint32_t kText = 0x202124;
constexpr std::uint32_t kRule = 0xDADCE0;
constexpr std::uint32_t kWhite = 0xFFFFFF;

constexpr double kMargin = 24;
constexpr double kHeaderHeight = 56;
constexpr double kRowHeight = 30;
constexpr double kButtonHeight = 44;
constexpr double kGap = 12;

using overlay::box;
using overlay::inside;
using overlay::text;

}  // namespace

StandInOverlay::StandInOverlay(runtime::Runtime& runtime, Content content, Answered answered)
    : runtime_(runtime),
      stage_(runtime.stage().weakRef()),
      content_(std::move(content)),
      answered_(std::move(answered)),
      delays_(runtime.timers()) {
    auto& stage = runtime_.stage();
    layout();
    stage.addChild(root_);
    stage.captureInput(this, [this](events::Event& event) { onInput(event); });
    resized_ = stage.subscribe(events::Event::RESIZE, [this](events::Event&) { layout(); });
    if (runtime_.capabilities.playerType == "Headless") {
        // Bypasses press, so the headless answer is delivered even when no button carries it.
        delays_.call(std::string(kCloseKey), kHeadlessCloseMs, alive_, [this] { finish(content_.headlessAnswer); });
    }
}

StandInOverlay::~StandInOverlay() {
    takeDown();
}

// Runs from finish and again from the destructor, so each step has to bear a repeat. The stage may
// already be gone; then there is no input to release and nothing to leave.
void StandInOverlay::takeDown() {
    open_ = false;
    delays_.cancelAll();
    resized_ = {};
    if (const auto stage = stage_.lock()) {
        stage->releaseInput(this);
        root_->removeFromParent();
    }
}

std::vector<std::string> StandInOverlay::shownRows() const {
    return shownRows_;
}

std::optional<native::NativeRectangle> StandInOverlay::buttonBounds(std::string_view answer) const {
    for (const auto& [area, index] : buttonAreas_)
        if (content_.buttons[index].answer == answer) return area;
    return std::nullopt;
}

void StandInOverlay::layout() {
    const auto& stage = runtime_.stage();
    const double width = stage.stageWidth() > 0 ? stage.stageWidth() : runtime_.capabilities.screenResolutionX;
    const double height = stage.stageHeight() > 0 ? stage.stageHeight() : runtime_.capabilities.screenResolutionY;
    while (root_->numChildren() > 0) root_->removeChild(root_->children().back());
    // The areas are rebuilt with the drawing, or touches after a resize would be tested against
    // the old places. A press under way survives, since pressed_ points into the content, which a
    // redraw leaves alone.
    buttonAreas_.clear();
    shownRows_.clear();

    using Align = native::NativeTextField::Align;
    root_->addChild(box(0, 0, width, height, kScrim, 0.6));
    const double panelX = kMargin;
    const double panelY = kMargin;
    const double panelW = std::max(0.0, width - 2 * kMargin);
    const double panelH = std::max(0.0, height - 2 * kMargin);
    root_->addChild(box(panelX, panelY, panelW, panelH, kPanel));
    root_->addChild(box(panelX, panelY, panelW, kHeaderHeight, kHeader));
    root_->addChild(text(content_.title, panelX + 16, panelY + 16, panelW - 32, 18, kWhite, Align::Left));

    // Rows between the header and the buttons; what does not fit ends in "...".
    const double rowsTop = panelY + kHeaderHeight + kGap;
    const double buttonsTop = panelY + panelH - kGap - kButtonHeight;
    // On a stage 600 high the rows start at 92 and the buttons at 520, so (520 - 12 - 92) / 30 =
    // 13.9 leaves room for 13; of 20 rows, 12 show and then "...". The clamp to 0 comes before the
    // cast, as a negative double has no valid unsigned value.
    const auto room = static_cast<std::size_t>(std::max(0.0, (buttonsTop - kGap - rowsTop) / kRowHeight));
    shownRows_ = content_.rows;
    if (shownRows_.size() > room) {
        shownRows_.resize(room);
        if (!shownRows_.empty()) shownRows_.back() = "...";
    }
    for (std::size_t i = 0; i < shownRows_.size(); ++i) {
        const double y = rowsTop + static_cast<double>(i) * kRowHeight;
        root_->addChild(text(shownRows_[i], panelX + 16, y + 7, panelW - 32, 14, kText, Align::Left));
        root_->addChild(box(panelX + 16, y + kRowHeight - 1, panelW - 32, 1, kRule));
    }

    // Buttons side by side along the bottom, the last one on the right.
    const std::size_t count = content_.buttons.size();
    // Guards the division below. Without buttons no touch or key can answer.
    if (count == 0) return;
    // Two buttons on a stage 800 wide: the panel is 752, three gaps take 36, so each button is 358
    // wide and they start at 36 and 406.
    const double buttonW = (panelW - kGap * static_cast<double>(count + 1)) / static_cast<double>(count);
    for (std::size_t i = 0; i < count; ++i) {
        const double x = panelX + kGap + static_cast<double>(i) * (buttonW + kGap);
        const bool main = i + 1 == count;
        root_->addChild(box(x, buttonsTop, buttonW, kButtonHeight, main ? kHeader : kRule));
        root_->addChild(
            text(content_.buttons[i].label, x, buttonsTop + 12, buttonW, 16, main ? kWhite : kText, Align::Center));
        buttonAreas_.emplace_back(native::NativeRectangle{x, buttonsTop, buttonW, kButtonHeight}, i);
    }
}

const StandInOverlay::Button* StandInOverlay::buttonAt(double x, double y) const {
    for (const auto& [area, index] : buttonAreas_)
        if (inside(area, x, y)) return &content_.buttons[index];
    return nullptr;
}

void StandInOverlay::onInput(events::Event& event) {
    if (!open_) return;
    if (const auto* key = event.as<events::KeyboardEvent>()) {
        if (event.type() == events::KeyboardEvent::KEY_DOWN && key->keyCode == events::Keyboard::BACK)
            press(content_.backAnswer);
        return;
    }
    const auto* touch = event.as<events::TouchEvent>();
    // Other fingers are ignored, so they cannot replace the button the first one pressed.
    if (touch == nullptr || !touch->isPrimaryTouchPoint) return;
    if (event.type() == events::TouchEvent::TOUCH_BEGIN) {
        pressed_ = buttonAt(touch->stageX, touch->stageY);
    } else if (event.type() == events::TouchEvent::TOUCH_END) {
        const Button* released = buttonAt(touch->stageX, touch->stageY);
        const Button* began = pressed_;
        // Cleared before press, which may destroy this overlay. A touch that begins on one button
        // and ends on another answers nothing.
        pressed_ = nullptr;
        if (released != nullptr && released == began) press(released->answer);
    }
}

void StandInOverlay::press(std::string_view answer) {
    if (!open_) return;
    for (const auto& button : content_.buttons)
        if (button.answer == answer) {
            // The return must follow at once: the callback may have destroyed the overlay and with
            // it the list this loop walks.
            finish(button.answer);
            return;
        }
}

void StandInOverlay::finish(const std::string& answer) {
    if (!open_) return;
    const std::string chosen = answer;  // the content may go with the overlay
    takeDown();
    // Moved to a local so that the function being called stays alive if it destroys the overlay.
    const Answered answered = std::move(answered_);
    answered_ = nullptr;
    if (answered) answered(chosen);  // may destroy this overlay: nothing after it
}

}  // namespace platform::ext::standin
