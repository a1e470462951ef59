#include "platform/ext/standin/StandInAdOverlay.hpp"

#include <algorithm>
#include <cmath>

#include "platform/events/InputEvents.hpp"
#include "platform/ext/standin/OverlayParts.hpp"
#include "platform/native/NativeBitmap.hpp"
#include "platform/native/NativeShape.hpp"
#include "platform/native/NativeStage.hpp"
#include "platform/native/NativeTextField.hpp"
#include "platform/runtime/Runtime.hpp"

namespace platform::ext::standin {

namespace {

constexpr std::string_view kTickKey = "adOverlay.tick";

constexpr std::uint32_t kCard = 0xF8F9FA;
constexpr std::uint32_t kBand = 0x1A73E8;
constexpr std::uint32_t kPicture = 0xDADCE0;
constexpr std::uint32_t kText = 0x202124;
constexpr std::uint32_t kWhite = 0xFFFFFF;
constexpr double kBandHeight = 72;
constexpr double kInset = 16;
/// The card picture's corner radius: its only rows that are not opaque.
constexpr double kCardCorner = 14;

using overlay::box;
using overlay::inside;
using overlay::text;

}  // namespace

StandInAdOverlay::StandInAdOverlay(runtime::Runtime& runtime, Pictures pictures, Clicked clicked, Closed closed)
    : runtime_(runtime),
      stage_(runtime.stage().weakRef()),
      pictures_(std::move(pictures)),
      clicked_(std::move(clicked)),
      closed_(std::move(closed)),
      root_(std::make_shared<native::NativeSprite>()),
      delays_(runtime.timers()) {
    auto& stage = runtime_.stage();
    layout();
    stage.addChild(root_);
    stage.captureInput(this, [this](events::Event& event) { onInput(event); });
    resized_ = stage.subscribe(events::Event::RESIZE, [this](events::Event&) { layout(); });
    delays_.call(std::string(kTickKey), 1000.0, alive_, [this] { tick(); });
}

StandInAdOverlay::~StandInAdOverlay() {
    takeDown();
}

void StandInAdOverlay::takeDown() {
    open_ = false;
    delays_.cancelAll();
    resized_ = {};
    if (const auto stage = stage_.lock()) {
        stage->releaseInput(this);
        root_->removeFromParent();
    }
}

std::string StandInAdOverlay::countdownText() const {
    if (secondsLeft_ == 0) return {};
    return "Close in " + std::to_string(secondsLeft_);
}

std::optional<native::NativeRectangle> StandInAdOverlay::closeBounds() const {
    if (!canClose()) return std::nullopt;
    return closeArea_;
}

void StandInAdOverlay::layout() {
    const auto& stage = runtime_.stage();
    const double width = stage.stageWidth() > 0 ? stage.stageWidth() : runtime_.capabilities.screenResolutionX;
    const double height = stage.stageHeight() > 0 ? stage.stageHeight() : runtime_.capabilities.screenResolutionY;
    while (root_->numChildren() > 0) root_->removeChild(root_->children().back());

    // The card keeps its size while it fits, else shrinks to the stage with its proportions.
    const double scale = std::min({1.0, width / kCardWidth, height / kCardHeight});
    const double w = kCardWidth * scale;
    const double h = kCardHeight * scale;
    card_ = {std::floor((width - w) / 2), std::floor((height - h) / 2), w, h};
    // The scrim leaves out the card's opaque middle (a software renderer blends every pixel it covers); the
    // strips at the card's rounded top and bottom stay under it.
    const double top = card_.y + kCardCorner;
    const double bottom = card_.y + h - kCardCorner;
    root_->addChild(box(0, 0, width, top, kScrimColor, kScrimAlpha));
    root_->addChild(box(0, bottom, width, height - bottom, kScrimColor, kScrimAlpha));
    root_->addChild(box(0, top, card_.x, bottom - top, kScrimColor, kScrimAlpha));
    root_->addChild(box(card_.x + w, top, width - card_.x - w, bottom - top, kScrimColor, kScrimAlpha));
    if (pictures_.card) {
        auto card = std::make_shared<native::NativeBitmap>(pictures_.card);
        card->smoothing = true;
        card->x = card_.x;
        card->y = card_.y;
        card->scaleX = w / pictures_.card->width;
        card->scaleY = h / pictures_.card->height;
        root_->addChild(card);
    } else {
        root_->addChild(box(card_.x, card_.y, w, h, kCard));
        root_->addChild(box(card_.x, card_.y, w, kBandHeight * scale, kBand));
        root_->addChild(box(card_.x + kInset * scale, card_.y + (kBandHeight + kInset) * scale, w - 2 * kInset * scale,
                            h - (kBandHeight + 3 * kInset + 40) * scale, kPicture));
    }
    root_->addChild(text("SAMPLE AD", card_.x, card_.y + 16 * scale, w, 24 * scale, kWhite));
    root_->addChild(text("Your ad here", card_.x, card_.y + h - (kInset + 32) * scale, w, 16 * scale, kText));

    const double closeX = card_.x + w - kCloseSize - 4;
    const double closeY = card_.y + 4;
    closeArea_ = {closeX, closeY, kCloseSize, kCloseSize};
    if (canClose() && pictures_.close) {
        auto button = std::make_shared<native::NativeBitmap>(pictures_.close);
        button->smoothing = true;
        button->x = closeX;
        button->y = closeY;
        button->scaleX = kCloseSize / pictures_.close->width;
        button->scaleY = kCloseSize / pictures_.close->height;
        root_->addChild(button);
    } else if (canClose()) {
        root_->addChild(box(closeX, closeY, kCloseSize, kCloseSize, kText, 0.85));
        root_->addChild(text("X", closeX, closeY + 12, kCloseSize, 18, kWhite));
    } else {
        root_->addChild(text(countdownText(), card_.x + w - 120,
                             card_.y + h + 8 > height ? card_.y + 8 : card_.y + h + 8, 112, 14, kWhite));
    }
}

void StandInAdOverlay::tick() {
    if (!open_ || secondsLeft_ == 0) return;
    --secondsLeft_;
    layout();
    if (secondsLeft_ > 0) {
        delays_.call(std::string(kTickKey), 1000.0, alive_, [this] { tick(); });
    } else if (runtime_.capabilities.playerType == "Headless") {
        finish();
    }
}

void StandInAdOverlay::close() {
    if (canClose()) finish();
}

void StandInAdOverlay::onInput(events::Event& event) {
    if (!open_) return;
    if (const auto* key = event.as<events::KeyboardEvent>()) {
        // Like an ad network's: the back key closes only once the close button shows.
        if (event.type() == events::KeyboardEvent::KEY_DOWN && key->keyCode == events::Keyboard::BACK) close();
        return;
    }
    const auto* touch = event.as<events::TouchEvent>();
    if (touch == nullptr || !touch->isPrimaryTouchPoint) return;
    const double x = touch->stageX;
    const double y = touch->stageY;
    const bool onClose = canClose() && inside(closeArea_, x, y);
    if (event.type() == events::TouchEvent::TOUCH_BEGIN) {
        pressedClose_ = onClose;
        pressedCard_ = !onClose && inside(card_, x, y);
    } else if (event.type() == events::TouchEvent::TOUCH_END) {
        const bool card = pressedCard_ && !onClose && inside(card_, x, y);
        const bool closing = pressedClose_ && onClose;
        pressedCard_ = pressedClose_ = false;
        if (closing) {
            finish();
        } else if (card && clicked_) {
            clicked_();
        }
    }
}

void StandInAdOverlay::finish() {
    if (!open_) return;
    takeDown();
    const Closed closed = std::move(closed_);
    closed_ = nullptr;
    if (closed) closed();  // may destroy this overlay: nothing after it
}

}  // namespace platform::ext::standin
